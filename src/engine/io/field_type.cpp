/*
 * Converts field types to and from their names through one table indexed by the enumeration value.
 * It also sorts types into numeric, date-time and large-object classes for type tests.
 */
#include "engine/io/field_type.h"

#include <array>

namespace {

// Entries must stay in enumeration order. std::array rejects too many initialisers at compile
// time, but too few would leave null pointers at the end.
constexpr std::array<const char*, kFieldTypeCount> kNames = {
    "ftUnknown",      "ftString",      "ftSmallint", "ftInteger",       "ftWord",
    "ftBoolean",      "ftFloat",       "ftCurrency", "ftBCD",           "ftDate",
    "ftTime",         "ftDateTime",    "ftBytes",    "ftVarBytes",      "ftAutoInc",
    "ftBlob",         "ftMemo",        "ftGraphic",  "ftFmtMemo",       "ftParadoxOle",
    "ftDBaseOle",     "ftTypedBinary", "ftCursor",   "ftFixedChar",     "ftWideString",
    "ftLargeint",     "ftADT",         "ftArray",    "ftReference",     "ftDataSet",
    "ftOraBlob",      "ftOraClob",     "ftVariant",  "ftInterface",     "ftIDispatch",
    "ftGuid",         "ftTimeStamp",   "ftFMTBcd",   "ftFixedWideChar", "ftWideMemo",
    "ftOraTimeStamp", "ftOraInterval", "ftLongWord", "ftShortint",      "ftByte",
    "ftExtended",     "ftConnection",  "ftParams",   "ftStream",        "ftTimeStampOffset",
    "ftObject",       "ftSingle"};

}  // namespace

QString FieldTypeName(TFieldType type) {
  const int index = int(type);
  // A value cast from outside the enumeration, for example 200, lies past the table and gives
  // "ftUnknown".
  if (index < 0 || index >= kFieldTypeCount) return QLatin1String(kNames[0]);
  return QLatin1String(kNames[size_t(index)]);
}

TFieldType FieldTypeFromName(const QString& name) {
  // The search is linear, exact and case-sensitive, so "ftstring" gives ftUnknown.
  for (int i = 0; i < kFieldTypeCount; ++i)
    if (name == QLatin1String(kNames[size_t(i)])) return TFieldType(i);
  return ftUnknown;
}

// ftBoolean, ftFMTBcd, ftLongWord, ftByte, ftExtended and ftSingle do not count as numeric here.
bool IsNumericFieldType(TFieldType type) {
  switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftAutoInc:
    case ftLargeint:
    case ftShortint:
      return true;
    default:
      return false;
  }
}

bool IsDateTimeFieldType(TFieldType type) {
  switch (type) {
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp:
    case ftTimeStampOffset:
      return true;
    default:
      return false;
  }
}

bool IsBinaryLobFieldType(TFieldType type) {
  // Only ftVarBytes counts here, not ftBytes.
  return type == ftVarBytes || type == ftBlob || type == ftGraphic || type == ftOraBlob;
}

bool IsTextLobFieldType(TFieldType type) {
  return type == ftMemo || type == ftFmtMemo || type == ftOraClob || type == ftWideMemo;
}

bool IsLobFieldType(TFieldType type) {
  return IsBinaryLobFieldType(type) || IsTextLobFieldType(type);
}
