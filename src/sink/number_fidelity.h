#pragma once
// How a value of a number column reaches its cell without a digit changing
// unsaid (the workbook sink counts every fate but Number in its data notes).
//
// The text is read as the row source writes numbers: an optional sign, digits
// with the parser's decimal point, an optional exponent; other forms (group
// separators) go through the parser's locale.
//   Number:     the double reads back as the text's digits: up to 15
//               significant digits, the shortest text of a double (what the
//               sources make of floating values), or a whole number the double
//               holds exactly.
//   Rounded:    a whole number a double cannot hold (beyond 2^53), stored as
//               the nearest double; with longNumbersAsText it is KeptAsText.
//   KeptAsText: a number a double cannot carry: more than 15 significant
//               digits that no double reads back as, beyond a double's range,
//               or a whole number of more than 15 digits with longNumbersAsText.
//   NonFinite:  "Infinity", "-Infinity" or "NaN", kept as that text.
//   NotANumber: any other text (an empty one included).
#include <QString>

#include "sink/locale_number_parser.h"

enum class TNumberFate : uint8_t { Number, Rounded, KeptAsText, NonFinite, NotANumber };

// `value` is set for Number and Rounded.
TNumberFate NumberFateOf(const QString& text, const TLocaleNumberParser& parser,
                         bool longNumbersAsText, double& value);
