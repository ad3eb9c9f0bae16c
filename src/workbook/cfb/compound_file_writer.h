#pragma once
// Writes a tree of storages and streams as a compound file of version 3
// (512-byte sectors, 64-byte mini sectors, mini-stream cutoff 4096). The root
// of the tree becomes the root entry; its name is ignored. Streams shorter than
// the cutoff go into the mini stream. Sibling entries form a balanced
// red-black tree ordered as the format requires.
// A produced stream (TCompoundEntry::Produce) is asked for its bytes while
// the file is written (a short one, for the mini stream, before), so that it
// never has to be held whole.
// Fails with TWorkbookError for names longer than 31 characters, duplicate
// names within a storage, streams too large for the format, or a produced
// stream that gives another number of bytes than its size.
#include <cstdint>
#include <string>
#include <vector>

#include "workbook/cfb/compound_entry.h"

namespace workbook {

std::vector<uint8_t> BuildCompoundFile(const TCompoundEntry& root);

// Builds the file and puts it in place of `path` through a TSafeFile: a
// failure leaves a former file at `path` untouched.
void WriteCompoundFile(const std::string& path, const TCompoundEntry& root);

}  // namespace workbook
