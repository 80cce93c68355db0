// Boxed values share chunks of memory: they outlive the thread that made them, move to other
// threads, and are freed in any order.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <thread>
#include <vector>

#include "quorvane_sdk/codec.h"
#include "quorvane_sdk/models/decimal_vector.h"
#include "quorvane_sdk/models/dimensional_vector_length.h"
#include "quorvane_sdk/models/mrf_rotating_zone.h"

namespace quorvane_sdk {
namespace {

using models::MRFRotatingZone;

// Enough zones to fill several chunks, each with boxes of its own.
std::vector<MRFRotatingZone> decoded_zones(int n) {
  std::string text = "[";
  for (int i = 0; i < n; ++i) {
    text += (i ? ", " : "") + std::string(R"({"name": "Zone )") + std::to_string(i) +
            R"(", "origin": {"value": {"x": 1, "y": 2, "z": 3}, "unit": "m"},
               "topologicalReference": {"entities": ["a long entity name, past any SSO"]}})";
  }
  return *deserialize<std::vector<MRFRotatingZone>>(text + "]");
}

TEST(BoxMemoryTest, ValuesOutliveTheThreadThatMadeThem) {
  std::vector<MRFRotatingZone> zones;
  std::thread maker([&] { zones = decoded_zones(3000); });
  maker.join();
  // Freed here in an order unlike that of their making: every other one first.
  std::vector<MRFRotatingZone> kept;
  for (std::size_t i = 0; i < zones.size(); ++i) {
    if (i % 2) kept.push_back(zones[i]);
  }
  zones.clear();
  ASSERT_EQ(kept.size(), 1500u);
  EXPECT_EQ(kept.back().name(), "Zone 2999");
  EXPECT_EQ(kept.front().origin()->value()->z(), Number(3.0));
  EXPECT_EQ(to_json_text(kept.front()), to_json_text(decoded_zones(2).back()));
}

TEST(BoxMemoryTest, ValuesMadeOnManyThreadsAreFreedOnOthers) {
  std::vector<std::vector<MRFRotatingZone>> made(4);
  std::vector<std::thread> makers;
  for (auto& m : made) makers.emplace_back([&m] { m = decoded_zones(500); });
  for (auto& t : makers) t.join();
  std::vector<std::thread> freers;
  for (auto& m : made) {
    freers.emplace_back([&m] {
      const std::vector<MRFRotatingZone> copy = m;
      m.clear();
      EXPECT_EQ(copy.size(), 500u);
    });
  }
  for (auto& t : freers) t.join();
}

// A Box is one address: the operations of its value's type sit in the block before the value.
static_assert(sizeof(Box<std::string>) == sizeof(void*));
static_assert(sizeof(Box<MRFRotatingZone>) == sizeof(void*));

TEST(BoxMemoryTest, LargeValuesGetBlocksOfTheirOwn) {
  Box<std::array<char, 20000>> large(std::array<char, 20000>{});
  (*large)[19999] = 'x';
  const Box<std::array<char, 20000>> copy = large;
  large.reset();
  EXPECT_EQ((*copy)[19999], 'x');
  Box<std::string> small(std::string("small"));
  EXPECT_EQ(*small, "small");
}

}  // namespace
}  // namespace quorvane_sdk
