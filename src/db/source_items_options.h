#pragma once
// TSourceItemsOptions: the chosen items (tables) of a set, in order. Key
// "SelectedItems" in comma-delimited form: an item holding a blank, a control
// character, "," or a double quote is enclosed in double quotes, inner quotes
// doubled. Loading falls back to "Tables", then "Collections", then the old
// "TableMaps" form ("flag#name" entries joined with "|", the names whose flag is
// true); a TableMaps entry without "#" or with a flag that is not a boolean
// fails the load.
#include <QStringList>

#include "engine/models/data_convert_model.h"

class TSourceItemsOptions : public TDataConvertModel {
 public:
  const TIniFields& Fields() const override;

  void SetItems(const QStringList& items) { FItems = items; }
  const QStringList& GetItems() const { return FItems; }

  QStringList FItems;
};

QString ToDelimitedText(const QStringList& items);
QStringList FromDelimitedText(const QString& text);
// The chosen names of a "TableMaps" text.
QStringList ParseTableMaps(const QString& text);
