#pragma once
// Opaque holder of the xls record state a workbook carries while its version is
// xvExcel97. The workbook owns it; only the xls reader and writer know the
// concrete type and downcast to it.
namespace workbook {

class TBiffState {
 public:
  virtual ~TBiffState() = default;
};

// The same for one worksheet: the records of a sheet read from an xls file,
// kept for writing it back. The worksheet owns it.
class TBiffSheetState {
 public:
  virtual ~TBiffSheetState() = default;
};

}  // namespace workbook
