#include <gtest/gtest.h>

#include <string>
#include <string_view>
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
  map.ForEach([&](std::string_view key, int value) {
    ++visited;
    EXPECT_EQ(reference.at(std::string(key)), value) << key;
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

// A table cleared again and again, as the indexes of a model read statement after statement,
// holds the entries of the last round only, wherever the earlier ones lay.
TEST(NameMap, HoldsOnlyTheEntriesSinceTheLastClear) {
  TDVNameMap<int> map;
  for (int round = 0; round < 1000; ++round) {
    const int keys = 1 + round % 13;
    for (int k = 0; k < keys; ++k)
      ASSERT_TRUE(map.Emplace(std::to_string(round * 7 + k), k).second);
    if (round % 5 == 0) ASSERT_TRUE(map.Erase(std::to_string(round * 7)));
    ASSERT_EQ(map.Size(), static_cast<size_t>(keys - (round % 5 == 0)));
    // The keys of the round before, some of which are also this round's.
    for (int k = 0; k < 13; ++k) {
      const int key = (round - 1) * 7 + k;
      const bool now = key >= round * 7 + (round % 5 == 0) && key < round * 7 + keys;
      ASSERT_EQ(map.Find(std::to_string(key)) != nullptr, now) << round << " " << key;
    }
    size_t visited = 0;
    map.ForEach([&](std::string_view, int) { ++visited; });
    ASSERT_EQ(visited, map.Size());
    map.Clear();
  }
}

// Keys of every length, short ones in the room a slot keeps and long ones beyond it, survive
// removals that move entries between slots and clears that reuse the slots for other keys.
TEST(NameMap, KeepsKeysOfAnyLength) {
  TDVNameMap<int> map;
  auto key = [](int n) {
    return std::to_string(n) + std::string(n % 41, static_cast<char>('a' + n % 26));
  };
  for (int round = 0; round < 3; ++round) {
    for (int n = round; n < 200; n += 3) ASSERT_TRUE(map.Emplace(key(n), n).second) << n;
    for (int n = round; n < 200; n += 6) ASSERT_TRUE(map.Erase(key(n))) << n;
    for (int n = 0; n < 200; ++n) {
      const int* found = map.Find(key(n));
      const bool kept = n % 3 == round && n % 6 != round % 6;
      ASSERT_EQ(found != nullptr, kept) << round << " " << key(n);
      if (found) EXPECT_EQ(*found, n);
    }
    map.ForEach([&](std::string_view k, int value) { EXPECT_EQ(k, key(value)); });
    map.Clear();
  }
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
