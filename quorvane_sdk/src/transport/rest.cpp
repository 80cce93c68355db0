// The REST transport on libcurl: a pool of easy handles whose connections are reused, the body
// rules by content type, status and TLS failures as ApiException, and the wire trace.
#include "quorvane_sdk/rest.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>

#include "codec/codec_internal.h"
#include "errors/redaction.h"
#include "quorvane_sdk/codec.h"
#include "quorvane_sdk/configuration.h"
#include "quorvane_sdk/logging.h"
#include "transport/handle_pool.h"
#include "transport/response_road.h"

namespace quorvane_sdk::rest {
namespace {

using quorvane_sdk::detail::iequals;
using quorvane_sdk::detail::is_secret_header;

// Tries every window of the needle's length. The request code uses it on content types, so
// "application/vnd.api+JSON; charset=utf-8" counts as JSON, while the form types further down need
// an exact match.
bool icontains(std::string_view haystack, std::string_view needle) {
  if (needle.size() > haystack.size()) return false;
  for (std::size_t i = 0; i + needle.size() <= haystack.size(); ++i) {
    if (iequals(haystack.substr(i, needle.size()), needle)) return true;
  }
  return false;
}

// A CR or LF would end the header line and start another one of the value's making.
void check_header(std::string_view name, std::string_view value) {
  if (name.find_first_of("\r\n") != std::string_view::npos) {
    throw ApiValueError("a header name holds a CR or LF character");
  }
  // The message names the header but leaves its value out, so a credential in it does not end up
  // in an error text.
  if (value.find_first_of("\r\n") != std::string_view::npos) {
    throw ApiValueError("the value of the header \"" + std::string(name) +
                        "\" holds a CR or LF character");
  }
}

// The request turns these codes into ApiException with status 0 instead of TransportError. None of
// them is in retryable(), so a TLS failure ends the request at the first try.
bool is_tls_failure(CURLcode code) {
  switch (code) {
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_USE_SSL_FAILED:
      return true;
    default:
      return false;
  }
}

// Gives the kind that a TransportError carries. It is asked only after the TLS codes and the two
// failures of this client's own callbacks have been dealt with.
std::string transport_kind(CURLcode code) {
  switch (code) {
    case CURLE_COULDNT_CONNECT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
      return "ConnectionError";
    case CURLE_OPERATION_TIMEDOUT:
      return "Timeout";
    case CURLE_COULDNT_RESOLVE_HOST:
      return "ResolveError";
    case CURLE_COULDNT_RESOLVE_PROXY:
      return "ProxyError";
    default:
      return "TransportError";
  }
}

// Judges the code alone. The retry loop also asks whether the verb may be repeated or the request
// had not left yet, since a receive error or a time-out can come after the service has acted.
bool retryable(CURLcode code) {
  return code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_HOST ||
         code == CURLE_SEND_ERROR || code == CURLE_RECV_ERROR || code == CURLE_GOT_NOTHING ||
         code == CURLE_OPERATION_TIMEDOUT;
}

// Whether the request may have left: the transfer got past connecting (libcurl counts at
// least one microsecond for every stage it reached).
bool was_sent(CURL* h) {
  curl_off_t pretransfer = 0;
  curl_easy_getinfo(h, CURLINFO_PRETRANSFER_TIME_T, &pretransfer);
  return pretransfer > 0;
}

// A file's bytes as libcurl asks for them: exactly the length that the file had when opened.
class FileSource {
 public:
  explicit FileSource(std::filesystem::path path) : path_(std::move(path)) {
    // The length is fixed here and later announced as the upload size. If the file grows
    // afterwards, the extra bytes are not sent; if it shrinks, read() fails the transfer.
    size_ = std::filesystem::file_size(path_);  // refuses a folder or a missing file
    in_.open(path_, std::ios::binary);
    if (!in_) {
      throw std::filesystem::filesystem_error("cannot open the upload file", path_,
                                              std::error_code(errno, std::generic_category()));
    }
  }

  const std::filesystem::path& path() const noexcept { return path_; }
  std::uintmax_t size() const noexcept { return size_; }
  bool failed() const noexcept { return failed_; }
  void rewind() { seek_to(0); }

  // Called by libcurl with the FileSource that was set as READDATA. Returning 0 tells libcurl that
  // the upload is complete.
  static std::size_t read(char* buffer, std::size_t size, std::size_t n, void* user) {
    auto* self = static_cast<FileSource*>(user);
    // Never asks for more than is left of the announced length. With a buffer of 65536 and a file
    // of 100000 bytes, the calls deliver 65536, then 34464, then 0.
    const std::uintmax_t want = std::min<std::uintmax_t>(size * n, self->size_ - self->sent_);
    if (want == 0) return 0;
    self->in_.read(buffer, static_cast<std::streamsize>(want));
    const auto got = static_cast<std::uintmax_t>(self->in_.gcount());
    if (got < want) {
      // A read error, or a file shorter than the length already announced.
      self->failed_ = true;
      // Aborting ends the transfer with a code that is not retryable. The failed_ flag then lets
      // the request report the file as the cause instead of the network.
      return CURL_READFUNC_ABORT;
    }
    self->sent_ += got;
    return static_cast<std::size_t>(got);
  }

  // libcurl calls this when it has to send the body again, for example after a reused connection
  // turned out to be dead. Only offsets from the start are supported.
  static int seek(void* user, curl_off_t offset, int origin) {
    auto* self = static_cast<FileSource*>(user);
    if (origin != SEEK_SET || offset < 0) return CURL_SEEKFUNC_CANTSEEK;
    return self->seek_to(static_cast<std::uintmax_t>(offset)) ? CURL_SEEKFUNC_OK
                                                              : CURL_SEEKFUNC_FAIL;
  }

 private:
  bool seek_to(std::uintmax_t offset) {
    // A short read leaves the stream in a failed state, in which seekg would not move it, so the
    // state is cleared first.
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(offset));
    // Moves together with the stream position, because read() works out what is left as size_ -
    // sent_.
    sent_ = offset;
    failed_ = false;
    return static_cast<bool>(in_);
  }

  std::filesystem::path path_;
  std::ifstream in_;
  std::uintmax_t size_ = 0;
  std::uintmax_t sent_ = 0;
  bool failed_ = false;
};

using detail::ResponseState;

// libcurl sends a request again by itself when a reused connection ends before any answer;
// a request that must not reach the service twice is stopped at its second connection.
struct SendOnce {
  // False for verbs that must not reach the service twice; the request sets it from the verb.
  bool repeatable = true;
  // Connections made ready within one curl_easy_perform; the retry loop sets it back to 0 before
  // each new try.
  int connections = 0;
  bool stopped = false;

  // libcurl calls this once a connection is ready and before the request goes out on it. For a
  // POST the first call counts 1 and passes; a second call counts 2 and aborts, so nothing is
  // written to the second connection. Redirects are not followed, so they do not add to the count.
  static int on_connection(void* user, char*, char*, int, int) {
    auto* self = static_cast<SendOnce*>(user);
    if (++self->connections > 1 && !self->repeatable) {
      // The abort comes back from libcurl as a general callback code. This flag is how the request
      // tells it apart and reports a lost connection.
      self->stopped = true;
      return CURL_PREREQFUNC_ABORT;
    }
    return CURL_PREREQFUNC_OK;
  }
};

// A body may arrive in many pieces, so each is appended. Any return value other than the full size
// would make libcurl fail the transfer.
std::size_t on_body(char* data, std::size_t size, std::size_t n, void* user) {
  static_cast<ResponseState*>(user)->body.append(data, size * n);
  return size * n;
}

// libcurl hands over one complete header line at a time, the status line included. The data has no
// terminating zero, hence the explicit length.
std::size_t on_header(char* data, std::size_t size, std::size_t n, void* user) {
  static_cast<ResponseState*>(user)->header_line(std::string_view(data, size * n));
  return size * n;
}

// Owns a libcurl string list. libcurl keeps only the pointer to a list set as an option, so the
// object must outlive the transfer that uses it.
struct CurlList {
  curl_slist* list = nullptr;
  ~CurlList() { curl_slist_free_all(list); }
  // curl_slist_append copies the text, so a temporary string may be passed.
  void add(const std::string& line) { list = curl_slist_append(list, line.c_str()); }
};

// Safe to reach from several clients and threads: the first caller initialises libcurl and the
// others wait until that is done.
void global_init() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string upper(std::string s) {
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char above 127 may have.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string host_of(const std::string& url) {
  const std::size_t start = url.find("://");
  const std::size_t from = start == std::string::npos ? 0 : start + 3;
  // The host ends at a port, a path or a query, whichever comes first: "h:8443/v1" after the
  // scheme gives "h".
  const std::size_t end = url.find_first_of(":/?", from);
  return url.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

std::string port_of(const std::string& url) {
  const std::size_t start = url.find("://");
  const std::size_t from = start == std::string::npos ? 0 : start + 3;
  const std::size_t colon = url.find(':', from);
  const std::size_t slash = url.find_first_of("/?", from);
  // A colon counts as the start of a port only when it stands before the path or query. In
  // "h:8443/v1" the colon is at 1 and the slash at 6, so 6 - 1 - 1 = 4 characters are taken:
  // "8443". In "h/a:b" the colon belongs to the path and the default port applies.
  if (colon != std::string::npos && (slash == std::string::npos || colon < slash)) {
    return url.substr(colon + 1,
                      slash == std::string::npos ? std::string::npos : slash - colon - 1);
  }
  return url.rfind("http://", 0) == 0 ? "80" : "443";
}

const std::string kCannotPrepare = "Cannot prepare a request message for provided\n" +
                                   std::string(29, ' ') +
                                   "arguments. Please check that your arguments match\n" +
                                   std::string(29, ' ') + "declared content type.";

}  // namespace

namespace detail {

void ResponseState::header_line(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (line.rfind("HTTP/", 0) == 0) {
    headers = HeaderMap();
    // The reason is whatever follows the second space. In "HTTP/1.1 404 Not Found" the spaces are
    // at 8 and 12, so the text from 13 on is "Not Found"; "HTTP/1.1 200" has no second space and
    // gives an empty reason.
    const std::size_t first = line.find(' ');
    const std::size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    reason = second == std::string_view::npos ? "" : std::string(line.substr(second + 1));
  } else if (const std::size_t colon = line.find(':'); colon != std::string_view::npos) {
    // Split at the first colon, so a value may hold colons itself. A line without one, such as the
    // blank line that ends the headers, is dropped.
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    headers.add(std::string(line.substr(0, colon)), std::string(value));
  }
}

RESTResponse finish_response(long status, ResponseState state) {
  state.body.reserve(state.body.size() + 64);  // lets the JSON parser read the body in place
  RESTResponse response(static_cast<int>(status), std::move(state.reason), std::move(state.body),
                        std::move(state.headers));
  // Redirects are not followed by the transport, so a 3xx answer arrives here as well and throws
  // like a 4xx or 5xx.
  if (response.status < 200 || response.status > 299) {
    throw ApiException(response.status, response.reason, response.data, response.getheaders());
  }
  return response;
}

// A signed address in a reply (the storage upload address) is a credential.
std::string redact_url_queries(std::string_view text) {
  std::string out;
  std::size_t from = 0;
  std::size_t at = 0;
  for (std::size_t scheme; (scheme = text.find("://", at)) != std::string_view::npos; at = from) {
    // The address runs to the first quote, white space or angle bracket. The minimum turns "not
    // found" into the end of the text, so an address in last place is covered too.
    const std::size_t end = std::min(text.find_first_of("\"' \t\r\n<>", scheme), text.size());
    // Looked for within the address only, so that each byte of a long reply is read once.
    const std::size_t query = text.substr(scheme, end - scheme).find('?');
    if (query != std::string_view::npos) {
      out.append(text.substr(from, scheme + query - from)).append("?[redacted]");
    } else {
      out.append(text.substr(from, end - from));
    }
    // The end lies beyond the "://" just found, so each round of the loop moves forward.
    from = end;
  }
  return out.append(text.substr(from));
}

}  // namespace detail

std::optional<std::string> RESTResponse::getheader(std::string_view name,
                                                   std::optional<std::string> default_value) const {
  // The default stands in only for an absent header; one that is present with an empty value is
  // returned as it is.
  auto v = headers_.get(name);
  return v ? v : default_value;
}

// Works byte by byte, so a UTF-8 character becomes one escape for each of its bytes: "é" is C3 A9
// and gives "%C3%A9". Characters in `safe` pass unchanged.
std::string quote(std::string_view value, std::string_view safe) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (const char ch : value) {
    // The high and low halves of the byte index kHex below; a negative char would index outside
    // it.
    const auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || c == '_' || c == '.' || c == '-' || c == '~' ||
        safe.find(ch) != std::string_view::npos) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string urlencode(const QueryParams& pairs) {
  std::string out;
  for (const auto& [name, value] : pairs) {
    if (!out.empty()) out += '&';
    // The space is let through here and swapped for "+" afterwards. A literal "+" has become "%2B"
    // by then, so the two stay distinct: "a b+c" gives "a+b%2Bc".
    std::string n = quote(name, " ");
    std::string v = quote(value, " ");
    std::replace(n.begin(), n.end(), ' ', '+');
    std::replace(v.begin(), v.end(), ' ', '+');
    out += n + "=" + v;
  }
  return out;
}

// What a client needs of its configuration, copied at construction. The settings are not written
// again after that, so concurrent requests read them without a lock; only the limits can change
// later and have a mutex, and the pool has its own.
struct RESTClientObject::Impl {
  bool verify_ssl = true;
  std::optional<std::string> ca_cert;
  std::optional<std::string> cert_file;
  std::optional<std::string> key_file;
  // False switches the host name check off, true changes nothing, and a string is the name to
  // check the certificate against in place of the URL's host.
  std::optional<std::variant<bool, std::string>> assert_hostname;
  std::optional<std::string> proxy;
  std::optional<std::map<std::string, std::string>> proxy_headers;
  // Further tries after the first one; unset means none.
  std::optional<int> retries;
  // How many live connections each single handle may cache, as opposed to how many handles the
  // pool keeps.
  long pools_size = 4;
  std::shared_ptr<logging::Logger> logger = logging::get_logger(logging::kTransportLoggerName);
  std::unique_ptr<detail::HandlePool> pool;

  mutable std::mutex limits_mutex;
  TransferLimits limits;

  // Returns a copy, so a request works with one consistent set even if the limits are changed
  // while it is being prepared.
  TransferLimits transfer_limits() const {
    std::lock_guard lock(limits_mutex);
    return limits;
  }
};

RESTClientObject::RESTClientObject(const Configuration& c, int pools_size,
                                   std::optional<std::int64_t> maxsize)
    : impl_(std::make_unique<Impl>()) {
  // Has to come before any handle is created from the pool.
  global_init();
  impl_->verify_ssl = c.verify_ssl;
  impl_->ca_cert = c.ssl_ca_cert;
  impl_->cert_file = c.cert_file;
  impl_->key_file = c.key_file;
  impl_->assert_hostname = c.assert_hostname;
  // An empty proxy string counts as no proxy, and the proxy headers are then left out as well.
  if (c.proxy && !c.proxy->empty()) {
    impl_->proxy = c.proxy;
    impl_->proxy_headers = c.proxy_headers;
  }
  impl_->retries = c.retries;
  impl_->pools_size = pools_size;
  // An explicit maxsize goes before the configured one, and zero or less falls back to 4. The
  // number caps the idle handles kept, not the requests that may run at once: borrow() makes a new
  // handle whenever none is idle.
  const std::int64_t keep = maxsize ? *maxsize : c.connection_pool_maxsize;
  impl_->pool = std::make_unique<detail::HandlePool>(static_cast<std::size_t>(keep > 0 ? keep : 4));
}

// Applies to requests that read the limits afterwards; one already under way keeps its own copy.
void RESTClientObject::set_transfer_limits(const TransferLimits& limits) {
  std::lock_guard lock(impl_->limits_mutex);
  impl_->limits = limits;
}

// Defined here because destroying the unique_ptr needs the complete Impl type.
RESTClientObject::~RESTClientObject() = default;

// Checks the input and settles the body first, so that bad arguments or an unreadable file throw
// before a handle is taken. Then it borrows a handle, sets every option anew, since pooled handles
// come back reset, and performs the transfer with its retries. A failed transfer throws; an answer
// goes through finish_response, which throws for a status outside 2xx.
RESTResponse RESTClientObject::request(const std::string& verb, const std::string& url_in,
                                       const QueryParams& query_params, HeaderMap headers,
                                       const RequestBody& body, const RequestOptions& options) {
  const std::string method = upper(verb);
  for (const auto& [name, value] : headers) check_header(name, value);
  if (impl_->proxy_headers) {
    for (const auto& [name, value] : *impl_->proxy_headers) check_header(name, value);
  }
  const bool has_body = !std::holds_alternative<std::monostate>(body);
  if (!options.post_params.empty() && has_body) {
    throw ApiValueError("body parameter cannot be used with post_params parameter.");
  }
  // The default is added for every verb, so a GET without a content type sends this header too.
  if (!headers.get("Content-Type")) headers.add("Content-Type", "application/json");
  const std::string content_type = *headers.get("Content-Type");

  std::string url = url_in;
  // The "?" is joined on without looking at url_in, which must therefore bring no query of its own
  // when there are query parameters.
  if (!query_params.empty()) url += "?" + urlencode(query_params);

  // libcurl is given a pointer to these bytes and does not copy them, so the string must stay
  // unchanged until the last try is over.
  std::string payload;
  // Tells an empty body from no body at all, which the payload's length cannot do.
  bool send_payload = false;
  bool multipart = false;
  bool binary = false;
  // For other verbs, GET and HEAD among them, a given body is ignored and an upload file is not
  // even opened.
  const bool with_body = method == "POST" || method == "PUT" || method == "PATCH" ||
                         method == "OPTIONS" || method == "DELETE";
  if (with_body) {
    if (std::holds_alternative<FileBody>(body)) {
      // Sent as read from disk, whatever the content type.
    } else if (icontains(content_type, "json")) {
      // An empty box matches none of these branches and leaves the request without a payload, as a
      // missing body does.
      if (const auto* tree = std::get_if<Box<Json>>(&body); tree && tree->has_value()) {
        quorvane_sdk::detail::JsonWriter w(payload);
        w.json(**tree);
        send_payload = true;
      } else if (const auto* text = std::get_if<JsonText>(&body)) {
        // Already serialised, so it goes out byte for byte, unlike a plain string, which is
        // written as a JSON string value below.
        payload = text->text;
        send_payload = true;
      } else if (const auto* raw = std::get_if<std::string>(&body)) {
        quorvane_sdk::detail::JsonWriter w(payload);
        w.string(*raw);
        send_payload = true;
      }
    } else if (content_type == "application/x-www-form-urlencoded") {
      QueryParams fields;
      for (const auto& f : options.post_params) fields.emplace_back(f.name, f.value);
      payload = urlencode(fields);
      send_payload = true;
    } else if (content_type == "multipart/form-data") {
      // The parts are built further down, because libcurl creates them for a particular handle.
      multipart = true;
    } else if (const auto* raw = std::get_if<std::string>(&body)) {
      payload = *raw;
      send_payload = true;
      // Affects the wire trace only, which then shows the size in place of the bytes.
      binary = !icontains(content_type, "text");
    } else if (!std::holds_alternative<FileBody>(body)) {
      // Reached when the content type is none of the above and the body is not a string, including
      // when there is no body. Status 0 says that no answer was involved.
      throw ApiException(0, kCannotPrepare);
    }
  }

  std::optional<FileSource> file;
  if (const auto* upload = std::get_if<FileBody>(&body); upload && with_body) {
    // Declared before the handle is borrowed, so a missing file throws with nothing to give back,
    // and the source outlives the handle's use of it.
    file.emplace(upload->path);
  }

  CURL* h = impl_->pool->borrow();
  // Gives the handle back on every way out, exceptions included. Being declared before the lists
  // and the form, it is destroyed after them, and the reset in give_back then drops the handle's
  // pointers to them.
  struct Return {
    detail::HandlePool& pool;
    CURL* h;
    ~Return() { pool.give_back(h); }
  } give_back{*impl_->pool, h};

  CurlList header_list;
  for (const auto& [name, value] : headers) {
    // libcurl writes this header itself for a form, with the boundary that separates the parts;
    // the caller's value would lack it.
    if (multipart && iequals(name, "Content-Type")) continue;
    // In libcurl's notation "Name:" with nothing after it removes a header, while "Name;" sends it
    // with an empty value.
    header_list.add(value.empty() ? name + ";" : name + ": " + value);
  }
  // Keeps libcurl from announcing "Expect: 100-continue" and waiting for a go-ahead before larger
  // bodies.
  header_list.add("Expect:");
  if (!headers.get("Accept")) header_list.add("Accept:");  // curl would send its own
  CurlList proxy_list;
  curl_mime* mime = nullptr;
  // Holds a reference to the pointer, because the form is created only later; freeing a null one
  // does nothing.
  struct MimeGuard {
    curl_mime*& m;
    ~MimeGuard() { curl_mime_free(m); }
  } mime_guard{mime};

  ResponseState state;
  char error[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
  // Stops libcurl from using signals for time-outs, which would not work in a program with several
  // threads.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, header_list.list);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &state);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, on_header);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &state);
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
  // Addresses come from replies too (the storage upload address): nothing but HTTPS is spoken.
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(h, CURLOPT_MAXCONNECTS, impl_->pools_size);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, impl_->verify_ssl ? 1L : 0L);
  // 2 demands that the certificate match the host name; 0 leaves the name unchecked.
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, impl_->verify_ssl ? 2L : 0L);
  if (impl_->ca_cert) curl_easy_setopt(h, CURLOPT_CAINFO, impl_->ca_cert->c_str());
  if (impl_->cert_file) curl_easy_setopt(h, CURLOPT_SSLCERT, impl_->cert_file->c_str());
  if (impl_->key_file) curl_easy_setopt(h, CURLOPT_SSLKEY, impl_->key_file->c_str());
  // Declared outside the branch, since libcurl still reads the list during the transfer.
  CurlList connect_to;
  if (impl_->assert_hostname) {
    if (const bool* b = std::get_if<bool>(&*impl_->assert_hostname); b && !*b) {
      // Only the name check goes; whether the certificate chain is verified still follows
      // verify_ssl.
      curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 0L);
    } else if (const auto* name = std::get_if<std::string>(&*impl_->assert_hostname)) {
      // Verify the certificate for `name` while connecting to the URL's own host.
      const std::string host = host_of(url);
      const std::string port = port_of(url);
      std::string renamed = url;
      // The URL takes the expected name, so TLS and the Host header use it too, while CONNECT_TO
      // leads the connection back. With host a.b, name c.d and port 8443 the entry reads
      // "c.d:8443:a.b:8443".
      renamed.replace(renamed.find(host), host.size(), *name);
      url = renamed;
      curl_easy_setopt(h, CURLOPT_URL, url.c_str());
      connect_to.add(*name + ":" + port + ":" + host + ":" + port);
      curl_easy_setopt(h, CURLOPT_CONNECT_TO, connect_to.list);
    }
  }
  // The configuration alone decides the proxy: none of the environment's proxy variables.
  curl_easy_setopt(h, CURLOPT_PROXY, impl_->proxy ? impl_->proxy->c_str() : "");
  if (impl_->proxy) {
    // An empty list overrides the environment's no_proxy, so no host slips past the configured
    // proxy.
    curl_easy_setopt(h, CURLOPT_NOPROXY, "");
    if (impl_->proxy_headers) {
      for (const auto& [name, value] : *impl_->proxy_headers) proxy_list.add(name + ": " + value);
      curl_easy_setopt(h, CURLOPT_PROXYHEADER, proxy_list.list);
      // Keeps the two sets apart: the proxy gets only its own headers when the tunnel is opened,
      // and the service does not see them.
      curl_easy_setopt(h, CURLOPT_HEADEROPT, CURLHEADER_SEPARATE);
    }
  }
  // The transport's limits first; a request's own time-outs take their place.
  const TransferLimits limits = impl_->transfer_limits();
  // Zero or less leaves libcurl's own default in force.
  if (limits.connect_timeout.count() > 0) {
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(limits.connect_timeout.count()));
  }
  if (limits.low_speed_time.count() > 0) {
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(limits.low_speed_limit));
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.low_speed_time.count()));
  }
  if (options.request_timeout) {
    if (const auto* total = std::get_if<std::int64_t>(&*options.request_timeout)) {
      // Whole seconds for one complete transfer. Each retry starts the count again, so a request
      // with retries can take longer in total.
      if (*total > 0) curl_easy_setopt(h, CURLOPT_TIMEOUT, static_cast<long>(*total));
    } else {
      const auto& [connect, read] = std::get<std::pair<double, double>>(*options.request_timeout);
      if (connect > 0) {
        // Seconds to milliseconds: 2.5 becomes 2500.
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connect * 1000));
      }
      if (read > 0) {
        // No byte for `read` seconds ends the request.
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
        // Rounded up because libcurl takes whole seconds and reads 0 as no limit: 0.3 becomes 1,
        // where plain truncation would switch the check off.
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, static_cast<long>(std::ceil(read)));
      }
    }
  }
  if (method == "HEAD") {
    // Setting the verb alone would leave libcurl waiting for a body that a HEAD answer does not
    // have.
    curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
  } else if (method != "GET") {
    // Changes only the verb on the request line; how a body is sent is decided by the form, upload
    // or post options below.
    curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, method.c_str());
  }
  if (multipart) {
    mime = curl_mime_init(h);
    for (const auto& f : options.post_params) {
      curl_mimepart* part = curl_mime_addpart(mime);
      curl_mime_name(part, f.name.c_str());
      // The explicit size lets a field hold zero bytes, as file contents may.
      curl_mime_data(part, f.value.data(), f.value.size());
      if (f.file_name) curl_mime_filename(part, f.file_name->c_str());
      if (f.mime_type) curl_mime_type(part, f.mime_type->c_str());
    }
    curl_easy_setopt(h, CURLOPT_MIMEPOST, mime);
  } else if (file) {
    curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(file->size()));
    curl_easy_setopt(h, CURLOPT_READFUNCTION, FileSource::read);
    curl_easy_setopt(h, CURLOPT_READDATA, &*file);
    // Lets libcurl go back to the start of the file when it resends by itself; the retry loop
    // rewinds on its own.
    curl_easy_setopt(h, CURLOPT_SEEKFUNCTION, FileSource::seek);
    curl_easy_setopt(h, CURLOPT_SEEKDATA, &*file);
  } else if (send_payload || method == "POST" || method == "PUT" || method == "PATCH") {
    // Without a body these verbs still say so: Content-Length 0.
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, payload.data());
    // With the length given, libcurl does not look for a terminating zero, so binary payloads go
    // out whole.
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(payload.size()));
  }

  if (logging::wire_trace()) {
    std::string target = url;
    // Only the query is hidden; the path stays readable. A target without a query gets the marker
    // too.
    if (options.secret_query) target = target.substr(0, target.find('?')) + "?[redacted]";
    std::string trace = "send: " + method + " " + target + " HTTP/1.1\n";
    for (const auto& [name, value] : headers) {
      trace += "send: " + name + ":" + (is_secret_header(name) ? "" : " " + value) + "\n";
    }
    if (file) {
      trace += "send: [" + std::to_string(file->size()) + " bytes]\n";
    } else if (send_payload) {
      trace += binary ? "send: [" + std::to_string(payload.size()) + " bytes]\n"
                      : "send: " + payload + "\n";
    } else if (multipart) {
      trace += "send: [" + std::to_string(options.post_params.size()) + " form parts]\n";
    }
    // Written as one string, so that the lines of a request stay together when several threads
    // trace.
    std::fputs(trace.c_str(), stdout);
    std::fflush(stdout);
  }

  // A request that failed before it was sent may go again whatever its verb; one that may
  // have reached the service only when repeating it changes nothing there.
  const bool idempotent = method == "GET" || method == "HEAD" || method == "PUT" ||
                          method == "DELETE" || method == "OPTIONS";
  SendOnce send_once{.repeatable = idempotent};
  curl_easy_setopt(h, CURLOPT_PREREQFUNCTION, SendOnce::on_connection);
  curl_easy_setopt(h, CURLOPT_PREREQDATA, &send_once);
  CURLcode rc = curl_easy_perform(h);
  // With retries at 2 there are at most three transfers, one straight after the other. A stop by
  // SendOnce or a failed file read yields a code that is not retryable and ends the loop.
  for (int attempt = 0; rc != CURLE_OK && retryable(rc) && (idempotent || !was_sent(h)) &&
                        impl_->retries && attempt < *impl_->retries;
       ++attempt) {
    // Drops what the failed try had received, or the next body would be appended to it. The object
    // is assigned in place, so the pointers held by the callbacks stay valid.
    state = ResponseState();
    error[0] = '\0';
    // Without this the first connection of the new try would count as the second, and a POST that
    // had never been sent would be stopped.
    send_once.connections = 0;
    // The failed try may have read part of the file, and the full length is announced again.
    if (file) file->rewind();
    rc = curl_easy_perform(h);
  }
  if (rc != CURLE_OK) {
    // Asked first, as is the file check next, because libcurl's own code would only say that a
    // callback aborted the transfer.
    if (send_once.stopped) {
      throw TransportError("ConnectionError",
                           "the connection ended after the request was sent, before any answer",
                           static_cast<int>(CURLE_GOT_NOTHING));
    }
    if (file && file->failed()) {
      throw TransportError("TransportError",
                           "cannot read the upload file \"" + file->path().string() + "\"",
                           static_cast<int>(rc));
    }
    // The buffer holds details of this failure but may be empty, in which case the general text
    // for the code is used.
    const std::string message = error[0] ? error : curl_easy_strerror(rc);
    if (is_tls_failure(rc)) throw ApiException(0, "SSLError\n" + message);
    throw TransportError(transport_kind(rc), message, static_cast<int>(rc));
  }
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);

  if (logging::wire_trace()) {
    std::string trace = "reply: HTTP/1.1 " + std::to_string(status) + " " + state.reason + "\n";
    for (const auto& [name, value] : state.headers) {
      trace += "header: " + name + ":" + (is_secret_header(name) ? "" : " " + value) + "\n";
    }
    std::fputs(trace.c_str(), stdout);
    std::fflush(stdout);
  }
  // Checked beforehand to spare decoding and redacting the body when debug output is off. The log
  // comes before the status is judged, so error bodies appear in it too.
  if (impl_->logger->enabled_for(logging::Level::kDebug)) {
    impl_->logger->debug("response body: " +
                         detail::redact_url_queries(body_text(state.body, "utf-8")));
  }
  // Moved only now, since the trace and the log above still read the state.
  return detail::finish_response(status, std::move(state));
}

RESTResponse RESTClientObject::get(const std::string& url, HeaderMap headers,
                                   const QueryParams& query_params, const RequestOptions& options) {
  return request("GET", url, query_params, std::move(headers), {}, options);
}

RESTResponse RESTClientObject::head(const std::string& url, HeaderMap headers,
                                    const QueryParams& query_params,
                                    const RequestOptions& options) {
  return request("HEAD", url, query_params, std::move(headers), {}, options);
}

RESTResponse RESTClientObject::options(const std::string& url, HeaderMap headers,
                                       const QueryParams& query_params, const RequestBody& body,
                                       const RequestOptions& options) {
  return request("OPTIONS", url, query_params, std::move(headers), body, options);
}

RESTResponse RESTClientObject::post(const std::string& url, HeaderMap headers,
                                    const QueryParams& query_params, const RequestBody& body,
                                    const RequestOptions& options) {
  // POST and PATCH are the verbs here that are not repeated once the request may have been sent.
  return request("POST", url, query_params, std::move(headers), body, options);
}

RESTResponse RESTClientObject::put(const std::string& url, HeaderMap headers,
                                   const QueryParams& query_params, const RequestBody& body,
                                   const RequestOptions& options) {
  return request("PUT", url, query_params, std::move(headers), body, options);
}

RESTResponse RESTClientObject::patch(const std::string& url, HeaderMap headers,
                                     const QueryParams& query_params, const RequestBody& body,
                                     const RequestOptions& options) {
  return request("PATCH", url, query_params, std::move(headers), body, options);
}

RESTResponse RESTClientObject::delete_(const std::string& url, HeaderMap headers,
                                       const QueryParams& query_params, const RequestBody& body,
                                       const RequestOptions& options) {
  // Unlike get and head, this passes a body on; with the default content type and no body, the
  // request simply goes without one.
  return request("DELETE", url, query_params, std::move(headers), body, options);
}

}  // namespace quorvane_sdk::rest
