// Small helpers that the record tests share.
#ifndef QUORVANE_SDK_TESTS_RECORDS_RECORD_TEST_SUPPORT_H_
#define QUORVANE_SDK_TESTS_RECORDS_RECORD_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

#include "quorvane_sdk/codec.h"
#include "quorvane_sdk/configuration.h"

namespace quorvane_sdk::testing {

/// A configuration with client-side validation on.
inline ConfigurationPtr validating() {
  auto c = std::make_shared<Configuration>();
  c->client_side_validation = true;
  return c;
}

/// The message of the value error that `f` throws, or "no failure".
inline std::string failure(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::invalid_argument& e) {
    return e.what();
  }
  return "no failure";
}

/// A step that fails with a value error of `message`, or, with none given, passes.
struct MessageCase {
  const char* name;
  std::function<void()> act;
  std::string message = "no failure";
};

/// Runs every case and compares what it fails with.
template <std::size_t N>
void expect_messages(const MessageCase (&cases)[N]) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(failure(c.act), c.message);
  }
}

/// The record that a family value holds, or "unknown" for a tag the family does not list.
template <class F>
std::string held(const F& value) {
  if (value.is_unknown()) return "unknown";
  return std::string(F::descriptor().members[value.index()].record->name);
}
/// As above for a family slot, "absent" when unset.
template <class F>
std::string held(const Box<F>& slot) {
  return slot ? held(*slot) : "absent";
}

/// `text` decoded as T; a test failure when it decodes to null.
template <class T>
T decode(std::string_view text) {
  auto v = deserialize<T>(text);
  EXPECT_TRUE(v.has_value()) << text;
  return v ? *v : T();
}

/// JSON text as request bodies carry it: ", " and ": ", ASCII with \u escapes.
inline std::string request_text(const Json& j) {
  std::string out;
  if (j.is_object()) {
    for (const auto& [key, value] : j.items()) {
      out +=
          (out.empty() ? "{" : ", ") + Json(key).dump(-1, ' ', true) + ": " + request_text(value);
    }
    return out.empty() ? "{}" : out + "}";
  }
  if (j.is_array()) {
    for (const auto& item : j) out += (out.empty() ? "[" : ", ") + request_text(item);
    return out.empty() ? "[]" : out + "]";
  }
  return j.dump(-1, ' ', true);
}

}  // namespace quorvane_sdk::testing

#endif  // QUORVANE_SDK_TESTS_RECORDS_RECORD_TEST_SUPPORT_H_
