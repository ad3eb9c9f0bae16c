/*
 * Builds the "Check Update" dialog in its constructor. It runs the version check first, then shows
 * a fixed message with the program's version, a checkbox tied to the "NotNotifyUpdate" setting,
 * and an OK button. The setting is read once while the dialog is built and written on every click
 * of the checkbox, so closing the dialog needs no save step.
 */
#include "ui/periphery/update_check_dlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include "app/app_settings.h"
#include "app/update_check.h"
#include "ui/periphery/program_info.h"

TUpdateCheckDlg::TUpdateCheckDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("UpdateCheckDlg"));
  setWindowTitle(QStringLiteral("Check Update"));
  // The check runs before any widget exists, and its result is not read here. The label below
  // shows the same text whatever the check did.
  TUpdateCheck::Run();
  lblResult = new QLabel(QStringLiteral("No newer version of Tarvelo is known. You are using "
                                        "version %1.")
                             .arg(ProgramInfo::Version()),
                         this);
  lblResult->setObjectName(QStringLiteral("lblResult"));
  lblResult->setWordWrap(true);
  chkNotRemind = new QCheckBox(QStringLiteral("&Do not remind me again"), this);
  chkNotRemind->setObjectName(QStringLiteral("chkNotRemind"));
  QSettings settings(TAppSettings::kOrganization, TAppSettings::kApplication);
  // The setting is stored as text and turned into a bool through TAppSettings::ReadBoolText.
  chkNotRemind->setChecked(
      TAppSettings::ReadBoolText(settings.value(QStringLiteral("NotNotifyUpdate")).toString()));
  // clicked fires only on user action and not on the setChecked above, so loading the value never
  // writes it back.
  connect(chkNotRemind, &QCheckBox::clicked, this, [](bool checked) {
    QSettings store(TAppSettings::kOrganization, TAppSettings::kApplication);
    store.setValue(QStringLiteral("NotNotifyUpdate"), TAppSettings::BoolText(checked));
  });
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblResult);
  layout->addSpacing(8);
  layout->addWidget(chkNotRemind);
  layout->addWidget(buttons);
  // The width is fixed first, and then the height is fixed to the layout's size hint.
  setFixedWidth(380);
  setFixedHeight(sizeHint().height());
}
