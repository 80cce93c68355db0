// The client's error types: OpenApiException and the four kinds below it.
#ifndef QUORVANE_SDK_EXCEPTIONS_H_
#define QUORVANE_SDK_EXCEPTIONS_H_

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace quorvane_sdk {

/// Response headers in the order received; names compare without case.
class HeaderMap {
 public:
  using value_type = std::pair<std::string, std::string>;
  HeaderMap() = default;
  HeaderMap(std::initializer_list<value_type> items) : items_(items) {}

  void add(std::string name, std::string value);
  /// The first value of `name`, or nothing.
  std::optional<std::string> get(std::string_view name) const;
  bool empty() const noexcept { return items_.empty(); }
  std::size_t size() const noexcept { return items_.size(); }
  auto begin() const noexcept { return items_.begin(); }
  auto end() const noexcept { return items_.end(); }
  /// The printable form: {'Name': 'value', ...}.
  std::string to_string() const;

 private:
  std::vector<value_type> items_;
};

/// One step of a path into nested data: a map key or a list index.
using PathItem = std::variant<std::string, std::int64_t>;
using PathToItem = std::vector<PathItem>;

/// ['a'][0]['b'] for the key a, the index 0 and the key b.
std::string render_path(const PathToItem& path_to_item);

/// The common base of the client's errors. It has no std::exception base of its own, so that
/// each concrete error reaches std::exception by exactly one path.
class OpenApiException {
 public:
  virtual ~OpenApiException() = default;
  virtual const char* what() const noexcept = 0;
};

/// An operation called with an argument it does not declare.
class ApiTypeError : public OpenApiException, public std::logic_error {
 public:
  explicit ApiTypeError(std::string msg, std::optional<PathToItem> path_to_item = std::nullopt,
                        std::optional<std::vector<std::string>> valid_classes = std::nullopt,
                        std::optional<bool> key_type = std::nullopt);
  const char* what() const noexcept override { return std::logic_error::what(); }
  const std::optional<PathToItem>& path_to_item() const noexcept { return path_to_item_; }
  const std::optional<std::vector<std::string>>& valid_classes() const noexcept {
    return valid_classes_;
  }
  const std::optional<bool>& key_type() const noexcept { return key_type_; }

 private:
  std::optional<PathToItem> path_to_item_;
  std::optional<std::vector<std::string>> valid_classes_;
  std::optional<bool> key_type_;
};

/// A missing or invalid operation parameter, or a value that cannot be sent.
class ApiValueError : public OpenApiException, public std::invalid_argument {
 public:
  explicit ApiValueError(std::string msg, std::optional<PathToItem> path_to_item = std::nullopt);
  const char* what() const noexcept override { return std::invalid_argument::what(); }
  const std::optional<PathToItem>& path_to_item() const noexcept { return path_to_item_; }

 private:
  std::optional<PathToItem> path_to_item_;
};

/// A key lookup that failed.
class ApiKeyError : public OpenApiException, public std::out_of_range {
 public:
  explicit ApiKeyError(std::string msg, std::optional<PathToItem> path_to_item = std::nullopt);
  const char* what() const noexcept override { return std::out_of_range::what(); }
  const std::optional<PathToItem>& path_to_item() const noexcept { return path_to_item_; }

 private:
  std::optional<PathToItem> path_to_item_;
};

/// A failed HTTP exchange: a status outside 200-299, a TLS failure (status 0), a body that
/// cannot be prepared or a date text that cannot be read (status 0).
class ApiException : public OpenApiException, public std::runtime_error {
 public:
  ApiException(int status, std::string reason);
  /// From a response: its status, reason phrase, body and headers.
  ApiException(int status, std::string reason, std::string body, HeaderMap headers);

  const char* what() const noexcept override { return text_.c_str(); }
  int status() const noexcept { return status_; }
  const std::string& reason() const noexcept { return reason_; }
  const std::optional<std::string>& body() const noexcept { return body_; }
  const std::optional<HeaderMap>& headers() const noexcept { return headers_; }
  /// Replaces the body, as the client does with the body's UTF-8 decoding.
  void set_body(std::string body);

 private:
  void render();
  int status_;
  std::string reason_;
  std::optional<std::string> body_;
  std::optional<HeaderMap> headers_;
  std::string text_;
};

}  // namespace quorvane_sdk

#endif  // QUORVANE_SDK_EXCEPTIONS_H_
