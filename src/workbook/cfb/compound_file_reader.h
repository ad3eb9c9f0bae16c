#pragma once
// Reads a compound file (versions 3 and 4) held in memory into a tree of
// storages and streams. The input is untrusted: every sector number, chain,
// size and name is checked, sector chains that loop or share sectors are
// refused, and the bytes extracted never exceed the size of the input.
// Failures raise TWorkbookError: "Not a compound file" when the signature is
// missing, otherwise "Invalid compound file: " and the defect found.
#include <cstdint>
#include <span>
#include <string>

#include "workbook/cfb/compound_entry.h"

namespace workbook {

bool IsCompoundFile(std::span<const uint8_t> bytes);

// The root storage with all its storages and streams; the root keeps its CLSID.
TCompoundEntry ReadCompoundFile(std::span<const uint8_t> bytes);

}  // namespace workbook
