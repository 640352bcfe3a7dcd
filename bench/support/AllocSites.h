#pragma once
// Where a benchmark's allocations come from: while started, every allocation's call
// chain is counted (bench/support/AllocCounter.h's hook) in a fixed table, without
// allocating. Link the program with -rdynamic so the chains have names.
#include <cxxabi.h>
#include <execinfo.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/AllocCounter.h"

namespace bench {

// Call chains of allocations during play, gathered without allocating: a fixed table
// keyed by the return addresses above the allocator. Each frame's counts are kept apart
// until the frame is over, then added to play or to the level's end frame.
constexpr int SiteDepth = 14;
struct AllocSite {
  void* pcs[SiteDepth]{};
  int depth = 0;
  long long play = 0, end = 0, frame = 0;
  bool used = false;
};

class AllocSites {
 public:
  static constexpr int Depth = SiteDepth;
  static constexpr int Slots = 4096;
  using Site = AllocSite;

  static void Start() {
    for (Site& s : sites_) {
      s = Site{};
    }
    touched_ = 0;
    overflow_ = 0;
    SetAllocationHook(&Hook);
  }
  static void Stop() { SetAllocationHook(nullptr); }
  // Moves the frame's counts to play, or to the end frame when the level ended in it.
  static void EndFrame(bool levelEnded) {
    for (int i = 0; i < touched_; ++i) {
      Site& s = sites_[touchedIndex_[i]];
      (levelEnded ? s.end : s.play) += s.frame;
      s.frame = 0;
    }
    touched_ = 0;
  }
  // The most frequent chains of play, then of the end frame, innermost game or engine
  // function first.
  static void Print(int top) {
    PrintPart(top, "play", &Site::play);
    PrintPart(top, "end ", &Site::end);
    if (overflow_) {
      std::printf("           %8lld x (chains beyond the table)\n", overflow_);
    }
  }

 private:
  static void PrintPart(int top, const char* part, long long Site::*count) {
    std::vector<const Site*> used;
    for (const Site& s : sites_) {
      if (s.*count) {
        used.push_back(&s);
      }
    }
    std::sort(used.begin(), used.end(), [count](const Site* a, const Site* b) { return a->*count > b->*count; });
    for (int i = 0; i < top && i < static_cast<int>(used.size()); ++i) {
      std::string chain;
      char** names = backtrace_symbols(const_cast<void* const*>(used[i]->pcs), used[i]->depth);
      for (int k = 0; k < used[i]->depth && names; ++k) {
        const std::string name = Demangle(names[k]);
        if (name.empty() || name.rfind("operator new", 0) == 0 || name.rfind("std::", 0) == 0 ||
            name.rfind("__gnu_cxx", 0) == 0 || name.find("Hook") != std::string::npos ||
            name.find("Count(") != std::string::npos || name.find("Allocate(") != std::string::npos) {
          continue;
        }
        chain += chain.empty() ? name : " < " + name;
      }
      std::free(names);
      std::printf("      %s %8lld x %s\n", part, used[i]->*count, chain.c_str());
    }
  }
  static void Hook(std::size_t) {
    if (inHook_) {
      return;
    }
    inHook_ = true;
    void* frames[Depth + 1];
    const int n = backtrace(frames, Depth + 1);
    // Skip this hook only: the counter's own frames may be inlined into operator new,
    // so they are dropped by name when printed.
    const int skip = n > 1 ? 1 : 0;
    Site probe;
    probe.depth = std::min(Depth, n - skip);
    uint64_t h = 1469598103934665603ull;
    for (int k = 0; k < probe.depth; ++k) {
      probe.pcs[k] = frames[skip + k];
      h = (h ^ reinterpret_cast<uintptr_t>(probe.pcs[k])) * 1099511628211ull;
    }
    for (int i = 0; i < Slots; ++i) {
      const int index = static_cast<int>((h + static_cast<uint64_t>(i)) % Slots);
      Site& s = sites_[index];
      if (!s.used) {
        s = probe;
        s.used = true;
      } else if (s.depth != probe.depth || !std::equal(s.pcs, s.pcs + s.depth, probe.pcs)) {
        if (i == Slots - 1) {
          ++overflow_;
        }
        continue;
      }
      if (s.frame++ == 0) {
        touchedIndex_[touched_++] = index;
      }
      break;
    }
    inHook_ = false;
  }
  // "binary(_ZN2ug3FooEv+0x12) [0x...]" -> "ug::Foo" (arguments dropped). A function
  // of the program without an exported name (file-local, or a clone the compiler made)
  // stays as "bench_levels+0x4a0" for addr2line; shared libraries' are dropped.
  static std::string Demangle(const char* symbol) {
    std::string text(symbol);
    const size_t open = text.find('('), plus = text.find('+', open);
    if (open == std::string::npos || plus == std::string::npos) {
      return "";
    }
    if (plus == open + 1) {
      const std::string module = text.substr(0, open);
      if (module.find(".so") != std::string::npos) {
        return "";
      }
      const size_t slash = module.rfind('/');
      const size_t close = text.find(')', plus);
      return module.substr(slash == std::string::npos ? 0 : slash + 1) + text.substr(plus, close - plus);
    }
    const std::string mangled = text.substr(open + 1, plus - open - 1);
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : mangled;
    std::free(plain);
    if (const size_t paren = name.find('('); paren != std::string::npos) {
      name.resize(paren);
    }
    return name;
  }

  static inline AllocSite sites_[Slots];
  static inline int touchedIndex_[Slots];
  static inline int touched_ = 0;
  static inline long long overflow_ = 0;
  static inline thread_local bool inHook_ = false;
};

}  // namespace bench
