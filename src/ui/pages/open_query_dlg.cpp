/*
 * Builds the query source page and its SQL editor. TSqlEdit is a QScintilla editor with SQL
 * colouring in the system fixed-pitch font. It builds a fresh context menu on every right click,
 * so each action's enabled state matches the selection and read-only state at that moment. The
 * page stacks the labelled editor, a row holding the Show Data button and the shared sample grid,
 * giving stretch 2 to the editor and 3 to the grid.
 */
#include "ui/pages/open_query_dlg.h"

#include <Qsci/qscilexersql.h>

#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/pages/page_rows.h"

TSqlEdit::TSqlEdit(QWidget* parent) : QsciScintilla(parent) {
  QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  // Keeps the widget's own point size; a size of zero or less, as a pixel-sized font reports,
  // falls back to 9 points.
  fixed.setPointSize(font().pointSize() > 0 ? font().pointSize() : 9);
  auto* lexer = new QsciLexerSQL(this);
  // The lexer gets the fixed font both as its default and for its styles, so every coloured style
  // keeps the same pitch.
  lexer->setDefaultFont(fixed);
  lexer->setFont(fixed);
  setLexer(lexer);
  setFont(fixed);
  setUtf8(true);
  setEolMode(QsciScintilla::EolWindows);
  // The first two margins are collapsed to zero width, leaving only the text area.
  setMarginWidth(0, 0);
  setMarginWidth(1, 0);
  setWrapMode(QsciScintilla::WrapNone);
  setTabWidth(2);
  setAutoIndent(true);
}

QMenu* TSqlEdit::NewContextMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  menu->setObjectName(QStringLiteral("pmSql"));
  const auto add = [&](const QString& name, const QString& text, QKeySequence::StandardKey key,
                       auto slot, bool enabled) {
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    action->setShortcut(key);
    action->setEnabled(enabled);
    QObject::connect(action, &QAction::triggered, this, slot);
  };
  // The selection is read once, when the menu is built. Cut needs a selection and a writable
  // editor, Paste needs only a writable editor, and Select All is always enabled.
  const bool selected = hasSelectedText();
  add(QStringLiteral("actCut"), QStringLiteral("Cut"), QKeySequence::Cut, &QsciScintilla::cut,
      selected && !isReadOnly());
  add(QStringLiteral("actCopy"), QStringLiteral("Copy"), QKeySequence::Copy, &QsciScintilla::copy,
      selected);
  add(QStringLiteral("actPaste"), QStringLiteral("Paste"), QKeySequence::Paste,
      &QsciScintilla::paste, !isReadOnly());
  add(
      QStringLiteral("actSelectAll"), QStringLiteral("Select All"), QKeySequence::SelectAll,
      [this] { selectAll(true); }, true);
  return menu;
}

void TSqlEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = NewContextMenu(this);
  // A new menu is made on every right click, so each one deletes itself on close; popup() returns
  // at once instead of blocking.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
  event->accept();
}

TOpenQueryDlg::TOpenQueryDlg(QWidget* parent) : TWizardDlg(parent) {
  setObjectName(QStringLiteral("OpenQueryDlg"));
  QVBoxLayout* work = WorkLayout();

  lblSql = new QLabel(QStringLiteral("&Query"), this);
  lblSql->setObjectName(QStringLiteral("lblSql"));
  work->addWidget(lblSql);
  edtSql = new TSqlEdit(this);
  edtSql->setObjectName(QStringLiteral("edtSql"));
  edtSql->setMinimumHeight(96);
  lblSql->setBuddy(edtSql);
  work->addWidget(edtSql, 2);

  auto* buttons = new QHBoxLayout();
  btnGetFields = new QPushButton(QStringLiteral("Show &Data"), this);
  btnGetFields->setObjectName(QStringLiteral("btnGetFields"));
  // With auto-default off, the button does not become the dialog's default button when it has
  // focus.
  btnGetFields->setAutoDefault(false);
  buttons->addWidget(btnGetFields);
  buttons->addStretch(1);
  work->addLayout(buttons);

  // The sample grid gets stretch 3 against the editor's 2, so it takes three fifths of the spare
  // height.
  grdData = AddSampleGrid(this, work, 3);
}
