#pragma once
// The benchmark's table: rows of ten columns of mixed data, produced on the
// fly and identically for every writer.
//   0 id            whole number 1 .. rows
//   1 quantity      whole number 0 .. 999
//   2 price         two decimals
//   3 rate          four decimals
//   4 created       date-time text, distinct per row
//   5 customer      text, about 50,000 distinct values
//   6 category      text, 500 distinct values
//   7 reference     unique text
//   8 amount        two decimals
//   9 balance       whole number -1,000,000 .. 1,000,000
#include <cstdint>
#include <string_view>

namespace bench {

constexpr int kColumns = 10;
constexpr int kTextColumns = 4;  // columns 4 to 7

struct Value {
  bool IsText = false;
  double Number = 0;
  std::string_view Text;  // ASCII, valid until the next call for the same column
};

class RowSource {
 public:
  // Fills values[0..kColumns) for row (0-based).
  void Row(int64_t row, Value* values);

 private:
  uint64_t Random(int64_t row, int column) const;
  char FCreated[32];
  char FCustomer[32];
  char FCategory[32];
  char FReference[40];
};

}  // namespace bench
