#pragma once
// Counts every heap allocation of the benchmark program (the global operator new is
// replaced in AllocCounter.cpp), so a benchmark can show that its steady state
// allocates nothing.
namespace bench {

// Allocations since the program started.
long long AllocationCount();

}  // namespace bench
