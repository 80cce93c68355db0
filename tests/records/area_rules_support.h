// Helpers of the record area tests: expected messages in the contract's forms, and tables of
// what a slot decodes an object to.
#ifndef QUORVANE_SDK_TESTS_RECORDS_AREA_RULES_SUPPORT_H_
#define QUORVANE_SDK_TESTS_RECORDS_AREA_RULES_SUPPORT_H_

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "quorvane_sdk/codec.h"
#include "records/record_test_support.h"

namespace quorvane_sdk::testing {

inline std::string at_most(std::string_view field, std::string_view bound) {
  return "Invalid value for `" + std::string(field) + "`, must be a value less than or equal to `" +
         std::string(bound) + "`";
}
inline std::string at_least(std::string_view field, std::string_view bound) {
  return "Invalid value for `" + std::string(field) +
         "`, must be a value greater than or equal to `" + std::string(bound) + "`";
}
inline std::string above(std::string_view field, std::string_view bound) {
  return "Invalid value for `" + std::string(field) + "`, must be a value greater than `" +
         std::string(bound) + "`";
}
inline std::string not_none(std::string_view field) {
  return "Invalid value for `" + std::string(field) + "`, must not be `None`";
}
/// `allowed` as the message writes it: "['A', 'B']" for texts, "[-1, 4]" for integers.
inline std::string one_of(std::string_view field, std::string_view value,
                          std::string_view allowed) {
  return "Invalid value for `" + std::string(field) + "` (" + std::string(value) +
         "), must be one of " + std::string(allowed);
}
inline std::string follow(std::string_view field, std::string_view pattern) {
  return "Invalid value for `" + std::string(field) + "`, must be a follow pattern or equal to `/" +
         std::string(pattern) + "/`";
}

/// The record that slot type U decodes `text` to: its member's name, "unknown" for a tag that U
/// does not list.
template <class U>
std::string held_by(std::string_view text) {
  return held(decode<U>(text));
}

/// The record that slot type U decodes an object holding only `tag` to.
template <class U>
std::string held_by_tag(std::string_view tag) {
  return held_by<U>(R"({"type": ")" + std::string(tag) + "\"}");
}

/// One slot read: where it was, what it holds, what it should hold.
struct HeldCase {
  const char* where;
  std::string held;
  std::string record;
};

template <std::size_t N>
void expect_held(const HeldCase (&cases)[N]) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    EXPECT_EQ(c.held, c.record);
  }
}

/// One encoding: what was written and what should have been.
struct TextCase {
  const char* what;
  std::string written;
  std::string text;
};

template <std::size_t N>
void expect_texts(const TextCase (&cases)[N]) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.written, c.text);
  }
}

/// `text` decoded as T and written again.
template <class T>
std::string rewritten(std::string_view text) {
  return to_json_text(decode<T>(text));
}

}  // namespace quorvane_sdk::testing

#endif  // QUORVANE_SDK_TESTS_RECORDS_AREA_RULES_SUPPORT_H_
