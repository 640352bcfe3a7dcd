#pragma once
// A map that iterates in insertion order, for places where the order of a walk over
// keys must be the same on every run. Lookups go through a hash index; erase keeps
// the order of the remaining entries (and costs O(n)). Keys must not be changed
// through an iterator.
#include <cstddef>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

template <class K, class V, class Hash = std::hash<K>>
class OrderedMap {
 public:
  using value_type = std::pair<K, V>;
  using iterator = typename std::vector<value_type>::iterator;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() {
    entries_.clear();
    index_.clear();
  }

  iterator find(const K& key) {
    auto it = index_.find(key);
    return it == index_.end() ? entries_.end() : entries_.begin() + static_cast<std::ptrdiff_t>(it->second);
  }
  const_iterator find(const K& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? entries_.end() : entries_.begin() + static_cast<std::ptrdiff_t>(it->second);
  }
  bool contains(const K& key) const { return index_.count(key) != 0; }
  size_t count(const K& key) const { return index_.count(key); }

  // Pointer to the value, or null when the key is absent.
  V* Find(const K& key) {
    auto it = find(key);
    return it == end() ? nullptr : &it->second;
  }
  const V* Find(const K& key) const {
    auto it = find(key);
    return it == end() ? nullptr : &it->second;
  }

  // Inserts a default value at the end when the key is new.
  V& operator[](const K& key) { return try_emplace(key).first->second; }

  // Adds the entry at the end unless the key exists; returns the entry and whether it was added.
  template <class... A>
  std::pair<iterator, bool> try_emplace(const K& key, A&&... args) {
    auto it = index_.find(key);
    if (it != index_.end()) {
      return {entries_.begin() + static_cast<std::ptrdiff_t>(it->second), false};
    }
    index_.emplace(key, entries_.size());
    entries_.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                          std::forward_as_tuple(std::forward<A>(args)...));
    return {entries_.end() - 1, true};
  }
  std::pair<iterator, bool> insert(const value_type& kv) { return try_emplace(kv.first, kv.second); }
  // Sets the value, keeping the key's original position when it exists.
  std::pair<iterator, bool> insert_or_assign(const K& key, V value) {
    auto r = try_emplace(key);
    r.first->second = std::move(value);
    return r;
  }

  // Removes the key; returns the number of entries removed (0 or 1).
  size_t erase(const K& key) {
    auto it = index_.find(key);
    if (it == index_.end()) {
      return 0;
    }
    size_t pos = it->second;
    index_.erase(it);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(pos));
    for (size_t i = pos; i < entries_.size(); ++i) {
      index_[entries_[i].first] = i;
    }
    return 1;
  }
  // Removes the entry at it; returns the iterator to the entry after it.
  iterator erase(const_iterator it) {
    size_t pos = static_cast<size_t>(it - entries_.cbegin());
    erase(entries_[pos].first);
    return entries_.begin() + static_cast<std::ptrdiff_t>(pos);
  }

  bool operator==(const OrderedMap& other) const { return entries_ == other.entries_; }

 private:
  std::vector<value_type> entries_;
  std::unordered_map<K, size_t, Hash> index_;
};

}  // namespace engine
