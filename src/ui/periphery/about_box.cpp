#include "ui/periphery/about_box.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "ui/periphery/program_info.h"

// Builds the about dialog in code: an icon beside a column with the name, the version and build
// line, and a description, with an OK button below. The width is fixed at 400, and the height is
// fixed to the layout's size hint once every widget is in place.
TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(QStringLiteral("About Tarvelo"));
  auto* icon = new QLabel(this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(48, 48));
  icon->setAlignment(Qt::AlignTop);
  auto* title = new QLabel(QStringLiteral("Tarvelo"), this);
  title->setObjectName(QStringLiteral("lblProductName"));
  QFont big = title->font();
  // Scales the label's current point size by 1.6, so a 9-point default becomes 14.4 points, and
  // makes it bold.
  big.setPointSizeF(big.pointSizeF() * 1.6);
  big.setBold(true);
  title->setFont(big);
  lblVersion = new QLabel(
      QStringLiteral("Version %1 (build %2)").arg(ProgramInfo::Version(), ProgramInfo::BuildText()),
      this);
  lblVersion->setObjectName(QStringLiteral("lblVersion"));
  // The version and build text can be selected with the mouse and copied.
  lblVersion->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* text =
      new QLabel(QStringLiteral("Exports tables, views and query results of SQL Server, SQLite, "
                                "PostgreSQL and MariaDB/MySQL databases and of ODBC data sources "
                                "into Excel workbooks (.xlsx and .xls)."),
                 this);
  text->setWordWrap(true);
  auto* column = new QVBoxLayout;
  column->addWidget(title);
  column->addWidget(lblVersion);
  column->addSpacing(8);
  column->addWidget(text);
  column->addStretch();
  auto* row = new QHBoxLayout;
  row->addWidget(icon);
  row->addSpacing(12);
  row->addLayout(column, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(18, 18, 18, 12);
  layout->addLayout(row);
  layout->addSpacing(10);
  layout->addWidget(buttons);
  // The height is read only after the width is fixed and every widget has been added, so the size
  // hint covers the whole layout; with both sizes fixed, the dialog cannot be resized.
  setFixedWidth(400);
  setFixedHeight(sizeHint().height());
}
