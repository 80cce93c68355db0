// The response road: what the debug log shows of a reply's addresses.
#include "transport/response_road.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvane_sdk::rest::detail {
namespace {

TEST(RedactUrlQueriesTest, BlanksTheQueryOfEachAddressOnly) {
  const struct {
    const char* text;
    const char* shown;
  } kCases[] = {
      {R"({"url": "https://s.example/u?sig=abc&se=1"})",
       R"({"url": "https://s.example/u?[redacted]"})"},
      {R"({"url": "https://s.example/u"})", R"({"url": "https://s.example/u"})"},
      {R"(["https://a/x", "https://b/y?k=v"])", R"(["https://a/x", "https://b/y?[redacted]"])"},
      // A '?' after the address has ended belongs to other text.
      {R"({"url": "https://a/x", "q": "why?"})", R"({"url": "https://a/x", "q": "why?"})"},
      {"see https://a/x?t=1 and <https://b/?u=2>",
       "see https://a/x?[redacted] and <https://b/?[redacted]>"},
      {"https://a/x?tail", "https://a/x?[redacted]"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(redact_url_queries(c.text), c.shown);
  }
}

// A reply may hold any number of addresses; each is looked at once, so that a large one cannot
// stall the logging of it.
TEST(RedactUrlQueriesTest, ManyAddressesWithoutQueriesBeforeASignedOne) {
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "\"ftp://x\", ";
  const std::string plain = text;
  text += "\"https://s/u?sig=1\"";
  EXPECT_EQ(redact_url_queries(text), plain + "\"https://s/u?[redacted]\"");
}

}  // namespace
}  // namespace quorvane_sdk::rest::detail
