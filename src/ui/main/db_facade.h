#pragma once
// TDBFacade: the main window's view of the source database. Logon logs off,
// then shows the logon dialog of the kind used last (SQLite on a first start);
// choosing another kind in the dialog switches the application's source
// database object factory to that kind and shows its dialog. The kind of a
// successful logon is remembered in the program's settings ("LogonDBKind").
#include <QString>

class TDBObjectFactory;

class TDBFacade {
 public:
  static inline const QString kKindKey = QStringLiteral("LogonDBKind");
  static inline const QString kDefaultKind = QStringLiteral("Sqlite");

  // The application's source database object factory (null without one).
  TDBObjectFactory* Factory() const;
  // True when connected afterwards.
  bool Logon();
  void Logoff();
  bool IsConnected() const;
  QString ConnectionDescription() const;

  // Makes `kind` the application's source kind; the batch-file creator follows.
  static void SwitchKind(const QString& kind);
  static QString RememberedKind();
};
