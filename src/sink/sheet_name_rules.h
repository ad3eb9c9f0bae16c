#pragma once
// How the workbook sink turns configured names into sheet names.
//
// A workbook refuses sheet names holding ":", "\", "/", "?", "*", "[" or "]",
// and table names such as "sales/2020" are common, so each of those characters
// becomes "_". A name may not begin or end with an apostrophe (spreadsheet
// programs read it as a quoted reference and drop the sheet), so those are
// stripped, and "History" is reserved by Excel, so it gets "_" appended.
// Sheet names are at most 31 characters; the configured base keeps 28 so that
// "_2" ... "_99" fit, and a continuation name cuts the base further when the
// counter needs more digits, so every continuation name stays unique. A base
// that is blank (empty, spaces, apostrophes only) is left empty: the sink names
// the sheet "Sheet" + its position in the workbook.
#include <QString>

// Every forbidden sheet-name character replaced by "_", leading and trailing
// apostrophes removed.
QString CleanSheetName(const QString& name);
// The first `count` characters, never splitting a surrogate pair.
QString LeftCharacters(const QString& text, int count);
// The configured name as a sheet base name: cleaned, cut to 28 characters,
// without an apostrophe at its end, "History" (any letter case) with "_"
// appended; empty when nothing but blanks is left.
QString SheetBaseName(const QString& name);
// base + "_" + counter, the base cut so that the whole fits in 31 characters.
QString ContinuationSheetName(const QString& baseName, int counter);

constexpr int kSheetBaseNameLength = 28;
constexpr int kMaxSheetNameLength = 31;
