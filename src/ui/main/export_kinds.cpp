/*
 * Holds the fixed table of export kinds and finds a kind by its convert type. ExportKinds builds
 * the list once, on its first call, as a function-local static, so the references both functions
 * hand out stay valid for the rest of the program. ExportKindOf searches the four entries in
 * order.
 */
#include "ui/main/export_kinds.h"

#include "base/exception.h"

const QList<TExportKind>& ExportKinds() {
  // Each brace list fills TExportKind's fields in declaration order: convert type, source,
  // destination, action, caption, session action, session caption, extension, open filter, recent
  // list, start caption. Reordering the struct's fields would silently shift these values.
  static const QList<TExportKind> kinds = {
      {QStringLiteral("TableToExcel"), QStringLiteral("Table"), QStringLiteral("Excel"),
       QStringLiteral("actTableToExcel"), QStringLiteral("Export &Table To Excel"),
       QStringLiteral("actTableToExcelSession"), QStringLiteral("Export &Table To Excel Session"),
       QStringLiteral("uld"), QStringLiteral("Export Table Session File (*.uld)|*.uld"),
       QStringLiteral("TableSessions"), QStringLiteral("Export From Table")},
      {QStringLiteral("QueryToExcel"), QStringLiteral("Query"), QStringLiteral("Excel"),
       QStringLiteral("actQueryToExcel"), QStringLiteral("Export &Query To Excel"),
       QStringLiteral("actQueryToExcelSession"), QStringLiteral("Export &Query To Excel Session"),
       QStringLiteral("ulq"), QStringLiteral("Export Qeury Session File (*.ulq)|*.ulq"),
       QStringLiteral("QuerySessions"), QStringLiteral("Export From Query")},
      {QStringLiteral("TableSetToExcelSet"), QStringLiteral("TableSet"), QStringLiteral("ExcelSet"),
       QStringLiteral("actTablesToExcel"), QStringLiteral("Export T&ables To Excel"),
       QStringLiteral("actTablesToExcelSession"), QStringLiteral("Export T&ables To Excel Session"),
       QStringLiteral("ula"), QStringLiteral("Export All Tables Session File (*.ula)|*.ula"),
       QStringLiteral("AllSessions"), QStringLiteral("Export All Tables")},
      {QStringLiteral("TableSetToExcel"), QStringLiteral("TableSet"), QStringLiteral("Excel"),
       QStringLiteral("actSimilarTablesToExcel"),
       QStringLiteral("Export &Similar Tables To 1 Sheet"),
       QStringLiteral("actSimilarTablesToExcelSession"),
       QStringLiteral("Export &Similar Tables To 1 Sheet Session"), QStringLiteral("uls"),
       QStringLiteral("Export Similar Tables Session File (*.uls)|*.uls"),
       QStringLiteral("SimilarTablesSessions"), QStringLiteral("Export Similar Tables")},
  };
  return kinds;
}

const TExportKind& ExportKindOf(const QString& convertType) {
  for (const TExportKind& kind : ExportKinds())
    if (kind.ConvertType == convertType) return kind;
  // An unknown or empty type raises rather than returning a default, so a caller such as
  // ConvertTypeOf always gets a real kind or an exception.
  throw Exception(QStringLiteral("Unknown export kind: ") + convertType);
}
