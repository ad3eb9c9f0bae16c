#pragma once
// The four export kinds as the main window and the start dialog offer them:
// commands, captions, session files and recent lists.
#include <QList>
#include <QString>

struct TExportKind {
  QString ConvertType;     // "TableToExcel"
  QString SourceType;      // "Table"
  QString DestType;        // "Excel"
  QString Action;          // "actTableToExcel"
  QString Caption;         // "Export Table To Excel"
  QString SessionAction;   // "actTableToExcelSession"
  QString SessionCaption;  // "Export Table To Excel Session"
  QString DefaultExt;      // "uld"
  QString OpenFilter;      // "Export Table Session File (*.uld)|*.uld"
  QString RecentListName;  // "TableSessions"
  QString StartCaption;    // "Export From Table" (start dialog)
};

// In the order of the export commands: Table, Query, Tables, Similar Tables.
const QList<TExportKind>& ExportKinds();
// The kind of a convert type; raises for an unknown one.
const TExportKind& ExportKindOf(const QString& convertType);
