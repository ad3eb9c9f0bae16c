/*
 * Builds a five-page wizard on a QStackedWidget and moves through it with Next and Back,
 * collecting one TScheduledTask in FTask. Next checks the page it leaves: leaving "Custom Data"
 * checks the program and the comment, and leaving "Task Name" either copies an existing task of
 * that name (once the user confirms) or starts a new one, then fills it from the first page.
 * Leaving "Trigger Details" stores the panel's trigger. Next, Back, ShowPage and Finish share
 * FTask and FKind, and going back to "Task Name" resets FTask so that it is built again. Finish
 * passes FTask to the scheduler's SaveTask and accepts the dialog only when that succeeds.
 */
#include "ui/tasks/new_task_wizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtMath>

#include "base/exception.h"
#include "batch/batch_options.h"
#include "batch/task_scheduler.h"
#include "ui/main/user_dialogs.h"
#include "ui/tasks/trigger_panels.h"

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

namespace {

// Filter text handed to UiDialogs::OpenFileName by the Browse handler, as description and pattern
// pairs separated by '|'.
const QString kApplicationsFilter =
    QStringLiteral("Applications (*.exe)|*.exe|All Files (*.*)|*.*");
// Initial text of the comments box. LeaveTaskName copies the box as it is, so this text becomes
// the task's comment unless the user replaces it.
const QString kDefaultComment = QStringLiteral("Type your comments here...");
// Page titles indexed by TPage, so the order must match pgCustomData through pgFinish. NewPage
// also derives each page's object name from them: "Trigger Details" gives "tsTriggerDetails".
const char* const kPageNames[] = {"Custom Data", "Task Name", "Trigger Details", "Account Info",
                                  "Finish"};

// Creates a word-wrapped label owned by parent, bold on request. It serves for page titles and for
// explanatory paragraphs.
QLabel* Text(const QString& text, QWidget* parent, bool bold = false) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  if (bold) {
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
  }
  return label;
}

// A page with its title; the layout below the title is returned.
QVBoxLayout* NewPage(QStackedWidget* pages, int index) {
  auto* page = new QWidget(pages);
  // The object name is "ts" plus the title with spaces removed, so every page can be found by
  // name.
  page->setObjectName(QStringLiteral("ts") +
                      QString::fromLatin1(kPageNames[index]).remove(QLatin1Char(' ')));
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(12, 8, 8, 8);
  QLabel* title = Text(QString::fromLatin1(kPageNames[index]), page, true);
  QFont font = title->font();
  // The title is 4 pixels larger than the base font. A font sized in points reports a pixel size
  // of -1, so it falls back to 16 pixels.
  font.setPixelSize(font.pixelSize() > 0 ? font.pixelSize() + 4 : 16);
  title->setFont(font);
  layout->addWidget(title);
  layout->addSpacing(8);
  // Pages are appended in call order. The constructor must call NewPage in TPage order so that
  // each stack index equals its page constant.
  pages->addWidget(page);
  return layout;
}

// True only when both paths resolve to the same existing file after following symlinks.
// canonicalFilePath is empty for a missing file, so two missing paths never match, not even
// identical ones.
bool SameFile(const QString& a, const QString& b) {
  const QString ca = QFileInfo(a).canonicalFilePath();
  return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

}  // namespace

// Tries the passwd entry of the effective user on Unix, then the USER environment variable, then
// USERNAME. The result is empty when none of these is available.
QString CurrentUserName() {
#ifdef Q_OS_UNIX
  if (const passwd* entry = getpwuid(geteuid())) return QString::fromLocal8Bit(entry->pw_name);
#endif
  const QString name = qEnvironmentVariable("USER");
  return name.isEmpty() ? qEnvironmentVariable("USERNAME") : name;
}

// Paints the side picture: a vertical gradient, a calendar sheet with a header band and a 4 by 5
// grid of day cells, and a clock face with twelve ticks and two hands. All sheet and clock sizes
// are fractions of the width, and only the sheet's top uses the height.
QPixmap TaskWizardPicture(const QSize& size) {
  QPixmap picture(size);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient background(0, 0, 0, size.height());
  background.setColorAt(0, QColor(0x1f, 0x4e, 0x8c));
  background.setColorAt(1, QColor(0x6f, 0xa8, 0xdc));
  painter.fillRect(picture.rect(), background);
  // A calendar sheet behind a clock.
  const int w = size.width();
  // For the 164 by 330 picture, the sheet starts at about (29.5, 52.8) and measures about 105 by
  // 98 pixels, because its height is 60% of the width.
  const QRectF sheet(w * 0.18, size.height() * 0.16, w * 0.64, w * 0.6);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 255, 255, 230));
  painter.drawRoundedRect(sheet, 6, 6);
  painter.setBrush(QColor(0xc0, 0x39, 0x2b));
  // The header band covers the top 20% of the sheet, drawn over it with the same corner radius.
  painter.drawRoundedRect(QRectF(sheet.left(), sheet.top(), sheet.width(), sheet.height() * 0.2), 6,
                          6);
  painter.setBrush(QColor(0x9a, 0xb4, 0xd0));
  // Each of the 5 columns takes an equal share of the sheet width minus 8 pixels of margin on each
  // side, less a 4-pixel gap. For width 164 a cell is about 13.8 pixels wide. Rows start 30% down
  // the sheet and are 16% of its height apart.
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 5; ++col)
      painter.drawRect(QRectF(sheet.left() + 8 + col * (sheet.width() - 16) / 5,
                              sheet.top() + sheet.height() * 0.3 + row * sheet.height() * 0.16,
                              (sheet.width() - 16) / 5 - 4, sheet.height() * 0.1));
  // For width 164 the centre is about (101.7, 159.4) with a radius of about 39.4. The clock
  // therefore sits mostly below the sheet, whose bottom edge is near 151.
  const QPointF centre(w * 0.62, sheet.bottom() + w * 0.05);
  const qreal radius = w * 0.24;
  painter.setBrush(Qt::white);
  painter.setPen(QPen(QColor(0x1f, 0x4e, 0x8c), 3));
  painter.drawEllipse(centre, radius, radius);
  // Steps of 30 degrees from twelve o'clock. x uses sin and y uses minus cos because screen y
  // grows downward, and each tick runs from 80% to 92% of the radius.
  for (int i = 0; i < 12; ++i) {
    const qreal angle = i * M_PI / 6;
    painter.drawLine(centre + QPointF(qSin(angle), -qCos(angle)) * radius * 0.8,
                     centre + QPointF(qSin(angle), -qCos(angle)) * radius * 0.92);
  }
  painter.setPen(QPen(QColor(0x22, 0x22, 0x22), 3, Qt::SolidLine, Qt::RoundCap));
  // One hand points straight up at 65% of the radius. The other points slightly below the three
  // o'clock direction at about 46% of it.
  painter.drawLine(centre, centre + QPointF(0, -radius * 0.65));
  painter.drawLine(centre, centre + QPointF(radius * 0.45, radius * 0.1));
  return picture;
}

// Creates the pages in TPage order and connects every control that affects Next to UpdateButtons.
// The first page starts with this program's own executable as the program and the current user as
// the creator.
TNewTaskWizard::TNewTaskWizard(TTaskScheduler& scheduler, QWidget* parent)
    : QDialog(parent), FScheduler(scheduler) {
  setObjectName(QStringLiteral("NewTaskWizard"));
  setWindowTitle(QStringLiteral("Scheduled task wizard"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  imgWizard = new QLabel(this);
  imgWizard->setObjectName(QStringLiteral("imgWizard"));
  // Drawn at about the size it gets, scaled to the height of the pages.
  imgWizard->setPixmap(TaskWizardPicture(QSize(164, 330)));
  imgWizard->setScaledContents(true);
  imgWizard->setFixedWidth(164);
  pgcPages = new QStackedWidget(this);
  pgcPages->setObjectName(QStringLiteral("pgcPages"));

  // Custom Data.
  QVBoxLayout* custom = NewPage(pgcPages, pgCustomData);
  QWidget* page = pgcPages->widget(pgCustomData);
  // Defaults to this program's own path. If the user keeps it, LeaveTaskName appends the task name
  // to the parameters.
  edtApplicationName = new QLineEdit(CurrentExecutablePath(), page);
  edtApplicationName->setObjectName(QStringLiteral("edtApplicationName"));
  btnBrowse = new QPushButton(QStringLiteral("B&rowse..."), page);
  btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
  btnBrowse->setAutoDefault(false);
  auto* application = new QHBoxLayout;
  application->addWidget(edtApplicationName, 1);
  application->addWidget(btnBrowse);
  edtParameters = new QLineEdit(page);
  edtParameters->setObjectName(QStringLiteral("edtParameters"));
  edtWorkDir = new QLineEdit(page);
  edtWorkDir->setObjectName(QStringLiteral("edtWorkDir"));
  edtCreator = new QLineEdit(CurrentUserName(), page);
  edtCreator->setObjectName(QStringLiteral("edtCreator"));
  memComments = new QPlainTextEdit(kDefaultComment, page);
  // This default text is a single line, so it passes the line-break check in LeaveCustomData.
  memComments->setObjectName(QStringLiteral("memComments"));
  // Cron knows no "highest privileges": the box stays hidden, as on systems
  // without that interface, and the comments take its room.
  ckbVistaHighestPrivileges = new QCheckBox(QStringLiteral("Run with highest privileges"), page);
  ckbVistaHighestPrivileges->setObjectName(QStringLiteral("ckbVistaHighestPrivileges"));
  ckbVistaHighestPrivileges->setVisible(false);
  auto* form = new QFormLayout;
  // Label factory that sets the buddy, so the '&' mnemonic in the text focuses the given control.
  auto buddy = [page](const QString& text, QWidget* control) {
    auto* label = new QLabel(text, page);
    label->setBuddy(control);
    return label;
  };
  form->addRow(buddy(QStringLiteral("&Application:"), edtApplicationName), application);
  form->addRow(buddy(QStringLiteral("&Parameters:"), edtParameters), edtParameters);
  form->addRow(buddy(QStringLiteral("&Work Dir:"), edtWorkDir), edtWorkDir);
  form->addRow(buddy(QStringLiteral("&Creator:"), edtCreator), edtCreator);
  form->addRow(buddy(QStringLiteral("C&omments:"), memComments), memComments);
  custom->addLayout(form, 1);
  custom->addWidget(ckbVistaHighestPrivileges);
  // Opens the dialog at the current text and overwrites the field only when a file was chosen. The
  // chosen path is converted to native separators.
  connect(btnBrowse, &QPushButton::clicked, this, [this] {
    const QString file =
        UiDialogs::OpenFileName(this, edtApplicationName->text(), kApplicationsFilter, QString());
    if (!file.isEmpty()) edtApplicationName->setText(QDir::toNativeSeparators(file));
  });

  // Task Name.
  QVBoxLayout* name = NewPage(pgcPages, pgTaskName);
  page = pgcPages->widget(pgTaskName);
  QLabel* nameText = Text(QStringLiteral("&Type a name for this task.  The task name can be the "
                                         "same name as the program name."),
                          page);
  edtTaskName = new QLineEdit(page);
  edtTaskName->setObjectName(QStringLiteral("edtTaskName"));
  nameText->setBuddy(edtTaskName);
  // The selected index becomes a trigger kind through pnlTriggers->KindAt in ChosenKind, not
  // through the combo text.
  ComboBox1 = new QComboBox(page);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->addItems(TriggerKindNames());
  ComboBox1->setCurrentIndex(0);
  name->addWidget(nameText);
  name->addWidget(edtTaskName);
  name->addSpacing(12);
  name->addWidget(Text(QStringLiteral("Perform this task:"), page));
  name->addWidget(ComboBox1);
  name->addSpacing(12);
  name->addWidget(Text(QStringLiteral("Cron starts tasks at a time or when the computer starts; "
                                      "log-on, idle, session and lock events are not offered."),
                       page));
  name->addStretch(1);
  // Next on this page depends on both the name and the kind, so a change to either runs
  // UpdateButtons again.
  connect(edtTaskName, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
  connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { UpdateButtons(); });

  // Trigger Details.
  QVBoxLayout* details = NewPage(pgcPages, pgTriggerDetails);
  pnlTriggers = new TTriggerPanels(pgcPages->widget(pgTriggerDetails));
  details->addWidget(pnlTriggers, 1);
  // Changed from the panel lets UpdateButtons ask CanLeave again while the details page is shown.
  connect(pnlTriggers, &TTriggerPanels::Changed, this, [this] { UpdateButtons(); });

  // Account Info.
  QVBoxLayout* account = NewPage(pgcPages, pgAccountInfo);
  page = pgcPages->widget(pgAccountInfo);
  account->addWidget(Text(QStringLiteral("Cron runs the task as the user whose crontab holds it: "
                                         "the current user, with that user's rights.  No "
                                         "password is needed."),
                          page));
  // Read-only, so Next on "Account Info" is disabled only when CurrentUserName returned a blank
  // name.
  edtAccount = new QLineEdit(CurrentUserName(), page);
  edtAccount->setObjectName(QStringLiteral("edtAccount"));
  edtAccount->setReadOnly(true);
  auto* accountForm = new QFormLayout;
  accountForm->addRow(buddy(QStringLiteral("The user n&ame:"), edtAccount), edtAccount);
  account->addSpacing(8);
  account->addLayout(accountForm);
  account->addStretch(1);
  connect(edtAccount, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });

  // Finish.
  QVBoxLayout* finish = NewPage(pgcPages, pgFinish);
  page = pgcPages->widget(pgFinish);
  lblTaskName = Text(QString(), page, true);
  lblTaskName->setObjectName(QStringLiteral("lblTaskName"));
  lblTrigger = Text(QString(), page, true);
  lblTrigger->setObjectName(QStringLiteral("lblTrigger"));
  btnAdvanced = new QPushButton(QStringLiteral("&Advanced..."), page);
  btnAdvanced->setObjectName(QStringLiteral("btnAdvanced"));
  btnAdvanced->setVisible(false);  // the properties dialog edits everything later
  finish->addWidget(
      Text(QStringLiteral("You have successfully scheduled the following task:"), page));
  finish->addWidget(lblTaskName);
  finish->addSpacing(12);
  finish->addWidget(Text(QStringLiteral("Cron will perform this task:"), page));
  finish->addWidget(lblTrigger);
  finish->addStretch(1);
  finish->addWidget(btnAdvanced, 0, Qt::AlignLeft);
  finish->addWidget(Text(QStringLiteral("Click Finish to add this task to your schedule."), page));

  btnBack = new QPushButton(QStringLiteral("< &Back"), this);
  btnBack->setObjectName(QStringLiteral("btnBack"));
  btnBack->setAutoDefault(false);
  btnNext = new QPushButton(QStringLiteral("&Next >"), this);
  btnNext->setObjectName(QStringLiteral("btnNext"));
  // Next is the default button, so Enter advances the wizard. Back, Browse and Cancel turn off
  // auto-default so they never take over Enter.
  btnNext->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnCancel->setAutoDefault(false);
  connect(btnBack, &QPushButton::clicked, this, [this] { Back(); });
  connect(btnNext, &QPushButton::clicked, this, [this] { Next(); });
  // Cancel rejects without saving. RunNewTaskWizard then refreshes the scheduler.
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 0, 0);
  body->addWidget(imgWizard);
  body->addWidget(pgcPages, 1);
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(8, 0, 8, 8);
  buttons->addStretch(1);
  buttons->addWidget(btnBack);
  buttons->addWidget(btnNext);
  buttons->addSpacing(8);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(body, 1);
  layout->addWidget(line);
  layout->addLayout(buttons);
  // Fixed size to fit the 164-pixel picture and the pages. ShowPage runs last so Back and Next get
  // their states for the first page.
  setFixedSize(560, 376);
  ShowPage(pgCustomData);
}

// Replaces the default program. RunNewTaskWizard calls this before exec when a file is preset.
void TNewTaskWizard::SetApplicationName(const QString& file) {
  edtApplicationName->setText(file);
}

int TNewTaskWizard::CurrentPage() const {
  return pgcPages->currentIndex();
}

// Switches the stack and labels Next as Finish on the last page. The summary labels are refilled
// from FTask each time Finish is reached, so an edited trigger shows up, and the button states are
// then set for the new page.
void TNewTaskWizard::ShowPage(int page) {
  pgcPages->setCurrentIndex(page);
  btnNext->setText(page == pgFinish ? QStringLiteral("&Finish") : QStringLiteral("&Next >"));
  if (page == pgFinish && FTask) {
    lblTaskName->setText(FTask->Name);
    lblTrigger->setText(FTask->Trigger.Description());
  }
  UpdateButtons();
}

// Decides Next from the current page alone. "Task Name" needs a kind and a non-blank name,
// "Trigger Details" asks the panel's CanLeave, and "Account Info" needs a non-blank user; every
// other page allows Next. Back is disabled only on the first page.
void TNewTaskWizard::UpdateButtons() {
  const int page = CurrentPage();
  bool next = true;
  if (page == pgTaskName)
    next = ComboBox1->currentIndex() >= 0 && !edtTaskName->text().trimmed().isEmpty();
  else if (page == pgTriggerDetails)
    next = pnlTriggers->CanLeave();
  else if (page == pgAccountInfo)
    next = !edtAccount->text().trimmed().isEmpty();
  btnNext->setEnabled(next);
  btnBack->setEnabled(page != pgCustomData);
}

// Passes the combo index to the panels, including -1 when nothing is selected.
TTriggerKind TNewTaskWizard::ChosenKind() const {
  return pnlTriggers->KindAt(ComboBox1->currentIndex());
}

// Reports only the first failing field, with a message, and moves focus to it. A blank program is
// therefore reported before a multi-line comment.
bool TNewTaskWizard::LeaveCustomData() {
  // Every text reaches one line of the crontab.
  QWidget* control = nullptr;
  QString message;
  if (edtApplicationName->text().trimmed().isEmpty()) {
    control = edtApplicationName;
    message = QStringLiteral("Please enter the program to run.");
  } else if (memComments->toPlainText().contains(QLatin1Char('\n'))) {
    control = memComments;
    message = QStringLiteral("The comment can not contain a line break.");
  } else {
    return true;
  }
  UiDialogs::ShowMessage(this, message);
  control->setFocus();
  return false;
}

// Builds FTask only when none exists. A matching existing task is copied and re-enabled once the
// user agrees to replace it; otherwise a new task gets the name. Every call then overwrites the
// program fields and resets the trigger to the chosen kind.
bool TNewTaskWizard::LeaveTaskName() {
  const QString name = edtTaskName->text().trimmed();
  FKind = ChosenKind();
  if (!FTask) {
    FScheduler.Refresh();  // a task made meanwhile elsewhere counts too
    if (const TScheduledTask* existing = FScheduler.FindTask(name)) {
      // Answering No returns false with FTask still empty, and Next puts the focus back on the
      // name field.
      if (!UiDialogs::ConfirmYesNo(
              this, QStringLiteral("A task with the name %1 already exists.  Do you want to "
                                   "replace it?")
                        .arg(name)))
        return false;
      // The copy keeps the existing task's name as the scheduler stores it, together with its
      // other fields until the lines below overwrite them.
      FTask = *existing;
      FTask->Enabled = true;
    } else {
      FTask = TScheduledTask();
      FTask->Name = name;
    }
  }
  FTask->ApplicationName = edtApplicationName->text().trimmed();
  FTask->Parameters = edtParameters->text();
  // When the program is this application's own executable (the same canonical file),
  // AppendParameter adds the task name to the parameters. Any other program keeps the parameters
  // unchanged.
  if (SameFile(FTask->ApplicationName, CurrentExecutablePath()))
    FTask->Parameters = AppendParameter(FTask->Parameters, FTask->Name);
  FTask->WorkingDirectory = edtWorkDir->text().trimmed();
  FTask->Comment = memComments->toPlainText();
  FTask->Creator = edtCreator->text().trimmed();
  // The trigger is rebuilt from scratch, so a replaced task's old schedule is dropped. The start
  // is today at the current time without seconds: 14:05:37 becomes 14:05.
  FTask->Trigger = TTaskTrigger();
  FTask->Trigger.Kind = FKind;
  FTask->Trigger.StartDate = QDate::currentDate();
  FTask->Trigger.StartTime = QTime(QTime::currentTime().hour(), QTime::currentTime().minute());
  return true;
}

// Moves forward one page after checking the page being left. From "Task Name", the system-start
// kind goes straight to "Account Info" because it has no details page. Any other kind first
// switches the panel to that kind. A failed check keeps the current page.
void TNewTaskWizard::Next() {
  switch (CurrentPage()) {
    case pgCustomData:
      if (LeaveCustomData()) ShowPage(pgTaskName);
      break;
    case pgTaskName:
      if (!LeaveTaskName()) {
        edtTaskName->setFocus();
        return;
      }
      if (FKind == TTriggerKind::AtSystemStart) {
        ShowPage(pgAccountInfo);
      } else {
        pnlTriggers->ShowKind(FKind);
        ShowPage(pgTriggerDetails);
      }
      break;
    case pgTriggerDetails:
      // Replaces the trigger built in LeaveTaskName with the panel's trigger, including its start
      // date and time.
      FTask->Trigger = pnlTriggers->Trigger(FKind);
      // FKind is taken from the stored trigger, so Back's routing agrees with what FTask holds.
      FKind = FTask->Trigger.Kind;
      ShowPage(pgAccountInfo);
      break;
    case pgAccountInfo:
      ShowPage(pgFinish);
      break;
    case pgFinish:
      Finish();
      break;
  }
}

// Follows Next's routing in reverse. Returning to "Task Name" resets FTask, so the next Next
// checks for an existing name again and rebuilds the task from the first page. "Account Info"
// returns to "Trigger Details" only for kinds that used it, and the first page falls into the
// default branch.
void TNewTaskWizard::Back() {
  switch (CurrentPage()) {
    case pgTaskName:
      ShowPage(pgCustomData);
      break;
    case pgTriggerDetails:
      FTask.reset();
      ShowPage(pgTaskName);
      break;
    case pgAccountInfo:
      if (FKind == TTriggerKind::AtSystemStart) {
        FTask.reset();
        ShowPage(pgTaskName);
      } else {
        ShowPage(pgTriggerDetails);
      }
      break;
    case pgFinish:
      ShowPage(pgAccountInfo);
      break;
    default:
      break;
  }
}

// Without a task it returns and the dialog stays open. If SaveTask throws an Exception, its
// message is shown and the wizard stays on the last page, so the user can go back or cancel.
void TNewTaskWizard::Finish() {
  if (!FTask) return;
  try {
    FScheduler.SaveTask(*FTask);
  } catch (const Exception& error) {
    UiDialogs::ShowError(this, error.Message());
    return;
  }
  accept();
}

// Runs the wizard modally. After a cancel the scheduler is refreshed here; after acceptance it
// returns true and leaves refreshing to the caller.
bool RunNewTaskWizard(TTaskScheduler& scheduler, const QString& presetFile, QWidget* parent) {
  TNewTaskWizard wizard(scheduler, parent);
  if (!presetFile.isEmpty()) wizard.SetApplicationName(presetFile);
  const bool added = wizard.exec() == QDialog::Accepted;
  if (!added) scheduler.Refresh();
  return added;
}
