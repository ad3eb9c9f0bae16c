#pragma once
// Helpers about source and destination kinds. A kind containing "Set" stands for
// several items ("TableSet": several tables); its item kind is the text before
// "Set".
#include <QString>

bool IsSetKind(const QString& kind);
// "TableSet" gives "Table"; a kind without "Set" is returned as it is.
QString GetItemKind(const QString& setKind);
// The plural used in messages: "tables", "collections", else "files".
QString GetItemsWord(const QString& setKind);
// The destination kind of old session files: "DestType" of section "Unload", or
// "FileType" when that is empty or "SelectFile"; "CSV" in any case becomes "Txt".
QString GetLegacyDestType(const QString& fileName);
