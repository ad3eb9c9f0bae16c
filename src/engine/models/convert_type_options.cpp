/*
 * Holds the conversion kind text and its source, destination and store kinds. A new object can be
 * built from a combined "XToY" text or loaded from a session file's section. When Clone copies an
 * object, it fills any missing source or destination kind from the combined text. The one-to-one,
 * N-to-one and N-to-N tests read the "Set" marker of the two kinds.
 */
#include "engine/models/convert_type_options.h"

#include "base/ini_file.h"
#include "base/my_ini_file.h"
#include "engine/models/convert_kinds.h"
#include "engine/models/session_kind.h"

namespace {

const QString kConvertTypeKey = QStringLiteral("ConvertType");
const QString kSourceTypeKey = QStringLiteral("SourceType");
const QString kDestTypeKey = QStringLiteral("DestType");
const QString kSourceStoreTypeKey = QStringLiteral("SourceStoreType");

void SplitConvertType(const QString& convertType, QString* source, QString* dest) {
  // The split is at the first "To": "TableToTxt" gives "Table" and "Txt".
  const qsizetype at = convertType.indexOf(QStringLiteral("To"));
  // Without "To", both outputs are left as they were.
  if (at < 0) return;
  *source = convertType.left(at);
  *dest = convertType.mid(at + 2);
}

}  // namespace

const TIniFields& TConvertTypeOptions::Fields() const {
  static const TIniFields fields =
      TIniFieldsOf<TConvertTypeOptions>()
          .Text(kConvertTypeKey, &TConvertTypeOptions::FConvertType)
          .Text(kSourceTypeKey, &TConvertTypeOptions::FSourceType)
          .Text(kDestTypeKey, &TConvertTypeOptions::FDestType)
          .Text(kSourceStoreTypeKey, &TConvertTypeOptions::FSourceStoreType);
  return fields;
}

std::unique_ptr<TConvertTypeOptions> TConvertTypeOptions::CreateForConvertType(
    const QString& convertType) {
  auto options = std::make_unique<TConvertTypeOptions>();
  options->FConvertType = convertType;
  SplitConvertType(convertType, &options->FSourceType, &options->FDestType);
  return options;
}

std::unique_ptr<TConvertTypeOptions> TConvertTypeOptions::CreateFromSessionFile(
    const QString& fileName) {
  // The session kind names the section that holds the keys.
  const QString section = GetSessionKind(fileName);
  auto options = std::make_unique<TConvertTypeOptions>();
  options->LoadFromIni(TMyIniFile(fileName), section);
  // Only the SourceType and DestType keys count here, because ConvertType is not split to fill
  // them; if either key is missing, the result is null.
  if (options->FSourceType.isEmpty() || options->FDestType.isEmpty()) return nullptr;
  return options;
}

std::unique_ptr<TConvertTypeOptions> TConvertTypeOptions::Clone() const {
  auto copy = std::make_unique<TConvertTypeOptions>();
  copy->FConvertType = FConvertType;
  copy->FSourceType = FSourceType;
  copy->FDestType = FDestType;
  copy->FSourceStoreType = FSourceStoreType;
  // Only empty kinds are filled, so copied kinds that are not empty are kept.
  copy->FillKindsFromConvertType();
  return copy;
}

void TConvertTypeOptions::FillKindsFromConvertType() {
  QString source, dest;
  SplitConvertType(FConvertType, &source, &dest);
  // Kinds that were given explicitly win over those split from the ConvertType text.
  if (FSourceType.isEmpty()) FSourceType = source;
  if (FDestType.isEmpty()) FDestType = dest;
}

QString TConvertTypeOptions::GetDescription() const {
  return QStringLiteral("ConvertType: %1, SourceType: %2, DestType: %3, SourceStoreType: %4")
      .arg(FConvertType, FSourceType, FDestType, FSourceStoreType);
}

bool TConvertTypeOptions::IsOneToOne() const {
  return !IsSetKind(FSourceType) && !IsSetKind(FDestType);
}

bool TConvertTypeOptions::IsNToOne() const {
  return IsSetKind(FSourceType) && !IsSetKind(FDestType);
}

// A single source with a set destination matches none of the three tests.
bool TConvertTypeOptions::IsNToN() const {
  return IsSetKind(FSourceType) && IsSetKind(FDestType);
}
