#include "ui/main/form_manager.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QStyle>
#include <QTabBar>

#include "base/exception.h"
#include "base/text_file.h"
#include "ui/main/data_view_form.h"
#include "ui/main/mdi_pager.h"
#include "ui/main/user_dialogs.h"
#include "ui/periphery/log_viewer_form.h"
#include "ui/tasks/task_list_form.h"

QString SystemErrorText(const QString& message) {
  return QStringLiteral("The window could not be created: ") + message +
         QStringLiteral(
             "\n\nPlease report this failure to the maker of Tarvelo and attach the "
             "exception file (Help, Open Exception File).");
}

TMDIFormManager::TMDIFormManager(QWidget* mainForm, QMdiArea* mdiArea, QTabBar* tabBar)
    : TFormManager(mainForm), FPager(new TMDIPager(mainForm, mdiArea, tabBar)) {}

TMDIFormManager::~TMDIFormManager() = default;

void TMDIFormManager::ActivateTab(int index) {
  FPager->ActivateTab(index);
}

int TMDIFormManager::TabCount() const {
  return FPager->TabCount();
}

void TMDIFormManager::CloseAll() {
  FPager->CloseAll();
}

template <class Make>
QWidget* TMDIFormManager::OpenChild(const QString& title, Make make) {
  QWidget* form = nullptr;
  try {
    form = make();
  } catch (const std::exception& error) {
    UiDialogs::ShowError(FMainForm, QStringLiteral("System Error"),
                         SystemErrorText(ExceptionMessage(error)));
    return nullptr;
  }
  form->setWindowIcon(form->style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  FPager->AddChild(form, title);
  return form;
}

void TConvertFormManager::ShowLogViewer() {
  TLogViewerForm viewer(FMainForm);
  viewer.exec();
}

void TConvertFormManager::ShowTaskScheduler() {
  TTaskListForm form(FMainForm);
  form.exec();
}

TDataViewForm* TDBConvertFormManager::NewSqlForm(TDBObjectFactory& factory) {
  return static_cast<TDataViewForm*>(OpenChild(QStringLiteral(" Query"), [&] {
    return new TDataViewForm(factory, TDataViewForm::TMode::Sql);
  }));
}

TDataViewForm* TDBConvertFormManager::OpenSqlFile(TDBObjectFactory& factory,
                                                  const QString& fileName) {
  TTextFileContent content;
  if (!ReadTextFile(fileName, content)) throw Exception(QStringLiteral("Can not read ") + fileName);
  const QString text = content.Text;
  auto* form = static_cast<TDataViewForm*>(
      OpenChild(QStringLiteral(" ") + QFileInfo(fileName).fileName(),
                [&] { return new TDataViewForm(factory, TDataViewForm::TMode::Sql); }));
  if (form) form->SetSql(text);
  return form;
}

TDataViewForm* TDBConvertFormManager::OpenSqlStatement(TDBObjectFactory& factory,
                                                       const QString& sql) {
  auto* form = static_cast<TDataViewForm*>(OpenChild(QStringLiteral(" ") + sql, [&] {
    return new TDataViewForm(factory, TDataViewForm::TMode::Data);
  }));
  if (!form) return nullptr;
  form->SetSql(sql);
  form->Execute();
  return form;
}
