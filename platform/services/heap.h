#pragma once
// The process's heap, set up for loading big scenes quickly.
#include <cstddef>
#include <cstdint>
#include <string>

namespace zr {

// The span of heap marked for huge pages, and whether the kernel took the mark.
struct HugePageHeap {
  std::uintptr_t begin = 0, end = 0;  // empty when nothing was marked
  bool advised = false;               // the kernel accepted the mark (it may still hand out small pages)
  std::string note;                   // why nothing was marked, when nothing was
  std::size_t bytes() const { return end - begin; }
  bool holds(const void* p) const {
    const auto a = reinterpret_cast<std::uintptr_t>(p);
    return a >= begin && a < end;
  }
};

// Grows the heap by `bytes` now and asks the kernel to back that span with transparent huge
// pages, so that building a scene of tens of thousands of small objects takes one page fault
// per 2 MB instead of one per 4 KB (on a fresh heap most of a big load went to page faults).
// The span costs no memory until it is used, but each huge page touched counts whole: meant
// for headless runs, where no window's memory budget applies. Once per process; later calls
// return the first result.
HugePageHeap reserve_huge_page_heap(std::size_t bytes);
// What the first call did (an empty span with the note "not asked" before it).
HugePageHeap huge_page_heap();

}  // namespace zr
