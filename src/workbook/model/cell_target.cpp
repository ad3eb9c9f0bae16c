/*
 * Encodes numbers so that the stored cell reads back as the identical double.
 */
#include "workbook/model/cell_target.h"

#include <cstring>

namespace workbook {

TEncodedCell EncodeExactNumber(double value, int format) {
  TEncodedCell cell = EncodeNumber(value, format);
  TRowReader reader(cell.Bytes, cell.Bytes + cell.Size);
  TCell decoded;
  // Keeps the usual encoding only when decoding it returns the same value.
  if (reader.Next(decoded) && decoded.Number() == value) return cell;
  // The store's cell layout (xls_cell_mmu.h): kind byte, optional 16-bit format, value.
  cell.Bytes[0] = uint8_t(xcDouble | (format >= 0 ? 0x40 : 0));
  // The value starts at byte 1, or at byte 3 after the format, making 9 or 11 bytes.
  size_t at = 1;
  if (format >= 0) {
    const uint16_t f = uint16_t(format);
    std::memcpy(cell.Bytes + 1, &f, 2);
    at = 3;
  }
  std::memcpy(cell.Bytes + at, &value, 8);
  cell.Size = uint8_t(at + 8);
  return cell;
}

}  // namespace workbook
