#pragma once
// The workbook presentation a session's destination holds: the export options
// of its workbook destination and, for an export of many tables, the set's
// options that hand it to every item.
#include <functional>

#include "sink/workbook_presentation.h"

class TDestSetOptions;

// Calls change on each presentation the destination holds and stores the
// result; destinations that are no workbook destinations are left alone.
void ChangeSessionPresentation(TDestSetOptions& destSet,
                               const std::function<void(TWorkbookPresentation&)>& change);
