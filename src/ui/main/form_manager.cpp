/*
 * Implements the form manager chain. TMDIFormManager forwards tab work to its TMDIPager. OpenChild
 * creates a form through a maker supplied by the caller and adds it as a tabbed child. The derived
 * managers use OpenChild to open SQL windows, or run modal tools on the stack. A maker that throws
 * produces an error box and a null result, so the exception does not propagate.
 */
#include "ui/main/form_manager.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QStyle>
#include <QTabBar>

#include "base/exception.h"
#include "ui/main/mdi_pager.h"
#include "ui/main/user_dialogs.h"
#include "ui/periphery/log_viewer_form.h"
#include "ui/sql/sql_form.h"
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
  // Only std::exception types are caught here. The maker must return a non-null form, because the
  // form is dereferenced right after.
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

TSqlForm* TDBConvertFormManager::NewSqlForm(TDBObjectFactory& factory) {
  return static_cast<TSqlForm*>(OpenChild(QStringLiteral(" Query"), [&] {
    auto* form = new TSqlForm;
    form->SetDBObjectFactory(&factory);
    return form;
  }));
}

TSqlForm* TDBConvertFormManager::OpenSqlFile(TDBObjectFactory& factory, const QString& fileName) {
  return static_cast<TSqlForm*>(
      OpenChild(QStringLiteral(" ") + QFileInfo(fileName).fileName(), [&] {
        auto form = std::make_unique<TSqlForm>();
        form->SetDBObjectFactory(&factory);
        form->LoadSqlFile(fileName);
        return form.release();
      }));
}

TSqlForm* TDBConvertFormManager::OpenSqlStatement(TDBObjectFactory& factory, const QString& sql) {
  // The title is a space followed by the whole statement. The statement is set and run only after
  // the form has been added, and not at all when creation failed.
  auto* form = static_cast<TSqlForm*>(OpenChild(QStringLiteral(" ") + sql, [&] {
    auto* form = new TSqlForm;
    form->SetDBObjectFactory(&factory);
    return form;
  }));
  if (!form) return nullptr;
  form->SetSqlText(sql);
  form->RunSql();
  return form;
}
