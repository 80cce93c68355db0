// A loopback HTTP proxy that opens CONNECT tunnels, for tests of a client's proxy settings: it
// records the head of every CONNECT request and relays the tunnelled bytes unread.
#ifndef QUORVANE_SDK_TESTS_SUPPORT_TUNNEL_PROXY_H_
#define QUORVANE_SDK_TESTS_SUPPORT_TUNNEL_PROXY_H_

#include <memory>
#include <string>
#include <vector>

namespace quorvane_sdk::testing {

class TunnelProxy {
 public:
  /// Listens on 127.0.0.1 at a free port; tunnels only to 127.0.0.1. Throws
  /// std::runtime_error when it cannot start.
  TunnelProxy();
  ~TunnelProxy();
  TunnelProxy(const TunnelProxy&) = delete;
  TunnelProxy& operator=(const TunnelProxy&) = delete;

  /// "http://127.0.0.1:PORT".
  std::string url() const;
  /// The request line and headers of each CONNECT so far, as received.
  std::vector<std::string> heads() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace quorvane_sdk::testing

#endif  // QUORVANE_SDK_TESTS_SUPPORT_TUNNEL_PROXY_H_
