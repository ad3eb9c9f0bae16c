#pragma once
// Base of every persisted option model of a session. A model writes its own keys
// into one section of a session file and reads them back, compares itself with a
// model of its own class, refreshes what it derives from its settings, and
// describes itself in a line of log text.
//
// A model declares the settings it keeps once, in its table of fields (Fields,
// base/ini_fields.h); SaveToIni, LoadFromIni, SameAs and AssignFields work over
// that table. A model that does more on loading (refreshing what it derives)
// overrides LoadFromIni and calls this class's first.
// SaveToFile and LoadFromFile open the file and hand it to SaveToIni and
// LoadFromIni; a session passes one open file to all its models so that a save
// is one update of the file. Loading never fails on missing keys: they read as
// the model's defaults.
#include <QString>

#include "base/ini_fields.h"
#include "base/object.h"

class TIniFile;

class TDataConvertModel : public TObject {
 public:
  // Writes the model's keys into the section and updates the file.
  void SaveToFile(const QString& fileName, const QString& section);
  // Reads the model's keys through TMyIniFile (long values, full path).
  void LoadFromFile(const QString& fileName, const QString& section);

  // The settings the model keeps, in the order they are written; none here.
  virtual const TIniFields& Fields() const;
  // Writes, then reads, every field of the table.
  virtual void SaveToIni(TIniFile& ini, const QString& section);
  virtual void LoadFromIni(const TIniFile& ini, const QString& section);
  // True when `other` is of the same class and every field is the same.
  virtual bool SameAs(const TDataConvertModel& other) const;
  // Copies every field of `other`, a model of the same class (parts excepted).
  void AssignFields(const TDataConvertModel& other);
  // Re-reads what the model derives from a data source; nothing by default.
  virtual void Refresh() {}
  // "DataConvertModel class " + the class name.
  virtual QString GetDescription() const;
};

// Joins list items with "|" and splits them again; an empty text gives no items.
QString JoinListValue(const QStringList& items);
QStringList SplitListValue(const QString& text);
