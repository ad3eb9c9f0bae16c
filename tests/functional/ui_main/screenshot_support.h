#pragma once
// The fixture of the Screenshots.* tests: pictures of the program's windows for
// review, written when TARVELO_SCREENSHOT_DIR is set (scripts/screenshots
// does that) and skipped otherwise. Fusion style and a fixed font, so the
// pictures do not depend on the desktop.
#include <QApplication>
#include <QDir>
#include <QStyleFactory>
#include <QTest>

#include "ui_test_support.h"

namespace uitest {

class Screenshots : public InteractiveRun {
 protected:
  void SetUp() override {
    folderName = qEnvironmentVariable("TARVELO_SCREENSHOT_DIR");
    if (folderName.isEmpty()) GTEST_SKIP() << "TARVELO_SCREENSHOT_DIR not set";
    QDir().mkpath(folderName);
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QFont font("DejaVu Sans");
    font.setPixelSize(12);
    QApplication::setFont(font);
    InteractiveRun::SetUp();
  }

  void Save(QWidget& widget, const QString& name) {
    widget.show();
    QTest::qWait(50);
    EXPECT_TRUE(widget.grab().save(folderName + "/" + name)) << name.toStdString();
  }

  QString folderName;
};

}  // namespace uitest
