#pragma once
// The generic session object factory: everything that depends on a convert
// type, a source kind or a destination kind is made here — sessions, the source
// and destination option models, their wizard pages, wizards, dialogs,
// executors and log outputers.
//
// Registration tables, filled on first use by the Register* operations of the
// subclass (the program's TQuendrySessionObjectFactory):
//   extensions (".uld" = "TableToExcel"), file settings per convert type, forms,
//   and per role ("SourceOptions", "DestUIPackage", ...) the class of each kind.
// Other modules may add or replace entries with RegisterSourceClass and
// RegisterDestClass at start-up.
//
// A class from the tables is created by name through TRttiUtil as
// "U" + name + ".T" + name ("TableSourceOptions" is UTableSourceOptions.TTableSourceOptions),
// except the kinds whose constructor takes an argument ("ShowDataSourceUIPackage",
// "ShowDataSourceController" get kind + "_Origin"; "FileDest*" and
// "FolderContain*" get the destination kind), which, like the shape classes
// (T1ItemSourceSetController, T1To1Wizard, ...), are constructed through
// TSessionClassConstructors. Objects of the wizard user interface are returned as
// TObject (or QObject for forms): ui/ registers their classes and casts them.
//
// Every failure raises Exception with a fixed text; nothing is returned half made.
#include <QHash>
#include <QMap>
#include <QObject>
#include <QStringList>

#include "base/exception.h"
#include "base/rtti_util.h"
#include "engine/factory/session_class_constructors.h"
#include "engine/factory/session_object_factory.h"
#include "engine/models/option_model_factory.h"
#include "engine/session/session_file_setting.h"

class TConvertTypeOptions;
class TConvertSession;
class TSourceOptions;
class TSourceSetChoiceOptions;
class TSourceSetOptions;
class TDestOptions;
class TDestSetContainOptions;
class TDestSetOptions;
class TItemMapOptions;
class TItemMapSourceColumnOptions;
class TItemMapDestColumnOptions;
class TLobConvertOptions;
class TDataConvertModel;

class TConvertSessionObjectFactory : public TSessionObjectFactory, public IOptionModelFactory {
 public:
  TConvertSessionObjectFactory();
  ~TConvertSessionObjectFactory() override;

  // The file's extension equals a registered one exactly (letter case matters).
  bool IsSessionFile(const QString& fileName) const override;
  std::unique_ptr<TTaskSession> OpenSession(const QString& fileName) override;
  // The convert type from the file's keys, else from its extension; old
  // destination kinds "SelectFile"/"SelectFileSet" replaced; then a new session
  // loaded from the file. Without sampling (a run without windows) loading
  // reads no rows of the source.
  std::unique_ptr<TConvertSession> OpenConvertSession(const QString& fileName,
                                                      bool sampling = true);
  std::unique_ptr<TSessionExecutor> NewExecutor(const QString& fileName) override;
  std::unique_ptr<TOutputer> NewLogOutputer(const QString& sessionFileName,
                                            const QString& logFileName) override;

  // Registration and lookup.
  void RegisterSourceClass(const QString& kind, const QString& role, const QString& className);
  void RegisterDestClass(const QString& kind, const QString& role, const QString& className);
  QString GetSourceTypeClass(const QString& kind, const QString& role) const;
  QString GetDestTypeClass(const QString& kind, const QString& role) const;
  // All members empty when none is registered.
  TSessionFileSetting GetFileSetting(const QString& convertType) const;
  // Empty when none; letter case is ignored.
  QString GetConvertTypeOfExt(const QString& extension) const;
  QStringList GetExtensions() const;
  QString GetFormClass(const QString& name) const;
  static bool IsFileKind(const QString& kind);
  static QString GetItemsWord(const QString& setKind);

  // Creation by source kind.
  std::unique_ptr<TObject> NewSourceUIPackage(const QString& kind);
  std::unique_ptr<TSourceOptions> NewSourceOptions(const QString& kind) override;
  std::unique_ptr<TObject> NewSourceController(const QString& kind);
  std::unique_ptr<TObject> NewSourceSetChoiceUIPackage(const QString& kind);
  std::unique_ptr<TSourceSetChoiceOptions> NewSourceSetChoiceOptions(const QString& kind) override;
  std::unique_ptr<TObject> NewSourceSetChoiceController(const QString& kind);
  // Creation by destination kind. Destination options get InitDefaults.
  std::unique_ptr<TObject> NewDestUIPackage(const QString& kind);
  std::unique_ptr<TDestOptions> NewDestOptions(const QString& kind) override;
  std::unique_ptr<TObject> NewDestController(const QString& kind);
  std::unique_ptr<TObject> NewFileExportUIPackage(const QString& kind);
  std::unique_ptr<TDataConvertModel> NewFileExportOptions(const QString& kind) override;
  std::unique_ptr<TObject> NewFileExportController(const QString& kind);
  std::unique_ptr<TObject> NewDestSetContainUIPackage(const QString& kind);
  std::unique_ptr<TDestSetContainOptions> NewDestSetContainOptions(const QString& kind) override;
  std::unique_ptr<TObject> NewDestSetContainController(const QString& kind);

  // Creation by convert type (shape rules).
  std::unique_ptr<TConvertSession> NewSession(const TConvertTypeOptions& convertType);
  std::unique_ptr<TSourceSetOptions> NewSourceSetOptions(const TConvertTypeOptions& convertType);
  std::unique_ptr<TDestSetOptions> NewDestSetOptions(const TConvertTypeOptions& convertType);
  std::unique_ptr<TItemMapOptions> NewItemMapOptions(const TConvertTypeOptions& convertType);
  std::unique_ptr<TObject> NewConvertUIPackage(const TConvertTypeOptions& convertType);
  std::unique_ptr<TObject> NewViewConfiguration(TConvertSession& session, TObject& uiPackage);
  std::unique_ptr<TObject> NewWizard(const TConvertTypeOptions& convertType);
  std::unique_ptr<TObject> NewSourceAreaUIPackage(const TConvertTypeOptions& convertType);
  std::unique_ptr<TObject> NewDestAreaUIPackage(const TConvertTypeOptions& convertType);
  std::unique_ptr<TObject> NewSourceSetController(const TConvertTypeOptions& convertType);
  std::unique_ptr<TObject> NewDestSetController(const TConvertTypeOptions& convertType);
  std::unique_ptr<TObject> NewExecuteUIPackage(const TConvertTypeOptions& convertType);
  std::unique_ptr<TObject> NewExcuteController(const TConvertTypeOptions& convertType);
  std::unique_ptr<TObject> NewItemMapUIPackage(const TConvertTypeOptions& convertType);
  // Null for a convert type that fits no shape.
  std::unique_ptr<TObject> NewItemMapController(const TConvertTypeOptions& convertType);
  std::unique_ptr<TObject> NewPreviewUIPackage(const TConvertTypeOptions& convertType);
  std::unique_ptr<TObject> NewPreviewController(const TConvertTypeOptions& convertType);
  std::unique_ptr<TObject> NewFieldMapUIPackage(const TConvertTypeOptions& convertType);

  // "Convert": TOutputAllDlg for a set kind, else TOutputDlg; "Summary":
  // TPreviewSummaryDlg for "Table", else TSimpleSummaryDlg. The form belongs to
  // `owner` when one is given.
  virtual QObject* NewDialog(const QString& itemKind, const QString& dialogKind, QObject* owner);
  // NewItemMapSourceColumnOptions and NewItemMapDestColumnOptions
  // (IOptionModelFactory): by the subclass.
  virtual std::unique_ptr<TObject> NewItemMapSourceColumnController(const QString& sourceKind) = 0;
  virtual std::unique_ptr<TObject> NewItemMapDestColumnController() = 0;
  virtual std::unique_ptr<TObject> NewItemMapFieldsConfigColumnController() = 0;
  virtual std::unique_ptr<TObject> NewFieldMapController(const TConvertTypeOptions& convertType);
  virtual std::unique_ptr<TLobConvertOptions> NewLobConvertOptions() = 0;
  virtual std::unique_ptr<TObject> NewLobUIPackage() = 0;
  virtual std::unique_ptr<TObject> NewLobController() = 0;

  // "U" + name + ".T" + name.
  static QString QualifiedClassName(const QString& className);

 protected:
  virtual void RegisterExtensions() = 0;
  virtual void RegisterFileSettings() = 0;
  virtual void RegisterForms() = 0;
  virtual void RegisterClasses() = 0;

  void AddExtension(const QString& extension, const QString& convertType);
  void AddFileSetting(const QString& convertType, const TSessionFileSetting& setting);
  void AddForm(const QString& name, const QString& className);

  // Constructs a class registered with TSessionClassConstructors and checks its type.
  template <class T>
  std::unique_ptr<T> Construct(const QString& className,
                               const TConstructorArguments& arguments = {});

 private:
  using TClassTable = QHash<QString, QMap<QString, QString>>;  // role -> kind -> class

  void EnsureTables() const;
  QString LookupClass(const TClassTable& table, const QString& kind, const QString& role,
                      const char* operation, const char* typeWord) const;
  std::unique_ptr<TObject> CreateByKind(const QString& className, const QString& role,
                                        const QString& kind);
  template <class T>
  std::unique_ptr<T> CreateSourceObject(const QString& kind, const QString& role);
  template <class T>
  std::unique_ptr<T> CreateDestObject(const QString& kind, const QString& role);

  mutable bool FTablesFilled = false;
  QHash<QString, QString> FExtToConvertType;  // lowercased extension -> convert type
  QStringList FExtensions;                    // as registered
  QHash<QString, TSessionFileSetting> FFileSettings;
  QHash<QString, QString> FForms;
  TClassTable FSourceClasses;
  TClassTable FDestClasses;
};

template <class T>
std::unique_ptr<T> TConvertSessionObjectFactory::Construct(const QString& className,
                                                           const TConstructorArguments& arguments) {
  return CheckedCast<T>(TSessionClassConstructors::Construct(className, arguments));
}
