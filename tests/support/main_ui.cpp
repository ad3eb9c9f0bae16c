/*
 * Test main for tests that need the program's registered classes and its own application object: a
 * private home, the offscreen platform unless one is already set, core and UI registrations, then
 * the runner's application in the Fusion style.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <memory>

#include "app/app_parts.h"
#include "app/core_registration.h"
#include "app/gui_runner.h"
#include "private_home.h"
#include "ui/register_ui_classes.h"

int main(int argc, char** argv) {
  testsupport::UsePrivateHome();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  RegisterCoreClasses();
  RegisterUiClasses();
  // The application stays alive until main returns, so every test runs with it.
  std::unique_ptr<QCoreApplication> app = TAppParts::GuiRunner()->NewApplication(argc, argv);
  QApplication::setStyle(QStringLiteral("Fusion"));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
