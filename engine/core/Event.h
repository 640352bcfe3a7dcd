#pragma once
// Multicast event: handlers are called in the order they were added.
//
// Changing the list from inside a handler is safe: a handler removed during an
// Invoke is not called later in that Invoke; a handler added during an Invoke is
// first called by the next one. Clear() during an Invoke stops the remaining calls.
// Nested Invokes (a handler invoking the same event) run the full current list.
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
    auto e = std::make_shared<Entry>();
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
          entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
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
      entries_.clear();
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

  void Compact() {
    std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) { return !e->alive; });
  }

  std::vector<std::shared_ptr<Entry>> entries_;
  EventHandle lastId_ = 0;
  int invoking_ = 0;
};

}  // namespace engine
