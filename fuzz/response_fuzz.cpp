// fuzz_response: the road of a response without a socket. Two bytes give the status; header
// lines follow up to an empty line, then the body. The response is judged by its status and
// decoded by its charset as the client delivers it, and its logged form is redacted.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "quorvane_sdk/codec.h"
#include "quorvane_sdk/models/project.h"
#include "transport/response_road.h"

namespace {

namespace rest = quorvane_sdk::rest;

void check_redaction(std::string_view text) {
  const std::string once = rest::detail::redact_url_queries(text);
  if (rest::detail::redact_url_queries(once) != once) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const long status = ((data[0] << 8) | data[1]) % 600;
  std::string_view rest_of(reinterpret_cast<const char*>(data) + 2, size - 2);
  rest::detail::ResponseState state;
  while (!rest_of.empty()) {
    const std::size_t end = rest_of.find('\n');
    const std::string_view line = rest_of.substr(0, end);
    rest_of.remove_prefix(end == std::string_view::npos ? rest_of.size() : end + 1);
    if (line.empty() || line == "\r") break;
    state.header_line(line);
  }
  state.body = std::string(rest_of);
  check_redaction(state.body);
  try {
    rest::RESTResponse response = rest::detail::finish_response(status, std::move(state));
    rest::detail::decode_body(response);
    try {
      static_cast<void>(quorvane_sdk::deserialize<quorvane_sdk::models::Project>(response.data));
    } catch (const std::exception&) {
      // a body that is no project is refused, which is the expected outcome
    }
  } catch (quorvane_sdk::ApiException& e) {
    rest::detail::decode_body(e);
    check_redaction(e.what());
  }
  return 0;
}
