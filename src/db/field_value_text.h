#pragma once
// The text of one field value, as the database row source hands it to the sink:
// NULL gives the empty text; bytes give two upper-case hexadecimal digits per
// byte, without prefix or separator; numbers keep the driver's digits with the
// user's decimal separator and no group separator (an infinite or NaN floating
// value gives "Infinity", "-Infinity" or "NaN"); booleans give "True" or
// "False"; dates give "yyyy-MM-dd", times "HH:mm:ss", date-times
// "yyyy-MM-dd HH:mm:ss", the latter two followed by ".zzz" when the value has
// a fraction (texts a provider made with the whole stored fraction pass as they
// are); GUIDs give the braced upper-case form. Everything else is the value's
// own text.
//
// The result is written into `out`, whose buffer is reused when it is not
// shared, so a row loop does not allocate for every number, date or byte value.
#include <QString>
#include <QVariant>

#include "engine/io/field_type.h"

void FieldValueText(const QVariant& value, TFieldType type, QString& out);

// "Infinity", "-Infinity" or "NaN" for a value that is not finite.
QString NonFiniteText(double value);

// Exposed for the tests: the decimal separator used for number texts.
QChar NumberDecimalSeparator();
