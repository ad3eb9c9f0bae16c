#pragma once
// Base of every persisted option model of a session. A model writes its own keys
// into one section of a session file and reads them back, compares itself with a
// model of its own class, refreshes what it derives from its settings, and
// describes itself in a line of log text.
//
// SaveToFile and LoadFromFile open the file and hand it to SaveToIni and
// LoadFromIni, which subclasses implement; a session passes one open file to all
// its models so that a save is one update of the file. Loading never fails on
// missing keys: they read as the model's defaults.
#include <QString>

#include "base/object.h"

class TIniFile;

class TDataConvertModel : public TObject {
 public:
  // Writes the model's keys into the section and updates the file.
  void SaveToFile(const QString& fileName, const QString& section);
  // Reads the model's keys through TMyIniFile (long values, full path).
  void LoadFromFile(const QString& fileName, const QString& section);

  virtual void SaveToIni(TIniFile& ini, const QString& section) = 0;
  virtual void LoadFromIni(const TIniFile& ini, const QString& section) = 0;
  // True when `other` is of the same class and holds equal settings.
  virtual bool SameAs(const TDataConvertModel& other) const = 0;
  // Re-reads what the model derives from a data source; nothing by default.
  virtual void Refresh() {}
  // "DataConvertModel class " + the class name.
  virtual QString GetDescription() const;
};

// Joins list items with "|" and splits them again; an empty text gives no items.
QString JoinListValue(const QStringList& items);
QStringList SplitListValue(const QString& text);
