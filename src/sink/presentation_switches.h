#pragma once
// TPresentationSwitches: the six presentation switches as an option model
// holds them — the workbook destination's export options, and the workbook set
// options that hand them to every item. Each is a session key that is off when
// missing and written ("-1") only while on, so a session that never had them
// saves as it always did.
#include "base/ini_fields.h"
#include "sink/workbook_presentation.h"

class TPresentationSwitches {
 public:
  TWorkbookPresentation GetPresentation() const {
    return {FTypedCells, FHeaderStyle,  FFreezeHeader,
            FAutoFilter, FColumnWidths, FLongNumbersAsText};
  }
  void SetPresentation(const TWorkbookPresentation& presentation) {
    FTypedCells = presentation.TypedCells;
    FHeaderStyle = presentation.HeaderStyle;
    FFreezeHeader = presentation.FreezeHeader;
    FAutoFilter = presentation.AutoFilter;
    FColumnWidths = presentation.ColumnWidths;
    FLongNumbersAsText = presentation.LongNumbersAsText;
  }

 protected:
  // Adds the six keys to the field table of T, a model deriving from this class.
  template <class T>
  static TIniFieldsOf<T>& AddPresentationFields(TIniFieldsOf<T>& fields) {
    using S = TPresentationSwitches;
    using namespace presentation_keys;
    return fields.OptionalFlag(kTypedCells, &S::FTypedCells)
        .OptionalFlag(kHeaderStyle, &S::FHeaderStyle)
        .OptionalFlag(kFreezeHeader, &S::FFreezeHeader)
        .OptionalFlag(kAutoFilter, &S::FAutoFilter)
        .OptionalFlag(kColumnWidths, &S::FColumnWidths)
        .OptionalFlag(kLongNumbersAsText, &S::FLongNumbersAsText);
  }

 private:
  bool FTypedCells = false;
  bool FHeaderStyle = false;
  bool FFreezeHeader = false;
  bool FAutoFilter = false;
  bool FColumnWidths = false;
  bool FLongNumbersAsText = false;
};
