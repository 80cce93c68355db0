// Error types: text forms and the kinds a caller can catch them by.
#include "quorvane_sdk/exceptions.h"

#include <gtest/gtest.h>

namespace quorvane_sdk {
namespace {

// Fixes the exact text of what() for the SDK's errors and the base classes they can be caught by.
// ApiException builds its text from status, reason, headers and body, and leaves out the parts it
// was not given. The value, type and key errors carry a plain message, to which a path into the
// data can be added. Callers may log or match these texts, so spacing and line ends count.
TEST(ExceptionsTest, ApiExceptionTextForms) {
  const ApiException bare(0, "TLS failure");
  EXPECT_STREQ(bare.what(), "(0)\nReason: TLS failure\n");
  EXPECT_FALSE(bare.body());
  const ApiException reply(404, "Not Found", R"({"message": "no"})",
                           HeaderMap{{"Content-Type", "application/json"}});
  EXPECT_STREQ(reply.what(),
               "(404)\nReason: Not Found\n"
               "HTTP response headers: {'Content-Type': 'application/json'}\n"
               "HTTP response body: {\"message\": \"no\"}\n");
  // Header lookup ignores case, although the text above shows the name as it was stored.
  EXPECT_EQ(reply.headers()->get("content-type"), "application/json");
}

TEST(ExceptionsTest, ApiExceptionTextShowsCredentialHeadersByNameOnly) {
  const ApiException e(401, "Unauthorized", "",
                       HeaderMap{{"set-cookie", "session=s3cret"},
                                 {"Cookie", "c=s3cret"},
                                 {"Authorization", "Bearer s3cret"},
                                 {"Proxy-Authorization", "Basic s3cret"},
                                 {"X-Api-Key", "s3cret"},
                                 {"X-Request-Id", "r-1"}});
  // Only the values are blanked: names, spelling and order stay. "set-cookie" shows that
  // credential names match in any case, and the empty body adds no body line.
  EXPECT_STREQ(e.what(),
               "(401)\nReason: Unauthorized\n"
               "HTTP response headers: {'set-cookie': '', 'Cookie': '', 'Authorization': '', "
               "'Proxy-Authorization': '', 'X-Api-Key': '', 'X-Request-Id': 'r-1'}\n");
  // The headers themselves stay whole for a caller that reads them.
  EXPECT_EQ(e.headers()->get("Set-Cookie"), "session=s3cret");
}

TEST(ExceptionsTest, PathsInMessages) {
  EXPECT_STREQ(ApiValueError("bad", PathToItem{std::string("a"), std::int64_t{0}}).what(),
               "bad at ['a'][0]");
  EXPECT_STREQ(ApiValueError("bad", PathToItem{}).what(), "bad");
  EXPECT_EQ(render_path({std::string("a"), std::int64_t{0}, std::string("b")}), "['a'][0]['b']");
}

TEST(ExceptionsTest, EachErrorIsCaughtByItsKinds) {
  auto kinds = [](auto&& error) {
    // Two separate throws are needed, because one throw ends in the first handler that matches and
    // could not show both kinds.
    std::string caught;
    try {
      throw error;
    } catch (const std::exception& e) {
      caught += "std ";
    }
    try {
      throw error;
    } catch (const OpenApiException& e) {
      caught += "openapi ";
    }
    // `error` is declared as a reference, so decay_t strips that first; is_base_of on a reference
    // type would give false.
    caught +=
        std::is_base_of_v<std::logic_error, std::decay_t<decltype(error)>> ? "logic" : "other";
    return caught;
  };
  EXPECT_EQ(kinds(ApiTypeError("t")), "std openapi logic");
  EXPECT_EQ(kinds(ApiValueError("v")), "std openapi logic");
  EXPECT_EQ(kinds(ApiKeyError("k")), "std openapi logic");
  EXPECT_EQ(kinds(ApiException(500, "x")), "std openapi other");
  // Each error must also be catchable as its closest standard type, with the message unchanged
  // through that base.
  try {
    throw ApiValueError("v");
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "v");
  }
  try {
    throw ApiKeyError("k");
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "k");
  }
}

}  // namespace
}  // namespace quorvane_sdk
