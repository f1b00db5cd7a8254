#include <gtest/gtest.h>

#include <string>
#include <unordered_map>

#include "DVNameMap.h"

namespace dravel {
namespace {

// Every entry of the reference is found with its value, and nothing else is there.
void ExpectSame(TDVNameMap<int>& map, const std::unordered_map<std::string, int>& reference,
                int keys) {
  ASSERT_EQ(map.Size(), reference.size());
  for (int k = 0; k < keys; ++k) {
    const std::string key = "k" + std::to_string(k);
    const auto it = reference.find(key);
    const int* found = map.Find(key);
    ASSERT_EQ(found != nullptr, it != reference.end()) << key;
    if (found) EXPECT_EQ(*found, it->second) << key;
  }
  size_t visited = 0;
  map.ForEach([&](const std::string& key, int value) {
    ++visited;
    EXPECT_EQ(reference.at(key), value) << key;
  });
  EXPECT_EQ(visited, reference.size());
}

// Insertions, removals that move the entries behind them, growth and clearing, step by step
// against a standard map.
TEST(NameMap, AgreesWithAStandardMapThroughInsertsRemovalsAndClears) {
  TDVNameMap<int> map;
  std::unordered_map<std::string, int> reference;
  constexpr int kKeys = 300;
  unsigned state = 12345;
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return (state >> 8) % kKeys;
  };
  for (int step = 0; step < 20000; ++step) {
    const std::string key = "k" + std::to_string(next());
    switch (step % 7) {
      case 0:
      case 1:
      case 2: {
        const auto got = map.Emplace(key, step);
        const auto want = reference.emplace(key, step);
        ASSERT_EQ(got.second, want.second) << key;
        ASSERT_EQ(*got.first, want.first->second) << key;
        break;
      }
      case 3:
      case 4:
        ASSERT_EQ(map.Erase(key), reference.erase(key) == 1) << key;
        break;
      case 5:
        ++map[key];
        ++reference[key];
        break;
      default:
        if (step % 3000 == 6) {
          map.Clear();
          reference.clear();
        }
        break;
    }
    if (step % 500 == 0) ExpectSame(map, reference, kKeys);
  }
  ExpectSame(map, reference, kKeys);
}

TEST(NameMap, KeepsWorkingAfterALargeClear) {
  TDVNameMap<int> map;
  for (int k = 0; k < 5000; ++k) map.Emplace("k" + std::to_string(k), k);
  map.Clear();
  EXPECT_EQ(map.Size(), 0u);
  EXPECT_EQ(map.Find("k7"), nullptr);
  map.Emplace("", 1);
  map.Emplace("k7", 7);
  ASSERT_NE(map.Find(""), nullptr);
  EXPECT_EQ(*map.Find(""), 1);
  EXPECT_EQ(*map.Find("k7"), 7);
  EXPECT_TRUE(map.Erase(""));
  EXPECT_EQ(map.Find(""), nullptr);
}

}  // namespace
}  // namespace dravel
