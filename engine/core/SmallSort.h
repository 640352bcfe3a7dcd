#pragma once
// A stable sort for short lists (cameras, canvases) that, unlike std::stable_sort,
// takes no buffer from the heap.
#include <iterator>
#include <utility>

namespace engine {

template <class It, class Less>
void StableSortSmall(It first, It last, Less less) {
  if (first == last) {
    return;
  }
  for (It i = std::next(first); i != last; ++i) {
    auto value = std::move(*i);
    It j = i;
    for (; j != first && less(value, *std::prev(j)); --j) {
      *j = std::move(*std::prev(j));
    }
    *j = std::move(value);
  }
}

}  // namespace engine
