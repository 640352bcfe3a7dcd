// Replaces the global allocation functions with counting ones over malloc. They live
// in their own translation unit so no caller inlines a malloc/free pair across a
// new/delete boundary.
#include "bench/support/AllocCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long long> g_allocations{0};
std::atomic<bench::AllocationHook> g_hook{nullptr};

void Count(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (bench::AllocationHook hook = g_hook.load(std::memory_order_relaxed)) hook(n);
}

void* Allocate(std::size_t n) {
  Count(n);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

namespace bench {
long long AllocationCount() {
  return g_allocations.load(std::memory_order_relaxed);
}
void SetAllocationHook(AllocationHook hook) {
  g_hook.store(hook, std::memory_order_relaxed);
}
}  // namespace bench

void* operator new(std::size_t n) {
  return Allocate(n);
}
void* operator new[](std::size_t n) {
  return Allocate(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  Count(n);
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  Count(n);
  return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
