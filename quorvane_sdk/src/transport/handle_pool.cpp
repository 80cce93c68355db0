// The pool of easy handles behind the REST transport.
#include "transport/handle_pool.h"

#include "quorvane_sdk/rest.h"

namespace quorvane_sdk::rest::detail {

HandlePool::~HandlePool() {
  for (CURL* h : idle_) curl_easy_cleanup(h);
}

CURL* HandlePool::borrow() {
  {
    std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      CURL* h = idle_.back();
      idle_.pop_back();
      return h;
    }
  }
  CURL* h = curl_easy_init();
  if (!h) throw TransportError("TransportError", "cannot create an HTTP handle", 0);
  return h;
}

void HandlePool::give_back(CURL* handle) noexcept {
  // Keeps the handle's live connections; even a handle about to be cleaned up is reset first,
  // since cleanup may still report into the error buffer.
  curl_easy_reset(handle);
  {
    std::lock_guard lock(mutex_);
    if (idle_.size() < keep_) {
      idle_.push_back(handle);
      return;
    }
  }
  curl_easy_cleanup(handle);
}

}  // namespace quorvane_sdk::rest::detail
