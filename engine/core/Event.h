#pragma once
// Multicast event: handlers are called in the order they were added.
//
// Changing the list from inside a handler is safe: a handler removed during an
// Invoke is not called later in that Invoke; a handler added during an Invoke is
// first called by the next one. Clear() during an Invoke stops the remaining calls.
// Nested Invokes (a handler invoking the same event) run the full current list.
//
// Removed handlers' records are kept for the next Add, and Reserve makes room ahead,
// so a listener that comes and goes during play allocates nothing once room is made.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Identifies one added handler; 0 never names a handler.
using EventHandle = uint64_t;

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  Event(Event&&) noexcept = default;  // never while invoking
  Event& operator=(Event&&) noexcept = default;

  EventHandle Add(Handler handler) {
    if (!handler) {
      return 0;
    }
    std::shared_ptr<Entry> e;
    if (!spare_.empty()) {
      e = std::move(spare_.back());
      spare_.pop_back();
      e->alive = true;
    } else {
      e = Make();
    }
    e->id = ++lastId_;
    e->fn = std::move(handler);
    entries_.push_back(std::move(e));
    return lastId_;
  }
  EventHandle operator+=(Handler handler) { return Add(std::move(handler)); }

  // False when the handle names no current handler.
  bool Remove(EventHandle handle) {
    for (size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i]->id == handle && entries_[i]->alive) {
        entries_[i]->alive = false;
        if (invoking_ == 0) {
          std::shared_ptr<Entry> e = std::move(entries_[i]);
          entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
          Keep(std::move(e));
        }
        return true;
      }
    }
    return false;
  }
  bool operator-=(EventHandle handle) { return Remove(handle); }

  void Invoke(Args... args) {
    ++invoking_;
    size_t count = entries_.size();  // handlers added from here on wait for the next Invoke
    for (size_t i = 0; i < count && i < entries_.size(); ++i) {
      // Hold the entry so the handler stays alive even if it removes itself.
      std::shared_ptr<Entry> e = entries_[i];
      if (e->alive) {
        e->fn(args...);
      }
    }
    if (--invoking_ == 0) {
      Compact();
    }
  }
  void operator()(Args... args) { Invoke(args...); }

  void Clear() {
    for (auto& e : entries_) {
      e->alive = false;
    }
    if (invoking_ == 0) {
      Compact();
    }
  }

  // Room for `handlers` handlers at once (those added already count) without allocating.
  void Reserve(size_t handlers) {
    Grow(handlers);
    while (made_ < handlers) {
      spare_.push_back(Make());
    }
  }

  size_t Count() const {
    size_t n = 0;
    for (const auto& e : entries_) {
      n += e->alive ? 1 : 0;
    }
    return n;
  }
  bool Empty() const { return Count() == 0; }

 private:
  struct Entry {
    EventHandle id = 0;
    bool alive = true;
    Handler fn;
  };

  // A new record; both lists always have room for every record made.
  std::shared_ptr<Entry> Make() {
    auto e = std::make_shared<Entry>();
    ++made_;
    Grow(made_);
    return e;
  }
  void Grow(size_t n) {
    if (entries_.capacity() < n) {
      entries_.reserve(std::max(n, 2 * entries_.capacity()));
    }
    if (spare_.capacity() < n) {
      spare_.reserve(std::max(n, 2 * spare_.capacity()));
    }
  }
  // A removed record back to the spares, its handler (and what it holds) let go.
  void Keep(std::shared_ptr<Entry> e) {
    e->alive = false;
    e->fn = nullptr;
    spare_.push_back(std::move(e));
  }

  void Compact() {
    size_t keep = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i]->alive) {
        if (keep != i) {
          entries_[keep] = std::move(entries_[i]);
        }
        ++keep;
      } else {
        Keep(std::move(entries_[i]));
      }
    }
    entries_.resize(keep);
  }

  std::vector<std::shared_ptr<Entry>> entries_;
  // Records of removed handlers, kept for reuse; no Invoke holds them any more.
  std::vector<std::shared_ptr<Entry>> spare_;
  size_t made_ = 0;
  EventHandle lastId_ = 0;
  int invoking_ = 0;
};

}  // namespace engine
