/*
 * Builds the SQLite logon dialog's "General" page: a recent-databases combo above a row holding
 * the file path edit and a browse button, and a note. It moves that path between the form and a
 * TSQLiteDBLogonOption. InitForm loads the recent list. CheckInput refuses an empty path or one
 * that is not an existing file. FormToOption stores the path made absolute, with SSH switched off.
 */
#include "ui/logon/sqlite_logon_form.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "base/exception.h"
#include "db/sqlite_db_logon_option.h"
#include "ui/main/user_dialogs.h"

namespace {

// Turns the base option into the SQLite one. Any other real type raises an Exception naming that
// type, so OptionToForm and FormToOption fail with a message instead of writing into the wrong
// settings object.
TSQLiteDBLogonOption& SqliteOption(TDBLogonOption& option) {
  auto* typed = dynamic_cast<TSQLiteDBLogonOption*>(&option);
  if (!typed)
    throw Exception(
        QStringLiteral("Cast Error: TDBLogonOption to TSQLiteDBLogonOption, Real type: ") +
        option.ClassName());
  return *typed;
}

}  // namespace

TSQLiteLogonForm::TSQLiteLogonForm(QWidget* parent)
    : TDBLogonForm(QStringLiteral("Sqlite"), parent) {
  setObjectName(QStringLiteral("SqliteLogonForm"));
  QWidget* page = GeneralPage();
  // The combo is sized from a minimum of 20 characters rather than from its longest entry, so long
  // file paths in the recent list do not widen the dialog.
  cbbRecentDatabases->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  cbbRecentDatabases->setMinimumContentsLength(20);
  edtDatabase = new QLineEdit(page);
  edtDatabase->setObjectName(QStringLiteral("edtDatabase"));
  btnBrowse = new QToolButton(page);
  btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
  btnBrowse->setText(QStringLiteral("..."));
  btnBrowse->setToolTip(QStringLiteral("Choose the database file"));
  auto* fileRow = new QHBoxLayout;
  fileRow->setSpacing(4);
  fileRow->addWidget(edtDatabase, 1);
  fileRow->addWidget(btnBrowse);
  auto* note = new QLabel(
      QStringLiteral("A SQLite database is one file. Choose it here; its tables and views "
                     "appear in the tree after the logon."),
      page);
  note->setWordWrap(true);
  note->setObjectName(QStringLiteral("lblNote"));
  auto* form = new QFormLayout(page);
  form->addRow(QStringLiteral("&Recent Databases"), cbbRecentDatabases);
  form->addRow(QStringLiteral("Database &File"), fileRow);
  // A row added with a layout as its field gets a label with no buddy, so the label's "&F"
  // mnemonic is pointed at the path edit here; without this, Alt+F would focus nothing.
  if (auto* label = qobject_cast<QLabel*>(form->labelForField(fileRow)))
    label->setBuddy(edtDatabase);
  form->addRow(note);
  connect(btnBrowse, &QToolButton::clicked, this, [this] { BrowseClick(); });
  setMinimumWidth(460);
  resize(460, sizeHint().height());
}

QString TSQLiteLogonForm::HelpTopic() const {
  return QStringLiteral("/logon/sqlite_logon.html");
}

void TSQLiteLogonForm::InitForm() {
  LoadRecentList();
}

void TSQLiteLogonForm::BrowseClick() {
  // The file dialog starts at the current path. A cancelled dialog gives an empty name, which
  // leaves the path as it was.
  const QString file =
      UiDialogs::OpenFileName(this, edtDatabase->text(), kFilter, QStringLiteral("db"));
  if (!file.isEmpty()) edtDatabase->setText(file);
}

bool TSQLiteLogonForm::CheckInput() {
  const QString file = edtDatabase->text().trimmed();
  if (file.isEmpty()) {
    InputError(edtDatabase, QStringLiteral("Please choose Database."));
    return false;
  }
  // isFile is false both for a missing path and for a directory, so either one is reported as not
  // existing.
  if (!QFileInfo(file).isFile()) {
    InputError(edtDatabase,
               QStringLiteral("Database file ") + file + QStringLiteral(" does not exist."));
    return false;
  }
  return true;
}

void TSQLiteLogonForm::OptionToForm(TDBLogonOption& option) {
  edtDatabase->setText(SqliteOption(option).FDatabase);
}

void TSQLiteLogonForm::FormToOption(TDBLogonOption& option) {
  TSQLiteDBLogonOption& sqlite = SqliteOption(option);
  // Kept with its full path, so the entry names the file wherever the program starts.
  sqlite.FDatabase = QFileInfo(edtDatabase->text().trimmed()).absoluteFilePath();
  // Always stored as false: a file logon goes through no tunnel.
  sqlite.FUseSSH = false;
}
