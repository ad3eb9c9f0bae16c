/*
 * Holds one file destination. The constructor gets export options for the destination kind from a
 * session object factory, and InitDefaults binds a date-format matcher to their table structure.
 * The field table saves and loads the file keys, the export keys and the column mapping as
 * "Fields" text. The export options keep their own copy of the file name, so LoadFromIni and
 * CreateDataWriter both copy it across before use.
 */
#include "sink/file_dest_options.h"

#include <QFileInfo>

#include "base/exception.h"
#include "base/ini_file.h"
#include "base/rtti_util.h"
#include "engine/factory/convert_global_store.h"
#include "engine/factory/convert_session_object_factory.h"
#include "sink/excel_export_options.h"
#include "sink/file_date_format_matcher.h"

namespace {

const QString kFields = QStringLiteral("Fields");

// An explicit factory wins; otherwise the global store's factory is used, and with neither the
// constructor fails.
TConvertSessionObjectFactory& FactoryOrStore(TConvertSessionObjectFactory* factory) {
  if (factory) return *factory;
  if (TConvertGlobalStore::SessionObjectFactory) return *TConvertGlobalStore::SessionObjectFactory;
  throw Exception(QStringLiteral("TFileDestOptions: no session object factory"));
}

}  // namespace

// "Fields": one "name##date format#NullIf" record per column, joined with "|".
const TIniFields& TFileDestOptions::Fields() const {
  // Built once and shared by every instance; the parts and lambdas take the model as an argument,
  // so no object's state is captured.
  static const TIniFields fields =
      TIniFieldsOf<TFileDestOptions>()
          .Part(&TFileDestOptions::FDestFileOptions)
          .Part(&TFileDestOptions::FExportOptions)
          .Custom(
              kFields, [](const TFileDestOptions& model) { return model.FieldsText(); },
              [](TFileDestOptions& model, const TIniFile& ini, const QString& section) {
                const QString fields = ini.ReadString(section, kFields, QString());
                // A missing or empty key leaves the mapping untouched instead of failing the
                // parse.
                if (!fields.isEmpty()) model.LoadFieldsText(fields);
              });
  return fields;
}

TFileDestOptions::TFileDestOptions(const QString& destKind, TConvertSessionObjectFactory* factory)
    : FDestKind(destKind), FDestFileOptions(std::make_unique<TDestFileOptions>()) {
  FExportOptions =
      CheckedCast<TFileExportOptions>(FactoryOrStore(factory).NewFileExportOptions(destKind));
}

TFileDestOptions::~TFileDestOptions() {
  // The row sink belongs to the export options, and the date-format matcher
  // reads their table structure; let the base forget both first.
  FreeDataWriter();
  SetDateFormatMatcher(nullptr);
}

void TFileDestOptions::InitDefaults() {
  // The matcher keeps a reference into the owned export options, which stays valid until the
  // destructor resets the matcher.
  SetDateFormatMatcher(std::make_unique<TFileDateFormatMatcher>(FExportOptions->DestTableStruct()));
}

TExcelExportOptions& TFileDestOptions::ExcelExportOptions() const {
  auto* options = dynamic_cast<TExcelExportOptions*>(FExportOptions.get());
  if (!options)
    throw Exception(CastErrorText(QStringLiteral("TFileExportOptions"),
                                  QStringLiteral("TExcelExportOptions"),
                                  FExportOptions->ClassName()));
  return *options;
}

void TFileDestOptions::LoadFromIni(const TIniFile& ini, const QString& section) {
  TDataConvertModel::LoadFromIni(ini, section);
  // The base load filled the file options only; the export options' copy of the name would
  // otherwise stay stale.
  FExportOptions->SetDestFile(FDestFileOptions->GetDestFile());
}

QString TFileDestOptions::FieldsText() const {
  QStringList entries;
  entries.reserve(FColumnNames.size());
  for (const QString& name : FColumnNames) {
    // Four '#'-separated parts with an empty second one: column Born with format yyyy-mm-dd and no
    // null-if text gives "Born##yyyy-mm-dd#".
    entries.append(name + QLatin1String("##") + FDateFormats.Value(name) + QLatin1Char('#') +
                   FNullIfValues.Value(name));
  }
  return entries.join(QLatin1Char('|'));
}

void TFileDestOptions::LoadFieldsText(const QString& text) {
  const QStringList entries = text.trimmed().split(QLatin1Char('|'));
  for (const QString& entry : entries) {
    // Parts past the fourth are ignored; only parts 0, 2 and 3 are read.
    const QStringList parts = entry.split(QLatin1Char('#'));
    if (parts.size() < 4)
      throw Exception(QStringLiteral("TFileDestOptions.LoadFromFile, Parse Fields Error."));
    AddColumn(parts.at(0), parts.at(2), parts.at(3), false);
  }
}

QString TFileDestOptions::GetDescription() const {
  return QStringLiteral("File: ") + FDestFileOptions->GetDestFile() + QLatin1Char(' ') +
         FExportOptions->GetDescription();
}

QString TFileDestOptions::GetDestName() const {
  return QFileInfo(FDestFileOptions->GetDestFile()).fileName();
}

void TFileDestOptions::CreateDataWriter() {
  const QString& destFile = FDestFileOptions->GetDestFile();
  // As the wizard's file page checks it: without a name there is nothing to write.
  if (destFile.trimmed().isEmpty()) throw Exception(QStringLiteral("Please input data file name."));
  FExportOptions->SetDestFile(destFile);
  // CreateWriter frees the former sink, so the base forgets it first; if anything below throws,
  // the base is left with no sink.
  FDataWriter = nullptr;
  FExportOptions->CreateWriter();
  TFileWriter* writer = FExportOptions->Writer();
  writer->SetFileName(destFile);
  writer->SetEncoding(FDestFileOptions->GetEncoding());

  TTableStruct& destStruct = FExportOptions->DestTableStruct();
  // Cleared and refilled before ConfigureWriter, so the sink is configured with this run's mapping
  // only.
  destStruct.Clear();
  destStruct.SetColumnNames(FColumnNames);
  destStruct.SetDateFormats(FDateFormats);
  destStruct.SetNullIfValues(FNullIfValues);
  destStruct.SetNumericColumns(FNumericColumns);

  FExportOptions->ConfigureWriter();
  FDataWriter = writer;
}
