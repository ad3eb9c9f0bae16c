#pragma once
// What a session converts into what: the convert type ("TableToExcel"), the
// source kind ("Table"), the destination kind ("Excel") and a store type that is
// kept and compared but empty in this program. The kinds decide the session's
// shape: one to one (no set kind), N to one (only the source is a set kind) or
// N to N (both are); a plain source with a set destination fits none.
#include <memory>

#include "engine/models/data_convert_model.h"

class TConvertTypeOptions : public TDataConvertModel {
 public:
  // The kinds from the convert type: the text before the first "To" and after it.
  static std::unique_ptr<TConvertTypeOptions> CreateForConvertType(const QString& convertType);
  // The four keys from the file's session section (GetSessionKind); null unless
  // both kinds are present.
  static std::unique_ptr<TConvertTypeOptions> CreateFromSessionFile(const QString& fileName);
  // A copy whose empty kinds are filled from the convert type.
  std::unique_ptr<TConvertTypeOptions> Clone() const;

  const TIniFields& Fields() const override;
  // "ConvertType: %s, SourceType: %s, DestType: %s, SourceStoreType: %s".
  QString GetDescription() const override;

  bool IsOneToOne() const;
  bool IsNToOne() const;
  bool IsNToN() const;

  // Fills empty kinds from the convert type.
  void FillKindsFromConvertType();

  const QString& GetConvertType() const { return FConvertType; }
  void SetConvertType(const QString& value) { FConvertType = value; }
  const QString& GetSourceType() const { return FSourceType; }
  void SetSourceType(const QString& value) { FSourceType = value; }
  const QString& GetDestType() const { return FDestType; }
  void SetDestType(const QString& value) { FDestType = value; }
  const QString& GetSourceStoreType() const { return FSourceStoreType; }
  void SetSourceStoreType(const QString& value) { FSourceStoreType = value; }

 private:
  QString FConvertType;
  QString FSourceType;
  QString FDestType;
  QString FSourceStoreType;
};
