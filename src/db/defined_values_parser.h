#pragma once
// TDefinedValuesParser: user-defined values in SQL text. A line holding the
// word "DEFINE" (in capitals, anywhere in the line, so also inside a "--"
// comment) defines names from there to the line's end: "DEFINE a=1 title=\"two
// words\"" gives a=1 and title=two words. "&&" + name elsewhere in the text is
// then replaced by the value (names compare without regard to case; undefined
// references stay as they are).
//
// The parser works on a text it does not own (the SQL window's script text)
// and changes it in place. AskValue asks the user for a placeholder's value
// through the handler the window installs; without one, or when the user
// cancels, the value is empty.
#include <QString>
#include <QStringList>
#include <functional>

class TDefinedValuesParser {
 public:
  using TAskHandler = std::function<bool(const QString& prompt, QString& value)>;

  explicit TDefinedValuesParser(QString* lines) : FLines(lines) {}

  // FValues := the entries of every DEFINE line of the text, in order.
  void CollectDefines();
  // Replaces the "&&" references of defined names in the text.
  void ReplaceDefinedValues();
  // "Enter value for \"name\"" answered through the handler; empty when cancelled.
  QString AskValue(const QString& name) const;

  const QStringList& Values() const { return FValues; }
  void SetAskHandler(TAskHandler handler) { FAskHandler = std::move(handler); }

  // The tokens of a DEFINE text: separated by characters 1 to 32, double quotes
  // enclose blanks and are dropped.
  static QStringList Tokens(const QString& text);

 private:
  QString* FLines;
  QStringList FValues;
  TAskHandler FAskHandler;
};
