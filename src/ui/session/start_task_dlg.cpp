/*
 * Builds the start dialog from the ExportKinds() list, one row per kind in each of two groups. A
 * row under "new" has a picture, a link and a note; a row under "open" has a picture, a link, a
 * recent-count line and a "..." button with a menu of recent files. Every click stores a deferred
 * action in FChosen and accepts. Execute runs that action only after exec() has returned, so the
 * TActions callbacks always run with the dialog closed. The loop index ties each kind to its
 * picture, note, widgets and recent list.
 */
#include "ui/session/start_task_dlg.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "app/app_settings.h"
#include "engine/session/recent_file_list.h"
#include "ui/main/export_kinds.h"

namespace {

// The table is indexed by the kind's position in ExportKinds() and holds four pictures.
QStyle::StandardPixmap NewPicture(int kind) {
  static const QStyle::StandardPixmap pictures[] = {
      QStyle::SP_FileDialogDetailedView, QStyle::SP_FileDialogContentsView, QStyle::SP_DirIcon,
      QStyle::SP_FileDialogListView};
  return pictures[kind];
}

QLabel* Picture(QWidget* parent, QStyle::StandardPixmap pixmap) {
  auto* label = new QLabel(parent);
  // The icon is drawn at 32x32 inside a 36x36 label.
  label->setPixmap(parent->style()->standardIcon(pixmap).pixmap(32, 32));
  label->setFixedSize(36, 36);
  label->setCursor(Qt::PointingHandCursor);
  return label;
}

QLabel* Link(QWidget* parent, const QString& caption) {
  // The caption is HTML-escaped so that characters such as "&" or "<" show as text inside the
  // rich-text link. The "#" target is never followed; only linkActivated is used.
  auto* label = new QLabel(
      QStringLiteral("<a href=\"#\">") + caption.toHtmlEscaped() + QStringLiteral("</a>"), parent);
  label->setTextFormat(Qt::RichText);
  label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  label->setCursor(Qt::PointingHandCursor);
  return label;
}

// A picture label that acts on a click.
class TClickFilter : public QObject {
 public:
  TClickFilter(QObject* parent, std::function<void()> click)
      : QObject(parent), FClick(std::move(click)) {}
  // A mouse release on the watched label runs the callback and is consumed; all other events pass
  // on. The filter is a child of the label, so it is deleted with it.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease) {
      FClick();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> FClick;
};

// Notes are indexed like the kinds: kNotes[i] describes kinds[i].
const QString kNotes[] = {
    QStringLiteral("One table or view into one sheet."),
    QStringLiteral("The rows of a SQL query into one sheet."),
    QStringLiteral("Many tables, each into its own sheet or file."),
    QStringLiteral("Tables of one structure, one after the other, into one sheet."),
};

QLabel* Heading(QWidget* parent, const QString& text) {
  auto* label = new QLabel(text, parent);
  QFont bold = label->font();
  bold.setBold(true);
  // Bold and 15% larger, e.g. 9 pt becomes 10.35 pt.
  bold.setPointSizeF(bold.pointSizeF() * 1.15);
  label->setFont(bold);
  return label;
}

}  // namespace

TStartTaskDlg::TStartTaskDlg(TActions actions, QWidget* parent)
    : QDialog(parent), FActions(std::move(actions)) {
  setObjectName(QStringLiteral("StartTaskDlg"));
  setWindowTitle(QStringLiteral("Start a task - Tarvelo"));
  // Row i of both grids, the picture NewPicture(i), the note kNotes[i] and the recent list all
  // belong to kinds[i].
  const QList<TExportKind>& kinds = ExportKinds();

  auto* newGroup = new QGroupBox(this);
  newGroup->setObjectName(QStringLiteral("grpNewTask"));
  auto* newLayout = new QVBoxLayout(newGroup);
  newLayout->addWidget(Heading(newGroup, QStringLiteral("New Export Task")));
  auto* newGrid = new QGridLayout;
  newGrid->setHorizontalSpacing(10);
  // Column 1 takes the spare width, so links and notes stretch while the pictures keep their size.
  newGrid->setColumnStretch(1, 1);
  auto* openGroup = new QGroupBox(this);
  openGroup->setObjectName(QStringLiteral("grpOpenSession"));
  auto* openLayout = new QVBoxLayout(openGroup);
  openLayout->addWidget(Heading(openGroup, QStringLiteral("Open Saved Session")));
  auto* openGrid = new QGridLayout;
  openGrid->setHorizontalSpacing(10);
  openGrid->setColumnStretch(1, 1);

  for (int i = 0; i < kinds.size(); ++i) {
    const TExportKind& kind = kinds[i];
    QLabel* picture = Picture(newGroup, NewPicture(i));
    // The picture and the link both call NewExportClick with the same index. i is captured by
    // value, so each row keeps its own kind.
    picture->installEventFilter(new TClickFilter(picture, [this, i] { NewExportClick(i); }));
    QLabel* link = Link(newGroup, kind.StartCaption);
    // Object names are built from the convert type, so each kind's widgets can be found by name.
    link->setObjectName(QStringLiteral("lblNew") + kind.ConvertType);
    connect(link, &QLabel::linkActivated, this, [this, i] { NewExportClick(i); });
    auto* linkColumn = new QVBoxLayout;
    linkColumn->setSpacing(0);
    linkColumn->addWidget(link);
    auto* note = new QLabel(kNotes[i], newGroup);
    note->setWordWrap(true);
    // A disabled label is drawn greyed, which sets the note apart from the link above it.
    note->setEnabled(false);
    linkColumn->addWidget(note);
    newGrid->addWidget(picture, i, 0, Qt::AlignTop);
    newGrid->addLayout(linkColumn, i, 1);
    lblNewExport << link;

    QLabel* openPicture = Picture(openGroup, QStyle::SP_DialogOpenButton);
    openPicture->installEventFilter(
        new TClickFilter(openPicture, [this, i] { OpenSessionClick(i); }));
    QLabel* openLink = Link(openGroup, kind.StartCaption);
    openLink->setObjectName(QStringLiteral("lblOpen") + kind.ConvertType);
    connect(openLink, &QLabel::linkActivated, this, [this, i] { OpenSessionClick(i); });
    auto* button = new QToolButton(openGroup);
    button->setObjectName(QStringLiteral("btnRecent") + kind.ConvertType);
    button->setText(QStringLiteral("..."));
    button->setToolTip(QStringLiteral("Recent sessions"));
    // MenuButtonPopup splits the button: its main part opens the file dialog through
    // OpenSessionClick, and its arrow shows the recent menu.
    button->setPopupMode(QToolButton::MenuButtonPopup);
    auto* menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("pmRecent") + kind.ConvertType);
    // The recent list is read once, when the dialog is built. Later changes appear only in a newly
    // built dialog.
    const QStringList recent = TRecentFileList(kind.RecentListName).Items();
    for (const QString& file : recent) {
      QAction* item = menu->addAction(file);
      // The file name is captured by value along with the index, so each menu item opens its own
      // file.
      connect(item, &QAction::triggered, this, [this, i, file] { RecentSessionClick(i, file); });
    }
    if (recent.isEmpty())
      menu->addAction(QStringLiteral("(no recent sessions)"))->setEnabled(false);
    button->setMenu(menu);
    connect(button, &QToolButton::clicked, this, [this, i] { OpenSessionClick(i); });
    auto* openColumn = new QVBoxLayout;
    openColumn->setSpacing(0);
    openColumn->addWidget(openLink);
    // For example, no files give "No recent sessions.", one gives "1 recent session." and three
    // give "3 recent sessions.".
    auto* count =
        new QLabel(recent.isEmpty()     ? QStringLiteral("No recent sessions.")
                   : recent.size() == 1 ? QStringLiteral("1 recent session.")
                                        : QStringLiteral("%1 recent sessions.").arg(recent.size()),
                   openGroup);
    count->setEnabled(false);
    openColumn->addWidget(count);
    openGrid->addWidget(openPicture, i, 0, Qt::AlignTop);
    openGrid->addLayout(openColumn, i, 1);
    openGrid->addWidget(button, i, 2, Qt::AlignTop);
    lblOpenSession << openLink;
    btnRecent << button;
    pmRecent << menu;
  }
  newGrid->setVerticalSpacing(12);
  openGrid->setVerticalSpacing(12);
  newLayout->addLayout(newGrid);
  newLayout->addStretch(1);
  openLayout->addLayout(openGrid);
  auto* hint = new QLabel(QStringLiteral("Click a kind to choose a session file, or the arrow "
                                         "beside \"...\" for the sessions used last."),
                          openGroup);
  hint->setWordWrap(true);
  hint->setEnabled(false);
  openLayout->addSpacing(12);
  openLayout->addWidget(hint);
  openLayout->addStretch(1);

  chkNotShow = new QCheckBox(QStringLiteral("&Do not show on start"), this);
  chkNotShow->setObjectName(QStringLiteral("chkNotShow"));
  // The box is set from the stored value before toggled is connected, so loading the value does
  // not store it again.
  chkNotShow->setChecked(TAppSettings::NotShowLaunch());
  connect(chkNotShow, &QCheckBox::toggled, this,
          [](bool checked) { TAppSettings::SetNotShowLaunch(checked); });
  btnClose = new QPushButton(QStringLiteral("&Close"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  btnClose->setDefault(true);
  // Close rejects without setting FChosen, so Execute then runs nothing.
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

  auto* groups = new QHBoxLayout;
  groups->addWidget(newGroup, 1);
  groups->addWidget(openGroup, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(chkNotShow);
  bottom->addStretch(1);
  bottom->addWidget(btnClose);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 12);
  layout->addLayout(groups, 1);
  layout->addSpacing(6);
  layout->addLayout(bottom);
  setFixedSize(634, 452);
}

void TStartTaskDlg::NewExportClick(int kind) {
  const QString type = ExportKinds().at(kind).ConvertType;
  // The choice is stored, not run. The type is captured by value, and an empty callback in
  // FActions is skipped when the choice runs.
  FChosen = [this, type] {
    if (FActions.NewExport) FActions.NewExport(type);
  };
  // accept() ends exec() in Execute, which then runs FChosen.
  accept();
}

void TStartTaskDlg::OpenSessionClick(int kind) {
  const QString type = ExportKinds().at(kind).ConvertType;
  FChosen = [this, type] {
    if (FActions.OpenSession) FActions.OpenSession(type);
  };
  accept();
}

void TStartTaskDlg::RecentSessionClick(int kind, const QString& fileName) {
  const QString type = ExportKinds().at(kind).ConvertType;
  FChosen = [this, type, fileName] {
    if (FActions.OpenSessionFile) FActions.OpenSessionFile(type, fileName);
  };
  accept();
}

void TStartTaskDlg::Execute() {
  // Cleared first, so a choice from an earlier Execute on the same dialog cannot run again.
  FChosen = nullptr;
  exec();
  // std::exchange empties FChosen before the call, so a callback that re-enters Execute starts
  // with no choice left over.
  if (std::function<void()> chosen = std::exchange(FChosen, nullptr)) chosen();
}
