#include "support/tunnel_proxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <thread>

namespace quorvane_sdk::testing {
namespace {

constexpr int kPollMs = 50;

sockaddr_in loopback(int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

// send may take only part of the data, so the loop drops what went out and goes on. MSG_NOSIGNAL
// turns a closed peer into a false result instead of a SIGPIPE.
bool write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

struct TunnelProxy::Impl {
  int listener = -1;
  int port = 0;
  std::atomic<bool> stopping{false};
  mutable std::mutex mutex;
  std::vector<std::string> heads;
  std::vector<std::thread> tunnels;
  std::thread acceptor;

  // Waits until `fd` can be read or the proxy stops; false when it stops.
  bool readable(int fd) const {
    pollfd p{fd, POLLIN, 0};
    while (!stopping) {
      if (::poll(&p, 1, kPollMs) > 0) return true;
    }
    return false;
  }

  void accept_loop() {
    while (readable(listener)) {
      const int client = ::accept(listener, nullptr, nullptr);
      if (client < 0) continue;
      std::lock_guard lock(mutex);
      tunnels.emplace_back([this, client] {
        serve(client);
        ::close(client);
      });
    }
  }

  void serve(int client) {
    std::string head;
    char buffer[16384];
    std::size_t end = std::string::npos;
    while ((end = head.find("\r\n\r\n")) == std::string::npos) {
      if (!readable(client)) return;
      const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) return;
      head.append(buffer, static_cast<std::size_t>(n));
    }
    // Bytes read past the blank line already belong to the tunnel; they go upstream before the
    // relay starts, or they would be lost.
    const std::string early = head.substr(end + 4);
    head.resize(end + 4);
    {
      // Recorded before the checks below, so heads() also shows requests answered with 403 or 502.
      std::lock_guard lock(mutex);
      heads.push_back(head);
    }
    constexpr std::string_view kPrefix = "CONNECT 127.0.0.1:";
    if (head.rfind(kPrefix, 0) != 0) {
      write_all(client, "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n");
      return;
    }
    // atoi stops at the first character that is no digit: "8443 HTTP/1.1" gives 8443.
    const int target_port = std::atoi(head.c_str() + kPrefix.size());
    const int upstream = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in target = loopback(target_port);
    if (upstream < 0 ||
        ::connect(upstream, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) {
      if (upstream >= 0) ::close(upstream);
      write_all(client, "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n");
      return;
    }
    if (write_all(client, "HTTP/1.1 200 Connection established\r\n\r\n") &&
        write_all(upstream, early)) {
      relay(client, upstream, buffer, sizeof buffer);
    }
    ::close(upstream);
  }

  void relay(int a, int b, char* buffer, std::size_t size) const {
    pollfd p[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
    while (!stopping) {
      if (::poll(p, 2, kPollMs) <= 0) continue;
      for (int i = 0; i < 2; ++i) {
        if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        const ssize_t n = ::recv(p[i].fd, buffer, size, 0);
        // The test for n <= 0 comes first, so a failed read is never turned into a huge length.
        if (n <= 0 ||
            !write_all(p[1 - i].fd, std::string_view(buffer, static_cast<std::size_t>(n)))) {
          return;
        }
      }
    }
  }
};

TunnelProxy::TunnelProxy() : impl_(std::make_unique<Impl>()) {
  Impl& d = *impl_;
  d.listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a = loopback(0);
  socklen_t length = sizeof a;
  if (d.listener < 0 || ::bind(d.listener, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 ||
      ::listen(d.listener, 16) != 0 ||
      ::getsockname(d.listener, reinterpret_cast<sockaddr*>(&a), &length) != 0) {
    // A constructor that throws gets no destructor call, so the listener is closed here.
    if (d.listener >= 0) ::close(d.listener);
    throw std::runtime_error("the tunnel proxy cannot listen on 127.0.0.1");
  }
  // Binding to port 0 let the system choose; getsockname has written the chosen port into `a`.
  d.port = ntohs(a.sin_port);
  d.acceptor = std::thread([&d] { d.accept_loop(); });
}

TunnelProxy::~TunnelProxy() {
  impl_->stopping = true;
  // The acceptor goes first because it appends to `tunnels`; after the join the list can be walked
  // without the lock.
  impl_->acceptor.join();
  for (std::thread& t : impl_->tunnels) t.join();
  ::close(impl_->listener);
}

std::string TunnelProxy::url() const { return "http://127.0.0.1:" + std::to_string(impl_->port); }

std::vector<std::string> TunnelProxy::heads() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->heads;
}

}  // namespace quorvane_sdk::testing
