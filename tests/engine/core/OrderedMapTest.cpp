/*
 * Checks that the map iterates in the order keys were first added, whatever their sort order, and
 * that lookups still find the right values after erasures. Keys reads the order through iteration,
 * so it can be compared as a list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/OrderedMap.h"

using engine::OrderedMap;

namespace {

std::vector<std::string> Keys(const OrderedMap<std::string, int>& m) {
  std::vector<std::string> keys;
  for (const auto& [k, v] : m) {
    keys.push_back(k);
  }
  return keys;
}

}  // namespace

TEST(OrderedMap, IteratesInInsertionOrder) {
  OrderedMap<std::string, int> m;
  const std::vector<std::string> order = {"zeta", "alpha", "mid", "beta", "omega", "a", "z"};
  for (size_t i = 0; i < order.size(); ++i) {
    m[order[i]] = static_cast<int>(i);
  }
  EXPECT_EQ(Keys(m), order);
  EXPECT_EQ(m.size(), order.size());

  // Re-inserting or assigning an existing key keeps its place.
  EXPECT_FALSE(m.insert({"mid", 99}).second);
  // 2 is the index stored by the loop, so the failed insert did not touch the value;
  // insert_or_assign does replace it.
  EXPECT_EQ(m["mid"], 2);
  m.insert_or_assign("mid", 42);
  EXPECT_EQ(Keys(m), order);
  EXPECT_EQ(*m.Find("mid"), 42);
  EXPECT_EQ(m.Find("nope"), nullptr);
  EXPECT_TRUE(m.find("nope") == m.end());
  EXPECT_FALSE(m.contains("nope"));
}

TEST(OrderedMap, EraseKeepsOrderAndLookups) {
  OrderedMap<std::string, int> m;
  for (const char* k : {"c", "a", "d", "b", "e"}) {
    // The value is derived from the key, which reveals a lookup that lands on the wrong entry
    // after an erase.
    m[k] = static_cast<unsigned char>(k[0]);
  }
  EXPECT_EQ(m.erase("a"), 1u);
  EXPECT_EQ(m.erase("a"), 0u);
  // The order is now c, d, b, e, so erasing d must return the position of b.
  auto next = m.erase(m.find("d"));
  EXPECT_EQ(next->first, "b");
  EXPECT_EQ(Keys(m), (std::vector<std::string>{"c", "b", "e"}));
  for (const char* k : {"c", "b", "e"}) {
    EXPECT_EQ(m.find(k)->second, static_cast<unsigned char>(k[0])) << k;
  }
  m["a"] = 1;  // a re-added key goes to the end
  EXPECT_EQ(Keys(m), (std::vector<std::string>{"c", "b", "e", "a"}));
  m.clear();
  EXPECT_TRUE(m.empty());
  EXPECT_FALSE(m.contains("c"));
}
