#pragma once
// Field types of source columns, in their fixed order (the names are also the
// texts that descriptions print), and the classes the whole program tests.
#include <QString>

enum TFieldType : unsigned char {
  ftUnknown,
  ftString,
  ftSmallint,
  ftInteger,
  ftWord,
  ftBoolean,
  ftFloat,
  ftCurrency,
  ftBCD,
  ftDate,
  ftTime,
  ftDateTime,
  ftBytes,
  ftVarBytes,
  ftAutoInc,
  ftBlob,
  ftMemo,
  ftGraphic,
  ftFmtMemo,
  ftParadoxOle,
  ftDBaseOle,
  ftTypedBinary,
  ftCursor,
  ftFixedChar,
  ftWideString,
  ftLargeint,
  ftADT,
  ftArray,
  ftReference,
  ftDataSet,
  ftOraBlob,
  ftOraClob,
  ftVariant,
  ftInterface,
  ftIDispatch,
  ftGuid,
  ftTimeStamp,
  ftFMTBcd,
  ftFixedWideChar,
  ftWideMemo,
  ftOraTimeStamp,
  ftOraInterval,
  ftLongWord,
  ftShortint,
  ftByte,
  ftExtended,
  ftConnection,
  ftParams,
  ftStream,
  ftTimeStampOffset,
  ftObject,
  ftSingle
};

constexpr int kFieldTypeCount = int(ftSingle) + 1;

// "ftString" for ftString; "ftUnknown" for a value outside the enumeration.
QString FieldTypeName(TFieldType type);
// The inverse of FieldTypeName; ftUnknown for an unknown name.
TFieldType FieldTypeFromName(const QString& name);

bool IsNumericFieldType(TFieldType type);
bool IsDateTimeFieldType(TFieldType type);
bool IsBinaryLobFieldType(TFieldType type);
bool IsTextLobFieldType(TFieldType type);
bool IsLobFieldType(TFieldType type);
