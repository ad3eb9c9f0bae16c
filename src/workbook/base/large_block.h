#pragma once
// Large blocks of memory for the bulk stores of a workbook (the shared-string
// pages and their index). Blocks of 2 MiB and more are aligned to 2 MiB and,
// where the system offers it, backed by huge pages: a store of a million rows
// then takes a few hundred page faults instead of tens of thousands, which
// matters most on virtual machines where every fault is expensive.
#include <cstddef>
#include <memory>

namespace workbook {

struct TLargeBlockDeleter {
  void operator()(void* block) const;
};

template <class T>
using TLargeBlock = std::unique_ptr<T[], TLargeBlockDeleter>;

// An uninitialised block of bytes; raises std::bad_alloc when memory is out.
void* AllocateLargeBlock(size_t bytes);

template <class T>
TLargeBlock<T> MakeLargeBlock(size_t count) {
  return TLargeBlock<T>(static_cast<T*>(AllocateLargeBlock(count * sizeof(T))));
}

}  // namespace workbook
