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

// The xlsx package a workbook was read from, kept so that writing the workbook
// back copies every part it did not change. The workbook owns it; only the
// xlsx reader and writer know the concrete type.
class TPackageState {
 public:
  virtual ~TPackageState() = default;
};

// The same for one worksheet: which part of that package the sheet was read
// from. The worksheet owns it; a sheet the program creates has none.
class TPackageSheetState {
 public:
  virtual ~TPackageSheetState() = default;
};

}  // namespace workbook
