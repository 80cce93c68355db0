// The pool of easy handles: what a handle keeps once it is back in the pool.
#include "transport/handle_pool.h"

#include <gtest/gtest.h>

namespace quorvane_sdk::rest::detail {
namespace {

TEST(HandlePoolTest, ReturnedHandlePointsIntoNoRequest) {
  HandlePool pool(1);
  char error[CURL_ERROR_SIZE] = {};
  CURL* h = pool.borrow();
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error);
  pool.give_back(h);
  // Used as it lies idle, the handle must not write into the request's buffer any more.
  curl_easy_setopt(h, CURLOPT_URL, "no-such-scheme://x");
  EXPECT_NE(curl_easy_perform(h), CURLE_OK);
  EXPECT_STREQ(error, "");
  EXPECT_EQ(pool.borrow(), h);  // kept for its connections
  pool.give_back(h);
}

}  // namespace
}  // namespace quorvane_sdk::rest::detail
