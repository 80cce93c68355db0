// Small helpers that the record tests share.
#ifndef QUORVANE_SDK_TESTS_RECORDS_RECORD_TEST_SUPPORT_H_
#define QUORVANE_SDK_TESTS_RECORDS_RECORD_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <functional>
#include <memory>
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

/// `text` decoded as T; a test failure when it decodes to null.
template <class T>
T decode(std::string_view text) {
  auto v = deserialize<T>(text);
  EXPECT_TRUE(v.has_value()) << text;
  return v ? *v : T();
}

}  // namespace quorvane_sdk::testing

#endif  // QUORVANE_SDK_TESTS_RECORDS_RECORD_TEST_SUPPORT_H_
