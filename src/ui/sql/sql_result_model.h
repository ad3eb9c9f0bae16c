#pragma once
// TSqlResultModel: the rows of an open TDBQuery for a grid, fetched on demand.
// Attach reads the first FetchRows rows of the query; the view asks for more
// (canFetchMore/fetchMore) as it scrolls, FetchRows at a time, so a large
// result is never read whole unless a copy of all rows asks for it (FetchAll).
// The query belongs to the caller and must stay open while attached.
//
// Cached updates: when the statement read one whole table ("select * from"
// a table, see ParseSelectAllTable) the cells can be edited. Edits stay in the
// model until ApplyUpdates writes each changed row with one UPDATE statement:
// quoted names from the dialect helper, the new values and the row's old
// values (for the WHERE clause) bound as parameters. A failing row stops the
// apply; it and the rows after it keep their edits (CancelUpdates drops them).
#include <QAbstractTableModel>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

#include "engine/io/field_type.h"

class TDBHelper;
class TDBQuery;

// Schema and table of "select * from [schema.]table" (names quoted with
// brackets, double quotes or back quotes, or bare; a trailing ";" allowed);
// false for any other statement.
bool ParseSelectAllTable(const QString& sql, QString& schema, QString& table);

// Large objects, which an update never compares: memo, wide memo, blob and the like.
bool IsLargeObjectType(TFieldType type);

class TSqlResultModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit TSqlResultModel(QObject* parent = nullptr);

  void Attach(TDBQuery* query);
  void Detach();
  TDBQuery* Query() const { return FQuery; }
  bool IsAttached() const { return FQuery != nullptr; }

  // Rows are fetched this many at a time (the query's FetchRows when attached).
  int FetchRows() const { return FFetchRows; }
  void FetchAll();

  int FieldCount() const { return int(FFieldNames.size()); }
  QString FieldName(int column) const { return FFieldNames.value(column); }
  TFieldType FieldType(int column) const { return FFieldTypes.at(size_t(column)); }
  QVariant Value(int row, int column) const { return FRows.at(size_t(row)).at(column); }
  // The value's text as the export writes it (empty for NULL).
  QString ValueText(int row, int column) const;

  // Makes the rows editable for the table; `helper` quotes the names.
  void SetUpdateTable(const TDBHelper* helper, const QString& schema, const QString& table);
  bool IsEditable() const { return FHelper != nullptr; }
  bool HasPendingUpdates() const { return !FChanged.isEmpty(); }
  // Writes the changed rows; a failure goes to `onError` with the driver's text.
  // True when every row was written.
  bool ApplyUpdates(const std::function<void(const QString& message)>& onError);
  void CancelUpdates();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  bool canFetchMore(const QModelIndex& parent = QModelIndex()) const override;
  void fetchMore(const QModelIndex& parent = QModelIndex()) override;

 private:
  void ReadRows(int count, std::vector<QVector<QVariant>>& rows);
  void UpdateRow(int row);
  void ReopenAfterUpdates(int rowsHeld);

  TDBQuery* FQuery = nullptr;
  int FFetchRows = 50;
  QStringList FFieldNames;
  std::vector<TFieldType> FFieldTypes;
  std::vector<QVector<QVariant>> FRows;
  // Rows with edits: their values as read, and the edited columns.
  QHash<int, QVector<QVariant>> FOriginals;
  QHash<int, QSet<int>> FChanged;
  const TDBHelper* FHelper = nullptr;
  QString FSchema;
  QString FTable;
};
