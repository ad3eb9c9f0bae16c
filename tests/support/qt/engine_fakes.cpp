/*
 * The fakes keep their state in function-local statics that every test of the process shares.
 * ResetEngineFakes empties them, and RegisterEngineFakes also binds the fake classes to the
 * program's class names. A fake source looks up its table in MemTables when its reader is
 * configured. A fake destination builds a TMemWriter, runs WriterSetup on it and records it in
 * CreatedWriters. The set fakes only hand out names: a choice set gives a source one of its items,
 * and a container set gives each destination a target file and a sheet.
 */
#include "engine_fakes.h"

#include "base/exception.h"
#include "base/ini_file.h"
#include "base/rtti_util.h"
#include "engine/factory/session_class_constructors.h"

namespace testsupport {

QHash<QString, TMemTable>& MemTables() {
  static QHash<QString, TMemTable> tables;
  return tables;
}

QList<std::shared_ptr<TMemWriter>>& CreatedWriters() {
  static QList<std::shared_ptr<TMemWriter>> writers;
  return writers;
}

std::function<void(TMemWriter&)>& WriterSetup() {
  static std::function<void(TMemWriter&)> setup;
  return setup;
}

QString& MemBadFileFolder() {
  static QString folder;
  return folder;
}

void ResetEngineFakes() {
  MemTables().clear();
  CreatedWriters().clear();
  WriterSetup() = nullptr;
  MemBadFileFolder().clear();
}

void RegisterEngineFakes() {
  ResetEngineFakes();
  // The table and query source names both map to TMemSourceOptions, so either convert type gets
  // the same fake source.
  TRttiUtil::KeepClass<TMemSourceOptions>(
      QStringLiteral("UTableSourceOptions.TTableSourceOptions"));
  TRttiUtil::KeepClass<TMemSourceOptions>(
      QStringLiteral("UQuerySourceOptions.TQuerySourceOptions"));
  TRttiUtil::KeepClass<TMemSetChoiceOptions>(
      QStringLiteral("USchemaChoiceOptions.TSchemaChoiceOptions"));
  TRttiUtil::KeepClass<TMemSetContainOptions>(
      QStringLiteral("UExcelDestSetContainOptions.TExcelDestSetContainOptions"));
  // The destination is built from constructor arguments. Its first text becomes the fake's Kind,
  // and is an empty string when no text is given.
  TSessionClassConstructors::Register(
      QStringLiteral("TFileDestOptions"), [](const TConstructorArguments& arguments) {
        return std::make_unique<TMemDestOptions>(arguments.Texts.value(0));
      });
  TSessionClassConstructors::Register(QStringLiteral("TTableItemMapSourceColumnOptions"),
                                      [](const TConstructorArguments&) {
                                        return std::make_unique<TMemItemMapSourceColumnOptions>();
                                      });
}

// --- TMemSourceOptions ---------------------------------------------------------

void TMemSourceOptions::SaveToIni(TIniFile& ini, const QString& section) {
  // The base class writes its own keys first; the table name is added under "MemTable".
  TSourceOptions::SaveToIni(ini, section);
  ini.WriteString(section, QStringLiteral("MemTable"), FTable);
}

void TMemSourceOptions::LoadFromIni(const TIniFile& ini, const QString& section) {
  TSourceOptions::LoadFromIni(ini, section);
  // Goes through SetItemName, so the base's FItemName follows the loaded table name as well.
  SetItemName(ini.ReadString(section, QStringLiteral("MemTable"), QString()));
}

bool TMemSourceOptions::SameAs(const TDataConvertModel& other) const {
  const auto* that = dynamic_cast<const TMemSourceOptions*>(&other);
  // that is null when other is not a fake source, which makes the result false before the base
  // comparison runs.
  return that && FTable == that->FTable && TSourceOptions::SameAs(other);
}

std::unique_ptr<TDataReader> TMemSourceOptions::CreateDataReader() {
  // An empty reader; its columns, rows and hooks come in ConfigDataReader.
  return std::make_unique<TMemReader>();
}

void TMemSourceOptions::ConfigDataReader() {
  auto it = MemTables().constFind(FTable);
  // A table name missing from MemTables fails the run with an Exception that names it.
  if (it == MemTables().constEnd()) throw Exception(QStringLiteral("no table ") + FTable);
  TMemReader* reader = MemReader();
  reader->SetData(it->Columns, it->Rows);
  reader->SetReportedCount(it->ReportedCount);
  // The hooks are copied from the table, so replacing them in MemTables later does not reach this
  // reader.
  reader->OpenHook = it->WhileOpening;
  reader->CountHook = it->WhileCounting;
  reader->SetSourceText(QStringLiteral("From Mem: ") + FTable);
  // Example: folder "/tmp/x" and table "Orders" give "/tmp/x/orders_bad.csv"; with no folder the
  // result is "orders_bad.csv".
  const QString folder = MemBadFileFolder();
  reader->SetBadFileName((folder.isEmpty() ? QString() : folder + QLatin1Char('/')) +
                         FTable.toLower() + QStringLiteral("_bad.csv"));
}

QString TMemSourceOptions::GetSourceDescription() const {
  return FTable.isEmpty() ? QString() : QStringLiteral("Mem: ") + FTable;
}

void TMemSourceOptions::SetItemName(const QString& name) {
  FTable = name;
  FItemName = name;
}

// --- TMemSetChoiceOptions ------------------------------------------------------

void TMemSetChoiceOptions::SaveToIni(TIniFile& ini, const QString& section) {
  ini.WriteString(section, QStringLiteral("MemSchema"), FSchema);
  // The items are stored as one value through JoinListValue and split back by SplitListValue when
  // loaded.
  ini.WriteString(section, QStringLiteral("MemItems"), JoinListValue(FItems));
}

void TMemSetChoiceOptions::LoadFromIni(const TIniFile& ini, const QString& section) {
  FSchema = ini.ReadString(section, QStringLiteral("MemSchema"), QString());
  FItems = SplitListValue(ini.ReadString(section, QStringLiteral("MemItems"), QString()));
}

bool TMemSetChoiceOptions::SameAs(const TDataConvertModel& other) const {
  const auto* that = dynamic_cast<const TMemSetChoiceOptions*>(&other);
  // Only the schema and the items count; no base-class comparison is made here.
  return that && FItems == that->FItems && FSchema == that->FSchema;
}

void TMemSetChoiceOptions::ApplyItem(TSourceOptions& sourceOptions, int index) {
  // An index out of range gives an empty item name, because QList::value returns a default.
  sourceOptions.SetItemName(FItems.value(index));
}

QString TMemSetChoiceOptions::GetDestItemName(const QString& sourceItemName) const {
  return sourceItemName.toUpper();
}

// --- TMemDestOptions -------------------------------------------------------------

void TMemDestOptions::SaveToIni(TIniFile& ini, const QString& section) {
  ini.WriteString(section, QStringLiteral("MemTarget"), FTarget);
  ini.WriteString(section, QStringLiteral("MemSheet"), FSheet);
}

void TMemDestOptions::LoadFromIni(const TIniFile& ini, const QString& section) {
  FTarget = ini.ReadString(section, QStringLiteral("MemTarget"), QString());
  FSheet = ini.ReadString(section, QStringLiteral("MemSheet"), QString());
}

bool TMemDestOptions::SameAs(const TDataConvertModel& other) const {
  const auto* that = dynamic_cast<const TMemDestOptions*>(&other);
  // Kind takes no part in equality and no part in the ini keys; it comes only from the
  // constructor.
  return that && FTarget == that->FTarget && FSheet == that->FSheet && TDestOptions::SameAs(other);
}

void TMemDestOptions::CreateDataWriter() {
  // Each call makes a new writer from the current column names, and earlier writers remain in
  // CreatedWriters.
  FWriter = std::make_shared<TMemWriter>(FColumnNames);
  FWriter->DestText = QStringLiteral("To Mem: ") + FTarget + QLatin1Char('/') + FSheet;
  // The setup runs before the writer is recorded or exposed as FDataWriter, so its rules are in
  // place before anything else sees the writer.
  if (WriterSetup()) WriterSetup()(*FWriter);
  // The list shares ownership, so the writer outlives this destination and can still be inspected
  // afterwards.
  CreatedWriters().append(FWriter);
  // FDataWriter gets a raw pointer to the writer that FWriter and the shared list own.
  FDataWriter = FWriter.get();
}

QString TMemDestOptions::GetDestDescription() const {
  return FTarget.isEmpty() ? QString() : QStringLiteral("Mem: ") + FTarget;
}

// --- TMemSetContainOptions ---------------------------------------------------------

void TMemSetContainOptions::SaveToIni(TIniFile& ini, const QString& section) {
  ini.WriteString(section, QStringLiteral("MemFolder"), FFolder);
}

void TMemSetContainOptions::LoadFromIni(const TIniFile& ini, const QString& section) {
  FFolder = ini.ReadString(section, QStringLiteral("MemFolder"), QString());
}

bool TMemSetContainOptions::SameAs(const TDataConvertModel& other) const {
  const auto* that = dynamic_cast<const TMemSetContainOptions*>(&other);
  return that && FFolder == that->FFolder;
}

void TMemSetContainOptions::ApplyToItem(TDestOptions& destOptions, const QStringList& itemNames) {
  // The reference cast throws std::bad_cast when the destination is not a fake one.
  auto& dest = dynamic_cast<TMemDestOptions&>(destOptions);
  // Example: folder "out" with names ("ORDERS", "orders") gives the target "out/" plus
  // MakeFileName("ORDERS") and the sheet "orders"; a missing name counts as empty.
  dest.SetTarget(FFolder + QLatin1Char('/') + MakeFileName(itemNames.value(0)));
  dest.SetSheet(itemNames.value(1));
}

// --- TMemItemMapSourceColumnOptions ---------------------------------------------------

void TMemItemMapSourceColumnOptions::LoadFromIni(const TIniFile& ini, const QString& section) {
  // Item names are read from the same "MemItems" list format that the choice set writes.
  SetItemNames(SplitListValue(ini.ReadString(section, QStringLiteral("MemItems"), QString())));
}

}  // namespace testsupport
