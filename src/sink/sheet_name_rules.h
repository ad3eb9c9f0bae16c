#pragma once
// How the workbook sink turns configured names into sheet names.
//
// A workbook refuses sheet names holding ":", "\", "/", "?", "*", "[" or "]",
// and table names such as "sales/2020" are common, so each of those characters
// becomes "_". Sheet names are at most 31 characters; the configured base keeps
// 28 so that "_2" ... "_99" fit, and a continuation name cuts the base further
// when the counter needs more digits, so every continuation name stays unique.
#include <QString>

// Every forbidden sheet-name character replaced by "_".
QString CleanSheetName(const QString& name);
// The first `count` characters, never splitting a surrogate pair.
QString LeftCharacters(const QString& text, int count);
// base + "_" + counter, the base cut so that the whole fits in 31 characters.
QString ContinuationSheetName(const QString& baseName, int counter);

constexpr int kSheetBaseNameLength = 28;
constexpr int kMaxSheetNameLength = 31;
