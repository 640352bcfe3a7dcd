#pragma once
// Counts every heap allocation of the benchmark program (the global operator new is
// replaced in AllocCounter.cpp), so a benchmark can show that its steady state
// allocates nothing.
#include <cstddef>

namespace bench {

// Allocations since the program started.
long long AllocationCount();

// Called on every allocation while set (null: none), for a benchmark that wants to
// know where its allocations come from. The hook must not allocate.
using AllocationHook = void (*)(std::size_t bytes);
void SetAllocationHook(AllocationHook hook);

}  // namespace bench
