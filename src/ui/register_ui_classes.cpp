#include "ui/register_ui_classes.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <memory>

#include "app/app.h"
#include "app/app_parts.h"
#include "app/gui_runner.h"
#include "base/exception.h"
#include "logging/exception_report.h"
#include "ui/main/main_form.h"

namespace {

// The interactive run's application object: an exception escaping an event
// handler goes to TApp::HandleException (the VCL application's exception event).
class TTarveloApplication : public QApplication {
 public:
  TTarveloApplication(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
      TApp::HandleApplicationException(receiver, error);
    }
    return false;
  }
};

class TWidgetsGuiRunner : public IGuiRunner {
 public:
  std::unique_ptr<QCoreApplication> NewApplication(int& argc, char** argv) override {
    return std::make_unique<TTarveloApplication>(argc, argv);
  }

  int Run(const QString& title) override {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
      throw Exception(QStringLiteral("The interactive run needs a QApplication."));
    QApplication::setApplicationDisplayName(title);
    TMainForm mainForm;
    mainForm.show();
    return QApplication::exec();
  }
};

// The exception report (periphery): the message in a plain error box. Without a
// QApplication (a run with arguments) nothing is shown.
void ShowExceptionReport(const QString& message) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  QMessageBox::critical(QApplication::activeWindow(), QStringLiteral("Tarvelo"), message);
}

}  // namespace

void RegisterUiClasses() {
  TAppParts::SetGuiRunner(std::make_shared<TWidgetsGuiRunner>());
  TExceptionReport::SetHandler(ShowExceptionReport);
}
