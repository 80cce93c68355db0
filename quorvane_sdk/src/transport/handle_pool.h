// A pool of libcurl easy handles, each keeping its live connections between requests.
#ifndef QUORVANE_SDK_TRANSPORT_HANDLE_POOL_H_
#define QUORVANE_SDK_TRANSPORT_HANDLE_POOL_H_

#include <curl/curl.h>

#include <cstddef>
#include <mutex>
#include <vector>

namespace quorvane_sdk::rest::detail {

class HandlePool {
 public:
  /// Keeps at most `keep` idle handles.
  explicit HandlePool(std::size_t keep) : keep_(keep) {}
  ~HandlePool();
  HandlePool(const HandlePool&) = delete;
  HandlePool& operator=(const HandlePool&) = delete;

  /// An idle handle, or a new one. Throws TransportError when none can be made.
  CURL* borrow();
  /// Takes the handle back with every option reset, so that an idle handle points into no
  /// request's buffers, lists or callbacks; keeps it when there is room, else cleans it up.
  void give_back(CURL* handle) noexcept;

 private:
  std::size_t keep_;
  std::mutex mutex_;
  std::vector<CURL*> idle_;
};

}  // namespace quorvane_sdk::rest::detail

#endif  // QUORVANE_SDK_TRANSPORT_HANDLE_POOL_H_
