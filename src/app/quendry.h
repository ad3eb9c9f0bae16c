#pragma once
// TQuendry: the database-to-workbook program. The interactive run with
// the main window (through the GUI runner seam, gui_runner.h), the program's
// session object factory (through the session seam), no destination database.
#include "app/db_convert_app.h"

class TQuendry : public TDBConvertApp {
 public:
  static inline const QString kTitle = QStringLiteral("Tarvelo");

  // With a GUI runner: titles the application "Tarvelo", creates the main form and
  // runs the event loop until it closes (its result becomes the exit status).
  // Without one (the command-line-only build): says on stderr that this build has
  // no interactive program and sets the exit status to 1.
  void RunGUI() override;
  TOwned<TConvertSessionObjectFactory> CreateSessionObjectFactory() override;
  void InitDestDBType() override;

 protected:
  TQuendry();
};
