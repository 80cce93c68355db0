// Text forms of the client's error types.
#include "quorvane_sdk/exceptions.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "errors/redaction.h"

namespace quorvane_sdk {
namespace {

// Builds the texts that the client's errors show. The type, value and key errors append the path
// to the offending item once, while they are constructed. ApiException instead keeps status,
// reason, headers and body, and renders its text again when the body changes. Its header output
// passes through is_secret_header, which blanks credentials.
std::string with_path(std::string msg, const std::optional<PathToItem>& path) {
  if (!path || path->empty()) return msg;
  return msg + " at " + render_path(*path);
}

}  // namespace

// Appends without looking for the name, so repeated headers are kept in order of arrival.
void HeaderMap::add(std::string name, std::string value) {
  items_.emplace_back(std::move(name), std::move(value));
}

// Returns the first match in insertion order; later headers of the same name are not reached.
std::optional<std::string> HeaderMap::get(std::string_view name) const {
  for (const auto& [n, v] : items_) {
    if (detail::iequals(n, name)) return v;
  }
  return std::nullopt;
}

std::string HeaderMap::to_string() const {
  std::string out = "{";
  for (const auto& [n, v] : items_) {
    // A size above 1 means that something follows the opening brace, so a comma is due.
    if (out.size() > 1) out += ", ";
    out += "'" + n + "': '" + v + "'";
  }
  return out + "}";
}

namespace detail {

// The sizes are compared first because std::equal reads as many characters from b as a has. The
// casts matter since tolower is undefined for negative char values.
bool iequals(std::string_view a, std::string_view b) noexcept {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

bool is_secret_header(std::string_view name) {
  static constexpr std::array<std::string_view, 5> kSecret = {
      "X-API-KEY", "Cookie", "Set-Cookie", "Authorization", "Proxy-Authorization"};
  for (const std::string_view secret : kSecret) {
    if (iequals(name, secret)) return true;
  }
  return false;
}

}  // namespace detail

// Integers are written as indexes and strings as quoted keys: "a", 0, "b" gives ['a'][0]['b'].
std::string render_path(const PathToItem& path_to_item) {
  std::string out;
  for (const auto& item : path_to_item) {
    if (const auto* i = std::get_if<std::int64_t>(&item)) {
      out += "[" + std::to_string(*i) + "]";
    } else {
      out += "['" + std::get<std::string>(item) + "']";
    }
  }
  return out;
}

// The base class is initialized before the members, so with_path reads the path before it is moved
// into path_to_item_.
ApiTypeError::ApiTypeError(std::string msg, std::optional<PathToItem> path_to_item,
                           std::optional<std::vector<std::string>> valid_classes,
                           std::optional<bool> key_type)
    : std::logic_error(with_path(std::move(msg), path_to_item)),
      path_to_item_(std::move(path_to_item)),
      valid_classes_(std::move(valid_classes)),
      key_type_(key_type) {}

ApiValueError::ApiValueError(std::string msg, std::optional<PathToItem> path_to_item)
    : std::invalid_argument(with_path(std::move(msg), path_to_item)),
      path_to_item_(std::move(path_to_item)) {}

ApiKeyError::ApiKeyError(std::string msg, std::optional<PathToItem> path_to_item)
    : std::out_of_range(with_path(std::move(msg), path_to_item)),
      path_to_item_(std::move(path_to_item)) {}

// The base gets an empty text because the message lives in text_, which render fills once the
// members are set.
ApiException::ApiException(int status, std::string reason)
    : std::runtime_error(""), status_(status), reason_(std::move(reason)) {
  render();
}

ApiException::ApiException(int status, std::string reason, std::string body, HeaderMap headers)
    : std::runtime_error(""),
      status_(status),
      reason_(std::move(reason)),
      body_(std::move(body)),
      headers_(std::move(headers)) {
  render();
}

// The text holds a copy of the body, so it has to be rendered again.
void ApiException::set_body(std::string body) {
  body_ = std::move(body);
  render();
}

// Rebuilds text_ from the members. Absent or empty headers and bodies add no line.
void ApiException::render() {
  text_ = "(" + std::to_string(status_) + ")\nReason: " + reason_ + "\n";
  if (headers_ && !headers_->empty()) {
    // Callers log this text, so credentials show by name only.
    HeaderMap shown;
    for (const auto& [name, value] : *headers_) {
      shown.add(name, detail::is_secret_header(name) ? std::string() : value);
    }
    text_ += "HTTP response headers: " + shown.to_string() + "\n";
  }
  if (body_ && !body_->empty()) text_ += "HTTP response body: " + *body_ + "\n";
}

}  // namespace quorvane_sdk
