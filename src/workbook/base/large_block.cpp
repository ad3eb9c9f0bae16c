/*
 * Hands out bulk blocks in two ways: requests under 2 MiB come from malloc, and larger ones are
 * rounded up to whole 2 MiB units, aligned to 2 MiB and advised for huge pages. free releases
 * either kind.
 */
#include "workbook/base/large_block.h"

#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace workbook {
namespace {

constexpr size_t kHugePage = size_t{2} << 20;

}  // namespace

void* AllocateLargeBlock(size_t bytes) {
  if (bytes < kHugePage) {
    // A zero-byte request asks for one byte, so a null result can only mean failure.
    void* block = std::malloc(bytes ? bytes : 1);
    if (!block) throw std::bad_alloc();
    return block;
  }
  // aligned_alloc wants a size that is a multiple of the alignment, so 5 MiB becomes 6 MiB.
  const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  void* block = std::aligned_alloc(kHugePage, rounded);
  if (!block) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  // Only advice: without transparent huge pages the block works as it is.
  madvise(block, rounded, MADV_HUGEPAGE);
#endif
  return block;
}

void TLargeBlockDeleter::operator()(void* block) const {
  std::free(block);
}

}  // namespace workbook
