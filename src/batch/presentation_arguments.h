#pragma once
// The command-line switches of the workbook presentation: typed_cells,
// header_style, freeze_header, auto_filter, column_widths and
// long_numbers_as_text, each "1" (on) or "0" (off). A given switch overrides
// what the session file (or a one-line export) says, for every workbook
// destination of the session; one not given leaves it as it is.
#include <QString>
#include <QStringList>

#include "sink/workbook_presentation.h"

class TConvertSession;

const QStringList& PresentationArgumentNames();
// "<name> must be 0 or 1: <value>" for the first switch with another value;
// empty when all given ones are 0 or 1.
QString PresentationArgumentProblem(const QStringList& params);
// The given switches put over presentation.
TWorkbookPresentation WithPresentationArguments(const QStringList& params,
                                                TWorkbookPresentation presentation);
// Puts the given switches over the session's workbook destination (its export
// options, and a set destination's options, which hand them to each item).
// Nothing when none is given.
void ApplyPresentationArguments(const QStringList& params, TConvertSession& session);
