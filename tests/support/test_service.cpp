// The local HTTPS test service: certificate, listener, recording, scripts and the fake resources.
#include "support/test_service.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <variant>

namespace quorvane_sdk::testing {
namespace {

using Json = nlohmann::ordered_json;

// Changes ASCII letters only and ignores the locale; bytes from 0x80 up pass through untouched, so
// UTF-8 text stays intact.
std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool iequals(std::string_view a, std::string_view b) { return lower(a) == lower(b); }

// Takes the oldest entry off this thread's OpenSSL error queue and puts its text behind `what`. It
// must be called before another OpenSSL call on the thread can add to or clear that queue.
[[noreturn]] void fail_openssl(const std::string& what) {
  char text[256] = "";
  ERR_error_string_n(ERR_get_error(), text, sizeof text);
  throw std::runtime_error("test service: " + what + ": " + text);
}

// ---------------------------------------------------------------------------------------------
// Certificate

struct KeyFree {
  void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
struct CertFree {
  void operator()(X509* p) const { X509_free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;
using CertPtr = std::unique_ptr<X509, CertFree>;

// Names `cert` as both issuer and subject in the context, because the certificate signs itself.
// Values such as "hash" and "keyid:always" are computed from that context, so they depend on what
// `cert` already holds when this is called.
void add_extension(X509* cert, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (ext == nullptr) fail_openssl(std::string("certificate extension ") + value);
  // X509_add_ext stores a copy, so `ext` still belongs to this function and is freed before the
  // result is looked at. The -1 appends the extension behind those already present.
  const int ok = X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
  if (ok != 1) fail_openssl(std::string("certificate extension ") + value);
}

// A self-signed certificate that is its own trust anchor, valid for 127.0.0.1 and localhost.
CertPtr make_certificate(EVP_PKEY* key) {
  CertPtr cert(X509_new());
  if (!cert) fail_openssl("X509_new");
  // The version field counts from zero, so 2 means X.509 v3, the version that allows extensions.
  X509_set_version(cert.get(), 2);
  unsigned char serial[16];
  if (RAND_bytes(serial, sizeof serial) != 1) fail_openssl("serial number");
  serial[0] &= 0x7f;  // a positive serial number
  BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
  if (bn == nullptr || BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get())) == nullptr) {
    // `bn` is a raw pointer and fail_openssl() throws, so it has to be released first. BN_free
    // accepts null, which covers a failed BN_bin2bn.
    BN_free(bn);
    fail_openssl("serial number");
  }
  BN_free(bn);
  // Starting the validity an hour in the past keeps the certificate acceptable to a peer whose
  // clock runs slightly behind.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7L * 24 * 3600);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("Quorvane test service"), -1,
                             -1, 0);
  // Using the subject as issuer is what makes the certificate self-signed, so a client that trusts
  // ca_file() needs no further chain.
  X509_set_issuer_name(cert.get(), name);
  // The public key has to be in place before the extensions, since the subject key identifier
  // below is a hash of it.
  if (X509_set_pubkey(cert.get(), key) != 1) fail_openssl("public key");
  add_extension(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
  add_extension(cert.get(), NID_key_usage, "critical,digitalSignature,keyCertSign");
  add_extension(cert.get(), NID_ext_key_usage, "serverAuth,clientAuth");
  add_extension(cert.get(), NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
  // Must come before the authority key identifier. That one copies the issuer's subject key
  // identifier, and the issuer is this same certificate, so the value has to exist by then.
  add_extension(cert.get(), NID_subject_key_identifier, "hash");
  add_extension(cert.get(), NID_authority_key_identifier, "keyid:always");
  // Signing comes last because the signature covers the fields and extensions set above; a change
  // after it would make the signature invalid. X509_sign returns the signature's size, so 0 is the
  // failure value.
  if (X509_sign(cert.get(), key, EVP_sha256()) == 0) fail_openssl("signing the certificate");
  return cert;
}

// Writes the key as unencrypted PEM: no cipher and no passphrase are passed, so a reader can load
// the file without being asked for one.
void write_key(EVP_PKEY* key, const std::string& path) {
  BIO* bio = BIO_new_file(path.c_str(), "w");
  if (bio == nullptr) fail_openssl("writing " + path);
  const int ok = PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
  BIO_free(bio);
  if (ok != 1) fail_openssl("writing " + path);
}

void write_certificate(X509* cert, const std::string& path) {
  BIO* bio = BIO_new_file(path.c_str(), "w");
  if (bio == nullptr) fail_openssl("writing " + path);
  const int ok = PEM_write_bio_X509(bio, cert);
  BIO_free(bio);
  if (ok != 1) fail_openssl("writing " + path);
}

// mkdtemp overwrites the six X characters inside `templ` itself, which is why it gets the string's
// writable buffer and why `templ` holds the real path afterwards. The caller has to remove the
// directory.
std::filesystem::path make_temp_directory() {
  std::string templ = (std::filesystem::temp_directory_path() / "quorvane-test-service-XXXXXX");
  if (::mkdtemp(templ.data()) == nullptr) {
    throw std::runtime_error("test service: cannot create a temporary directory under " +
                             std::filesystem::temp_directory_path().string());
  }
  return templ;
}

// ---------------------------------------------------------------------------------------------
// Open connections. The HTTP layer keeps an idle connection open until its keep-alive time
// runs out and only then lets stop() finish; shutting the sockets down ends them at once.

class Connections {
 public:
  // Called from the TLS callback when a session starts its first handshake. Once shut_down_all()
  // has run, a late connection is ended here instead of being stored, since nothing would walk the
  // set again.
  void add(int fd) {
    std::lock_guard lock(mutex_);
    if (stopping_) {
      ::shutdown(fd, SHUT_RDWR);
    } else {
      fds_.insert(fd);
    }
  }
  // Runs while the TLS session is being freed and the descriptor is still open. Erasing it later
  // could remove the entry of a new connection that was given the same number.
  void remove(int fd) {
    std::lock_guard lock(mutex_);
    fds_.erase(fd);
  }
  // Ends the connection whose peer is at `peer_port`.
  void shut_down_peer(int peer_port) {
    std::lock_guard lock(mutex_);
    // The sockets are shut down, not closed: the HTTP layer still owns the descriptor, notices the
    // end of the stream and closes it itself. The entry stays in the set until release_tracked()
    // removes it.
    for (int fd : fds_) {
      sockaddr_in peer{};
      socklen_t length = sizeof peer;
      if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) == 0 &&
          peer.sin_family == AF_INET && ntohs(peer.sin_port) == peer_port) {
        ::shutdown(fd, SHUT_RDWR);
      }
    }
  }
  void shut_down_all() {
    std::lock_guard lock(mutex_);
    // The flag is set under the same lock as the walk, so a connection is either in the set and
    // ended here, or arrives later in add() and meets the flag. No connection slips between the
    // two.
    stopping_ = true;
    for (int fd : fds_) ::shutdown(fd, SHUT_RDWR);
  }

 private:
  std::mutex mutex_;
  std::set<int> fds_;
  bool stopping_ = false;
};

// Held by each TLS session; its release runs in SSL_free, before the socket is closed, so a
// tracked descriptor is never one that the process has reused.
struct TrackedSocket {
  // A borrowed pointer: the Connections object has to outlive the TLS sessions. Impl declares it
  // before the server, and the destructor of TestService resets the server first.
  Connections* connections;
  int fd;
};

void release_tracked(void*, void* ptr, CRYPTO_EX_DATA*, int, long, void*) {
  auto* tracked = static_cast<TrackedSocket*>(ptr);
  // The callback is registered for the whole process, so OpenSSL also runs it for sessions that
  // on_tls_event() never tagged, such as those of a client in the same process. Their pointer is
  // null.
  if (tracked == nullptr) return;
  tracked->connections->remove(tracked->fd);
  delete tracked;
}

int session_index() {
  // The index is allocated once, at first use, and C++ makes that initialization thread-safe. A
  // second allocation would give another slot, and the tags stored under the first would no longer
  // be found.
  static const int index = SSL_get_ex_new_index(0, nullptr, nullptr, nullptr, &release_tracked);
  return index;
}

int context_index() {
  // No release callback is registered here, because the context merely points at the Connections
  // object and doesn't own it.
  static const int index = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
  return index;
}

void on_tls_event(const SSL* ssl, int where, int) {
  // OpenSSL reports many points of a session through this callback, and just the start of a
  // handshake matters here. The second test skips a session that already carries its tag, so a
  // further handshake doesn't add a second TrackedSocket.
  if ((where & SSL_CB_HANDSHAKE_START) == 0 || SSL_get_ex_data(ssl, session_index()) != nullptr) {
    return;
  }
  auto* connections =
      static_cast<Connections*>(SSL_CTX_get_ex_data(SSL_get_SSL_CTX(ssl), context_index()));
  const int fd = SSL_get_fd(ssl);
  if (connections == nullptr || fd < 0) return;
  auto* tracked = new TrackedSocket{connections, fd};
  // The callback gets a const session; the tag is owned by it and released with it.
  if (SSL_set_ex_data(const_cast<SSL*>(ssl), session_index(), tracked) != 1) {
    // The tag is attached before the descriptor is added to the set. If attaching fails, nothing
    // would later call remove(), so the connection is left untracked instead of leaving a stale
    // number behind.
    delete tracked;
    return;
  }
  connections->add(fd);
}

// ---------------------------------------------------------------------------------------------
// Small helpers of the fake

int hex_value(char c) {
  // Returns 0 to 15, or -1 for a character that is no hex digit, which percent_decode() uses to
  // recognise a malformed escape.
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes "%2F" as 2 * 16 + 15 = 47, which is '/'. A malformed or cut-off escape such as "%2" or
// "%zz" is kept literally and is no error. `plus_is_space` is set for queries; in a path a '+'
// stands for itself.
std::string percent_decode(std::string_view text, bool plus_is_space) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Both digits must lie inside the text: for "%2F" at i = 0 the test is 2 < 3, while "%2" fails
    // with 2 < 2 and its '%' is copied as it is.
    if (c == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 &&
        hex_value(text[i + 2]) >= 0) {
      out += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
      i += 2;
    } else if (c == '+' && plus_is_space) {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

// Keeps empty parts and returns at least one part, so "/v0/projects" gives "", "v0", "projects"
// and an empty text gives one empty part. The parts are views into `text`, which must outlive
// them.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// Query pairs, decoded, in the order sent.
std::vector<std::pair<std::string, std::string>> query_pairs(std::string_view query) {
  std::vector<std::pair<std::string, std::string>> pairs;
  if (query.empty()) return pairs;
  for (std::string_view part : split(query, '&')) {
    if (part.empty()) continue;
    // The first '=' separates key and value, so "a=b=c" gives "a" and "b=c". Without one, `eq` is
    // npos, substr(0, npos) takes the whole part as key and the value is empty.
    const std::size_t eq = part.find('=');
    pairs.emplace_back(
        percent_decode(part.substr(0, eq), true),
        eq == std::string_view::npos ? std::string() : percent_decode(part.substr(eq + 1), true));
  }
  return pairs;
}

// Formats the current time in UTC, moved by the offset, with a resolution of one second. The
// result has 20 characters, which fits the buffer with room to spare.
std::string iso_time(long offset_seconds = 0) {
  const std::time_t t = std::time(nullptr) + offset_seconds;
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return text;
}

// Gives two characters for each byte, high half first: 0xa7 becomes "a7", and 16 bytes become a
// text of 32 characters.
std::string random_hex(std::size_t bytes) {
  std::vector<unsigned char> buffer(bytes);
  if (RAND_bytes(buffer.data(), static_cast<int>(buffer.size())) != 1) fail_openssl("RAND_bytes");
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : buffer) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

Reply json_reply(int status, const Json& body) {
  return Reply{.status = status, .body = body.dump()};
}

Reply error_reply(int status, std::string_view code, std::string_view message) {
  return json_reply(status, Json{{"severity", "ERROR"}, {"code", code}, {"message", message}});
}

// The empty content type is a signal to Impl::handle(), which then sets the body directly and
// sends no Content-Type header.
Reply no_content() { return Reply{.status = 204, .content_type = ""}; }

// An operation of the service's interface: name, method and path template, whose "{...}"
// segments become "*" in `pattern`.
struct ServiceOperation {
  std::string name;
  std::string method;
  std::string path;
  std::vector<std::string> pattern;
};

// The operations of the interface document, read once.
const std::vector<ServiceOperation>& service_operations() {
  // Initialized by a lambda at the first call. If the document can't be read, the exception leaves
  // the static uninitialized and the next call tries again; during a request, Impl::handle() turns
  // the exception into a 500 reply.
  static const std::vector<ServiceOperation> operations = [] {
    std::vector<ServiceOperation> out;
    const YAML::Node document = YAML::LoadFile(QUORVANE_OPERATIONS_SCHEMA);
    for (const auto& path : document["paths"]) {
      const std::string text = path.first.as<std::string>();
      std::vector<std::string> pattern;
      // Dropping the leading '/' avoids an empty first segment, so "/projects/{projectId}" becomes
      // "projects", "*". This has the same shape as the routes and the segments that api() gets.
      for (std::string_view part : split(std::string_view(text).substr(1), '/')) {
        pattern.emplace_back(part.size() > 1 && part.front() == '{' && part.back() == '}' ? "*"
                                                                                          : part);
      }
      // Each key under a path is read as a method and must hold an operationId; a key without one
      // makes as<> throw. The verb is upper-cased, "get" to "GET", because request methods are
      // compared exactly.
      for (const auto& method : path.second) {
        std::string verb = method.first.as<std::string>();
        for (char& c : verb) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        out.push_back({method.second["operationId"].as<std::string>(), verb, text, pattern});
      }
    }
    return out;
  }();
  return operations;
}

// Whether `segments` fill `pattern`, where "*" takes one non-empty segment; `ids` gets those.
template <typename Pattern>
bool matches(const Pattern& pattern, const std::vector<std::string>& segments,
             std::vector<std::string>& ids) {
  // There is no wildcard for several segments, so the counts must be equal. After a false result
  // `ids` may hold the segments taken before the mismatch, so callers may use it only after a true
  // one.
  if (pattern.size() != segments.size()) return false;
  ids.clear();
  for (std::size_t i = 0; i < segments.size(); ++i) {
    if (pattern[i] == "*") {
      if (segments[i].empty()) return false;
      ids.push_back(segments[i]);
    } else if (pattern[i] != segments[i]) {
      return false;
    }
  }
  return true;
}

// `object`'s members with the keys of `order` first, in that order, then the others.
Json in_order(const Json& object, std::initializer_list<const char*> order) {
  // ordered_json keeps insertion order, so building a new object is what moves the keys. A key of
  // `order` that `object` lacks is skipped, not filled with null.
  Json out = Json::object();
  for (const char* key : order) {
    if (object.contains(key)) out[key] = object.at(key);
  }
  for (const auto& [key, value] : object.items()) {
    if (!out.contains(key)) out[key] = value;
  }
  return out;
}

// "INFO" and unknown words both rank 0, so neither can displace a known finding in
// set_check_severities().
int severity_rank(std::string_view severity) {
  if (severity == "ERROR") return 3;
  if (severity == "WARNING") return 2;
  if (severity == "SUCCESS") return 1;
  return 0;
}

constexpr const char* kRedacted = "(redacted)";

// Affects what format_request() prints. The recorded request keeps the real value, so a test can
// still compare it.
bool is_credential(std::string_view header) {
  return iequals(header, "X-API-KEY") || iequals(header, "Authorization") ||
         iequals(header, "Proxy-Authorization") || iequals(header, "Cookie");
}

// Accepts tab, line feed and carriage return but no other control character below 0x20. The bytes
// are read as unsigned, because a plain char may be negative and would fail the comparisons with
// 0x80 and above.
bool is_printable_utf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      if (c < 0x20 && c != '\n' && c != '\r' && c != '\t') return false;
      ++i;
      continue;
    }
    // The lead byte gives the length: 0xc3 gives 2, 0xe2 gives 3. Bytes 0x80 to 0xbf are
    // continuation bytes and 0xc0 and 0xc1 could only start an overlong form, so they give 0 and
    // are refused; above 0xf4 lies beyond the Unicode range.
    const std::size_t length = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 ? 2 : 0;
    if (length == 0 || c > 0xf4 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

}  // namespace

// Compares names without regard to case and returns a copy of the first match. A header sent with
// an empty value gives an empty string, a missing one gives nullopt.
std::optional<std::string> RecordedRequest::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (iequals(key, name)) return value;
  }
  return std::nullopt;
}

// Prints the request line, the status and the headers, then the body in the most readable form
// that fits: indented JSON, short printable text, or else just its size.
std::string format_request(const RecordedRequest& request) {
  std::ostringstream out;
  out << request.method << ' ' << request.path;
  if (!request.query.empty()) out << '?' << request.query;
  out << "  -> " << request.status << '\n';
  for (const auto& [name, value] : request.headers) {
    out << "  " << name << ": " << (is_credential(name) ? kRedacted : value) << '\n';
  }
  if (request.body.empty()) return out.str();
  const std::string type = lower(request.header("Content-Type").value_or(""));
  // With exceptions off, a body that isn't JSON yields a discarded value instead of throwing. An
  // octet-stream body is given that value directly, so an upload whose bytes happen to be valid
  // JSON is still shown by its size.
  const Json json = type.find("octet-stream") == std::string::npos
                        ? Json::parse(request.body, nullptr, false)
                        : Json(Json::value_t::discarded);
  std::string text;
  if (!json.is_discarded()) {
    text = json.dump(2, ' ', false, Json::error_handler_t::replace);
  } else if (type.find("octet-stream") == std::string::npos && request.body.size() <= 2000 &&
             is_printable_utf8(request.body)) {
    text = request.body;
  } else {
    out << "  (" << request.body.size() << " bytes)\n";
    return out.str();
  }
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) out << "  " << line << '\n';
  return out.str();
}

// ---------------------------------------------------------------------------------------------

struct TestService::Impl {
  // `replies` is not empty, because TestService::script() erases the entry instead of storing an
  // empty list. `next` counts the calls and may run past the end; the last reply then repeats.
  struct Script {
    std::vector<Reply> replies;
    std::size_t next = 0;
  };
  // `after` is the number of calls of the operation that go through before the reply takes over.
  // The failure stays in force until fail() replaces it.
  struct Failure {
    Reply reply;
    std::size_t after = 0;
  };
  // `bytes` stays unset until a PUT arrives. An upload of zero bytes sets it to an empty string,
  // so it still counts as an upload.
  struct Storage {
    std::string signature;
    std::optional<std::string> bytes;
  };
  // Takes its own copy of the status list when it is created, so a later set_import_statuses()
  // applies to new imports only. `geometry_id` is empty until the job first reaches FINISHED.
  struct ImportJob {
    std::string project_id;
    Json request;
    std::vector<std::string> statuses;
    std::size_t next = 0;
    std::string status;
    std::string geometry_id;
  };
  struct Geometry {
    std::string project_id;
    Json record;
  };
  // `spec` is the request body as text, not as parsed JSON, so a test reads back exactly the bytes
  // that the client sent.
  struct Simulation {
    std::string project_id;
    std::string spec;
  };
  struct Run {
    std::string project_id;
    std::string simulation_id;
    Json record;
    bool started = false;
    std::vector<std::string> statuses;
    std::size_t next = 0;
  };
  // A routed request: the identifiers that the route's wildcards took, and the raw query.
  struct Call {
    // The members refer to objects owned by handle() and api(), so a Call must not be kept beyond
    // the request it was made for.
    const httplib::Request& request;
    const std::vector<std::string>& ids;
    std::string_view query;
  };

  std::filesystem::path directory;
  std::string ca_file;
  std::string key_file;
  int port = 0;
  // Declared before `server`, so it is destroyed after it: freeing a TLS session calls back into
  // this object.
  Connections connections;
  std::unique_ptr<httplib::SSLServer> server;
  std::thread thread;
  // Written by the listener thread and read by the destructor. It ends the destructor's wait when
  // the listener returned without ever being seen running.
  std::atomic<bool> listener_done{false};

  // Guards the members that follow. The methods of Impl that work on them expect handle() to hold
  // it and don't lock again, since a std::mutex can't be locked twice by one thread.
  mutable std::mutex mutex;
  std::vector<std::shared_ptr<RecordedRequest>> requests;
  std::map<std::pair<std::string, std::string>, Script> scripts;

  // Fake knobs and state, under `mutex`.
  std::optional<std::string> api_key;
  std::map<Operation, Failure> failures;
  std::map<Operation, std::size_t> call_counts;
  std::vector<std::string> import_statuses{"FINISHED"};
  std::vector<std::string> run_statuses{"FINISHED"};
  std::vector<Entity> entities;
  std::size_t page_size = 100;
  Json check_reply = Json{{"severity", "INFO"}, {"entries", Json::array()}};
  Json estimate_reply = Json::parse(R"({
    "duration": {"value": "PT20M", "intervalMin": "PT10M", "intervalMax": "PT30M"},
    "computeResource": {"type": "CPU_HOURS", "value": 2.5, "intervalMin": 1.5, "intervalMax": 4.0},
    "cellCount": {"type": "CELLS", "value": 500000, "intervalMin": 400000, "intervalMax": 600000},
    "totalRunCount": 1})");
  // Unset means the three built-in results of run_results_page(). An empty list is a value of its
  // own and gives an empty page.
  std::optional<std::vector<Json>> run_results;
  // One counter serves every kind of resource, so numbers aren't reused between them: after
  // project "1001" the first storage slot is "st-2".
  long next_id = 1;
  std::map<std::string, Json> projects;
  std::map<std::string, Storage> storages;
  std::map<std::string, ImportJob> imports;
  std::map<std::string, Geometry> geometries;
  std::map<std::string, Simulation> simulations;
  std::map<std::string, Run> runs;

  std::string base_url() const { return "https://127.0.0.1:" + std::to_string(port); }

  std::string new_id(std::string_view prefix) {
    return std::string(prefix) + std::to_string(next_id++);
  }

  // Handles one request from recording to reply. Recording, answering and setting the status
  // happen under one lock, so requests() can't see an entry whose status is still missing, and the
  // fake's state changes one request at a time.
  void handle(const httplib::Request& req, httplib::Response& res) {
    auto record = std::make_shared<RecordedRequest>();
    record->method = req.method;
    // `target` is the address as sent, before any decoding. Scripts are matched and links are
    // built from this raw form, so path and query are cut from it here.
    const std::size_t question = req.target.find('?');
    record->path = req.target.substr(0, question);
    if (question != std::string::npos) record->query = req.target.substr(question + 1);
    for (const auto& [name, value] : req.headers) {
      // Added by the HTTP layer, not sent by the client.
      if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" ||
          name == "LOCAL_PORT") {
        continue;
      }
      record->headers.emplace_back(name, value);
    }
    record->body = req.body;

    std::unique_lock lock(mutex);
    requests.push_back(record);
    Reply reply;
    // An exception from the fake is turned into a reply, so the client gets a 500 with the reason
    // in its message and the request still gets a status in the record.
    try {
      reply = answer(req, *record);
    } catch (const std::exception& e) {
      reply = error_reply(500, "TEST_SERVICE_FAULT", e.what());
    }
    // Status 0 marks a request whose connection was cut without a response.
    record->status = reply.drop_connection ? 0 : reply.status;
    // The lock is released before the delay, so a slow reply holds up its own connection and not
    // the other requests or the test's own calls.
    lock.unlock();
    if (reply.delay.count() > 0) std::this_thread::sleep_for(reply.delay);
    if (reply.drop_connection) {
      // Ends the socket while the handler is still running, so the response that the HTTP layer
      // writes afterwards can't reach the client.
      connections.shut_down_peer(req.remote_port);
      return;
    }
    res.status = reply.status;
    for (const auto& [name, value] : reply.headers) res.set_header(name, value);
    if (reply.content_type.empty()) {
      res.body = std::move(reply.body);
    } else {
      res.set_content(reply.body, reply.content_type);
    }
  }

  // Chooses who replies: a script first, then the interface under /v0, the uploads and the
  // workbench page. A scripted reply skips the key check, the call counts and the failures set by
  // fail().
  Reply answer(const httplib::Request& req, const RecordedRequest& record) {
    if (auto it = scripts.find({record.method, record.path}); it != scripts.end()) {
      Script& script = it->second;
      // Holds at the last reply: with two replies, calls one to four take the indexes 0, 1, 1, 1.
      // Subtracting 1 relies on the list not being empty.
      const Reply& reply = script.replies[std::min(script.next, script.replies.size() - 1)];
      ++script.next;
      return reply;
    }
    // The path is split before it is decoded, so an encoded slash, "%2F", stays inside its segment
    // and doesn't start a new one.
    std::vector<std::string> segments;
    for (std::string_view part : split(record.path, '/')) {
      segments.push_back(percent_decode(part, false));
    }
    // A path starts with '/', so the first segment is empty.
    if (segments.size() >= 2 && segments[1] == "v0") {
      return api(req, std::vector<std::string>(segments.begin() + 2, segments.end()), record.query);
    }
    if (segments.size() == 3 && segments[1] == "storage") {
      if (record.method != "PUT") return error_reply(405, "METHOD_NOT_ALLOWED", "use PUT");
      // Uploads don't pass through api(), so they need no X-API-KEY; upload_file() checks the
      // signature in the address instead.
      return counted(Operation::kUploadFile,
                     [&] { return upload_file(req, segments[2], record.query); });
    }
    if (segments.size() >= 2 && segments[1] == "workbench" && record.method == "GET") {
      return Reply{.body = "<!DOCTYPE html><title>Quorvane workbench</title>",
                   .content_type = "text/html"};
    }
    return error_reply(404, "NOT_FOUND", "no resource at " + record.path);
  }

  template <typename F>
  Reply counted(Operation op, F&& run) {
    // Counts the call whether it then fails or runs, and keeps the number of calls before it. With
    // `after` = 2, the calls that see 0 and 1 run and the one that sees 2 gets the failure.
    const std::size_t calls = call_counts[op]++;
    if (auto it = failures.find(op); it != failures.end() && calls >= it->second.after) {
      return it->second.reply;
    }
    return run();
  }

  struct Route {
    const char* method;
    std::vector<std::string_view> pattern;  // "*" takes one non-empty segment
    Operation op;
  };

  static const std::vector<Route>& routes() {
    using O = Operation;
    // A new row needs a case in dispatch() and a matching operation in the interface document;
    // without the latter, played_operations() throws.
    static const std::vector<Route> table = {
        {"POST", {"projects"}, O::kCreateProject},
        {"GET", {"projects"}, O::kGetProjects},
        {"GET", {"projects", "*"}, O::kGetProject},
        {"PUT", {"projects", "*"}, O::kUpdateProject},
        {"POST", {"storage"}, O::kCreateStorage},
        {"POST", {"projects", "*", "geometryimports"}, O::kImportGeometry},
        {"GET", {"projects", "*", "geometryimports", "*"}, O::kGetGeometryImport},
        {"GET", {"projects", "*", "geometries", "*"}, O::kGetGeometry},
        {"PUT", {"projects", "*", "geometries", "*"}, O::kUpdateGeometry},
        {"GET", {"projects", "*", "geometries", "*", "mappings"}, O::kGetGeometryMappings},
        {"POST", {"projects", "*", "simulations"}, O::kCreateSimulation},
        {"GET", {"projects", "*", "simulations", "*"}, O::kGetSimulation},
        {"PUT", {"projects", "*", "simulations", "*"}, O::kUpdateSimulation},
        {"POST", {"projects", "*", "simulations", "*", "check"}, O::kCheckSimulationSetup},
        {"POST", {"projects", "*", "simulations", "*", "estimate"}, O::kEstimateSimulationSetup},
        {"POST", {"projects", "*", "simulations", "*", "runs"}, O::kCreateSimulationRun},
        {"GET", {"projects", "*", "simulations", "*", "runs", "*"}, O::kGetSimulationRun},
        {"PUT", {"projects", "*", "simulations", "*", "runs", "*"}, O::kUpdateSimulationRun},
        {"POST",
         {"projects", "*", "simulations", "*", "runs", "*", "start"},
         O::kStartSimulationRun},
        {"GET",
         {"projects", "*", "simulations", "*", "runs", "*", "results"},
         O::kGetSimulationRunResults},
    };
    return table;
  }

  // Resolves the address before it checks the key, so an unknown path gives 404 and a wrong method
  // 405 even without a key. An operation that is known but not played gives 501, and only after
  // the key check.
  Reply api(const httplib::Request& req, const std::vector<std::string>& segments,
            std::string_view query) {
    std::vector<std::string> ids;
    const Route* found = nullptr;
    for (const Route& route : routes()) {
      if (req.method == route.method && matches(route.pattern, segments, ids)) {
        found = &route;
        break;
      }
    }
    const ServiceOperation* unplayed = nullptr;
    if (found == nullptr) {
      // Tells the two refusals apart: if some operation has this path but none has this method,
      // the reply is 405, otherwise 404.
      bool path_known = false;
      for (const ServiceOperation& op : service_operations()) {
        if (!matches(op.pattern, segments, ids)) continue;
        path_known = true;
        if (req.method == op.method) {
          unplayed = &op;
          break;
        }
      }
      if (unplayed == nullptr) {
        return path_known ? error_reply(405, "METHOD_NOT_ALLOWED",
                                        req.method + " is not an operation on " + req.path)
                          : error_reply(404, "NOT_FOUND", "no resource at " + req.path);
      }
    }
    const std::string key = req.get_header_value("X-API-KEY");
    // Until set_api_key() is called any non-empty key is accepted; afterwards it must be equal to
    // the one set.
    if (key.empty() || (api_key && key != *api_key)) {
      return error_reply(401, "UNAUTHORIZED", "a valid X-API-KEY header is required");
    }
    if (unplayed != nullptr) {
      return error_reply(501, "NOT_IMPLEMENTED",
                         "the test service does not play " + unplayed->name + " (" +
                             unplayed->method + " " + unplayed->path + ")");
    }
    const Call call{req, ids, query};
    // Counting starts here, behind the key check, so a request refused with 401 neither counts as
    // a call nor uses up the `after` of a failure.
    return counted(found->op, [&] { return dispatch(found->op, call); });
  }

  // Check and estimate need the simulation to exist but don't look at its spec; they return the
  // replies that the test has set. kUploadFile has no row in routes(), so it falls through to the
  // 500.
  Reply dispatch(Operation op, const Call& call) {
    switch (op) {
      case Operation::kCreateProject:
        return create_project(call);
      case Operation::kGetProjects:
        return get_projects(call);
      case Operation::kGetProject:
        return get_project(call);
      case Operation::kUpdateProject:
        return update_project(call);
      case Operation::kCreateStorage:
        return create_storage();
      case Operation::kImportGeometry:
        return import_geometry(call);
      case Operation::kGetGeometryImport:
        return get_geometry_import(call);
      case Operation::kGetGeometry:
        return get_geometry(call);
      case Operation::kUpdateGeometry:
        return update_geometry(call);
      case Operation::kGetGeometryMappings:
        return get_geometry_mappings(call);
      case Operation::kCreateSimulation:
        return create_simulation(call);
      case Operation::kGetSimulation:
        return get_simulation(call);
      case Operation::kUpdateSimulation:
        return update_simulation(call);
      case Operation::kCheckSimulationSetup:
        return with_simulation(call, [&](Simulation&) { return json_reply(200, check_reply); });
      case Operation::kEstimateSimulationSetup:
        return with_simulation(call, [&](Simulation&) { return json_reply(200, estimate_reply); });
      case Operation::kCreateSimulationRun:
        return create_run(call);
      case Operation::kGetSimulationRun:
        return with_run(call, [&](Run& run) { return json_reply(200, read_run(run)); });
      case Operation::kUpdateSimulationRun:
        return update_run(call);
      case Operation::kStartSimulationRun:
        return start_run(call);
      case Operation::kGetSimulationRunResults:
        return run_results_page(call);
      case Operation::kUploadFile:
        break;
    }
    return error_reply(500, "TEST_SERVICE_FAULT", "unrouted operation");
  }

  // A JSON object body, or the reply that refuses the request.
  static std::variant<Json, Reply> object_body(const httplib::Request& req) {
    // Tests the start of the header, so "application/json; charset=utf-8" passes as well.
    if (lower(req.get_header_value("Content-Type")).rfind("application/json", 0) != 0) {
      return error_reply(415, "UNSUPPORTED_MEDIA_TYPE", "the body must be application/json");
    }
    Json body = Json::parse(req.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
      return error_reply(400, "INVALID_BODY", "the body must be a JSON object");
    }
    return body;
  }

  // Runs `run` with the parsed body, or returns the refusal without calling it. Callers that take
  // the body by value get a copy they can change freely.
  template <typename F>
  static Reply with_body(const httplib::Request& req, F&& run) {
    auto body = object_body(req);
    if (auto* refused = std::get_if<Reply>(&body)) return *refused;
    return run(std::get<Json>(body));
  }

  static Reply not_found(std::string_view what, std::string_view id) {
    return error_reply(404, "NOT_FOUND", std::string(what) + " " + std::string(id) + " not found");
  }

  // Projects

  static constexpr std::initializer_list<const char*> kProjectOrder = {
      "projectId", "spaceId",     "parentFolderId",    "createdAt",
      "name",      "description", "measurementSystem", "tags"};

  Reply create_project(const Call& call) {
    return with_body(call.request, [&](Json body) {
      if (!body.contains("name") || !body["name"].is_string() || !body.contains("description") ||
          !body["description"].is_string()) {
        return error_reply(400, "INVALID_PROJECT", "a project needs a name and a description");
      }
      // Ids start at "1001", because the counter starts at 1. The server sets projectId and
      // createdAt itself and overrides what the client sent, while spaceId and measurementSystem
      // are filled in only when missing.
      const std::string id = std::to_string(1000 + next_id++);
      body.erase("projectId");
      body["projectId"] = id;
      if (!body.contains("spaceId")) body["spaceId"] = "personal-space";
      body["createdAt"] = iso_time();
      if (!body.contains("measurementSystem")) body["measurementSystem"] = "SI";
      Json& stored = projects[id] = in_order(body, kProjectOrder);
      return json_reply(201, stored);
    });
  }

  Reply get_projects(const Call& call) {
    std::vector<Json> items;
    // The map sorts ids as text, which matches the order of creation as long as the ids have four
    // digits. The smallest limit accepted here is 10, while other lists take 1.
    for (const auto& [id, project] : projects) items.push_back(project);
    return page(call, items, 10);
  }

  Reply get_project(const Call& call) {
    auto it = projects.find(call.ids[0]);
    if (it == projects.end()) return not_found("project", call.ids[0]);
    return json_reply(200, it->second);
  }

  Reply update_project(const Call& call) {
    auto it = projects.find(call.ids[0]);
    if (it == projects.end()) return not_found("project", call.ids[0]);
    return with_body(call.request, [&](Json body) {
      Json& stored = it->second;
      // Sending the stored measurement system again is allowed; just a different one is refused.
      if (body.contains("measurementSystem") &&
          body["measurementSystem"] != stored["measurementSystem"]) {
        return error_reply(400, "INVALID_PROJECT", "the measurement system cannot change");
      }
      // The update replaces the whole project, so an omitted description is gone afterwards. These
      // three members belong to the server and are copied back over whatever the body holds.
      for (const char* key : {"projectId", "spaceId", "createdAt"}) body[key] = stored[key];
      stored = in_order(body, kProjectOrder);
      return no_content();
    });
  }

  // Storage and upload

  Reply create_storage() {
    const std::string id = new_id("st-");
    Storage& storage = storages[id];
    // The signature goes into the address handed out below and is what upload_file() compares, so
    // an address with another signature is refused.
    storage.signature = random_hex(16);
    return json_reply(
        201, Json{{"url", base_url() + "/storage/" + id + "?signature=" + storage.signature},
                  {"storageId", id},
                  {"expiresAt", iso_time(3600)}});
  }

  Reply upload_file(const httplib::Request& req, const std::string& id, std::string_view query) {
    auto it = storages.find(id);
    if (it == storages.end()) return not_found("storage", id);
    bool signed_ok = false;
    // The pairs arrive decoded, and other keys in the query are ignored. A second upload to the
    // same slot replaces the first.
    for (const auto& [key, value] : query_pairs(query)) {
      if (key == "signature" && value == it->second.signature) signed_ok = true;
    }
    if (!signed_ok) return error_reply(403, "FORBIDDEN", "the upload address is not signed");
    it->second.bytes = req.body;
    return Reply{.content_type = ""};
  }

  // Geometry import and geometries

  bool project_exists(const std::string& id) const { return projects.count(id) != 0; }

  // geometryId appears once the job has produced a geometry, and failureReason only while the
  // status is FAILED.
  Json import_record(const std::string& id, const ImportJob& job) const {
    Json out{{"geometryImportId", id}, {"status", job.status}};
    if (!job.geometry_id.empty()) out["geometryId"] = job.geometry_id;
    if (job.status == "FAILED") {
      out["failureReason"] = Json{{"severity", "ERROR"},
                                  {"code", "IMPORT_FAILED"},
                                  {"message", "The geometry could not be imported."}};
    }
    return out;
  }

  // Moves the job one status ahead and is called at creation and at every read. With "RUNNING",
  // "FINISHED" the POST replies RUNNING, the first GET FINISHED, and later reads stay there. The
  // test for an empty `geometry_id` keeps repeated FINISHED reads from creating more geometries.
  void advance(ImportJob& job) {
    job.status = job.statuses[std::min(job.next, job.statuses.size() - 1)];
    ++job.next;
    if (job.status == "FINISHED" && job.geometry_id.empty()) {
      job.geometry_id = new_id("geo-");
      geometries[job.geometry_id] =
          Geometry{job.project_id, Json{{"geometryId", job.geometry_id},
                                        {"name", job.request.value("name", "")},
                                        {"createdAt", iso_time()},
                                        {"format", job.request.value("format", "")}}};
    }
  }

  Reply import_geometry(const Call& call) {
    if (!project_exists(call.ids[0])) return not_found("project", call.ids[0]);
    return with_body(call.request, [&](Json body) {
      const Json location = body.value("location", Json::object());
      // A location of the wrong type, or without a text storageId, becomes an empty string. Slot
      // ids begin with "st-", so the lookup then finds nothing and the request gets the same 400
      // as an unknown slot.
      const std::string storage_id = location.is_object() && location.contains("storageId") &&
                                             location["storageId"].is_string()
                                         ? location["storageId"].get<std::string>()
                                         : std::string();
      auto storage = storages.find(storage_id);
      if (storage == storages.end() || !storage->second.bytes) {
        return error_reply(400, "INVALID_IMPORT",
                           "location.storageId must name a storage slot that holds an upload");
      }
      for (const char* key : {"name", "format", "inputUnit"}) {
        if (!body.contains(key) || !body[key].is_string()) {
          return error_reply(400, "INVALID_IMPORT", std::string("the import needs ") + key);
        }
      }
      if (!body.contains("options") || !body["options"].is_object()) {
        return error_reply(400, "INVALID_IMPORT", "the import needs options");
      }
      const std::string id = new_id("gi-");
      // `job` refers to the entry in the map, so advance() changes the stored job and not a copy.
      // References into a std::map stay valid when other entries are added.
      ImportJob& job = imports[id] = ImportJob{call.ids[0], body, import_statuses, 0, "", ""};
      advance(job);
      return json_reply(201, import_record(id, job));
    });
  }

  Reply get_geometry_import(const Call& call) {
    auto it = imports.find(call.ids[1]);
    // An import of another project is reported just like one that doesn't exist. The same rule
    // holds for geometries, simulations and runs.
    if (!project_exists(call.ids[0]) || it == imports.end() ||
        it->second.project_id != call.ids[0]) {
      return not_found("geometry import", call.ids[1]);
    }
    // Reading changes the state: each poll takes the next status, so tests control progress by the
    // number of reads and not by time.
    advance(it->second);
    return json_reply(200, import_record(it->first, it->second));
  }

  // Returns null for an unknown id and for a geometry of another project. The pointer leads into
  // the map and may be used only while the request holds the lock.
  Geometry* find_geometry(const Call& call) {
    auto it = geometries.find(call.ids[1]);
    if (it == geometries.end() || it->second.project_id != call.ids[0]) return nullptr;
    return &it->second;
  }

  Reply get_geometry(const Call& call) {
    Geometry* geometry = find_geometry(call);
    if (geometry == nullptr) return not_found("geometry", call.ids[1]);
    return json_reply(200, geometry->record);
  }

  Reply update_geometry(const Call& call) {
    Geometry* geometry = find_geometry(call);
    if (geometry == nullptr) return not_found("geometry", call.ids[1]);
    return with_body(call.request, [&](Json body) {
      // Identifier and creation time are restored from the old record before it is replaced; the
      // remaining members come from the body.
      for (const char* key : {"geometryId", "createdAt"}) body[key] = geometry->record[key];
      geometry->record = in_order(body, {"geometryId", "name", "createdAt", "format"});
      return no_content();
    });
  }

  static Json entity_record(const Entity& entity) {
    Json attributes = Json::array();
    for (const auto& [name, value] : entity.attributes) {
      attributes.push_back(Json{{"attribute", name}, {"value", value}});
    }
    // nlohmann reads a list of pairs that start with a string as an object. Json::array is
    // therefore spelled out, so that originateFrom becomes a list with one object in it.
    return Json{{"name", entity.name},
                {"class", entity.entity_class},
                {"originateFrom", Json::array({Json{{"body", entity.body},
                                                    {"entity", entity.entity},
                                                    {"attributeList", attributes}}})}};
  }

  // Values of one key are alternatives, while different keys must all hold:
  // class=a&class=b&bodies=c takes entities of class a or b in body c. "attributes" and "values"
  // are tested apart, so the name and the value may come from two different attributes. Without
  // filters every entity matches.
  static bool entity_matches(const Entity& entity,
                             const std::map<std::string, std::vector<std::string>>& filters) {
    const auto any = [](const std::vector<std::string>& wanted, auto&& test) {
      return std::any_of(wanted.begin(), wanted.end(), test);
    };
    for (const auto& [key, wanted] : filters) {
      bool ok = true;
      if (key == "class") {
        ok = any(wanted, [&](const std::string& w) { return w == entity.entity_class; });
      } else if (key == "bodies") {
        ok = any(wanted, [&](const std::string& w) { return w == entity.body; });
      } else if (key == "entities") {
        ok = any(wanted, [&](const std::string& w) { return w == entity.entity; });
      } else if (key == "attributes" || key == "values") {
        const bool names = key == "attributes";
        ok = any(wanted, [&](const std::string& w) {
          return std::any_of(entity.attributes.begin(), entity.attributes.end(),
                             [&](const auto& a) { return (names ? a.first : a.second) == w; });
        });
      }
      if (!ok) return false;
    }
    return true;
  }

  // One page of `items` with its links, or the reply that refuses the paging keys.
  Reply page(const Call& call, const std::vector<Json>& items, std::size_t min_limit = 1) {
    std::size_t limit = page_size;
    std::size_t number = 1;
    std::string rest;  // the other query pairs, as sent
    for (std::string_view part : split(call.query, '&')) {
      if (part.empty()) continue;
      const std::string key = percent_decode(part.substr(0, part.find('=')), true);
      // Other pairs are collected in their raw form, so the links repeat a filter exactly as the
      // client encoded it.
      if (key != "limit" && key != "page") {
        rest += '&';
        rest += part;
        continue;
      }
      const std::string text = part.find('=') == std::string_view::npos
                                   ? std::string()
                                   : percent_decode(part.substr(part.find('=') + 1), true);
      // Allowing at most four digits keeps std::stoul from overflowing. Anything else becomes 0,
      // which is below both minimums and so ends in the 400 below.
      const bool digits =
          !text.empty() && text.size() <= 4 &&
          std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
      const std::size_t value = digits ? std::stoul(text) : 0;
      const std::size_t min = key == "limit" ? min_limit : 1;
      if (value < min || value > 1000) {
        return error_reply(400, "INVALID_PAGING",
                           key + " must be a number from " + std::to_string(min) + " to 1000");
      }
      (key == "limit" ? limit : number) = value;
    }
    // Rounds up: 25 items with a limit of 10 give (25 + 9) / 10 = 3 pages. An empty list still has
    // one page, so "last" is valid. The division needs a limit of at least 1, which
    // set_page_size() and the check above ensure.
    const std::size_t last = std::max<std::size_t>(1, (items.size() + limit - 1) / limit);
    const auto href = [&](std::size_t n) {
      return Json{{"href", base_url() + call.request.path + "?limit=" + std::to_string(limit) +
                               "&page=" + std::to_string(n) + rest}};
    };
    Json links{{"first", href(1)}};
    // For a page beyond the end, "prev" leads back to the last real page: page 9 of 3 gives 3.
    // "next" is left out from the last page on, which is how a client knows to stop.
    if (number > 1) links["prev"] = href(std::min(number - 1, last));
    links["self"] = href(number);
    if (number < last) links["next"] = href(number + 1);
    links["last"] = href(last);
    Json embedded = Json::array();
    // Page 3 with a limit of 10 over 25 items takes the indexes 20 to 24. A page beyond the end
    // gives an empty list, not an error.
    for (std::size_t i = (number - 1) * limit; i < items.size() && i < number * limit; ++i) {
      embedded.push_back(items[i]);
    }
    return json_reply(
        200,
        Json{{"_links", links}, {"_meta", Json{{"total", items.size()}}}, {"_embedded", embedded}});
  }

  Reply get_geometry_mappings(const Call& call) {
    if (find_geometry(call) == nullptr) return not_found("geometry", call.ids[1]);
    // Repeated keys are gathered into one list per key, as entity_matches() expects. Keys outside
    // this set don't filter, but page() still carries them into its links.
    std::map<std::string, std::vector<std::string>> filters;
    for (auto& [key, value] : query_pairs(call.query)) {
      if (key == "class" || key == "bodies" || key == "entities" || key == "attributes" ||
          key == "values") {
        filters[key].push_back(value);
      }
    }
    std::vector<Json> items;
    // The entities are those of set_entities() and are the same for every geometry; the geometry
    // only has to exist.
    for (const Entity& entity : entities) {
      if (entity_matches(entity, filters)) items.push_back(entity_record(entity));
    }
    return page(call, items);
  }

  // Simulations

  Simulation* find_simulation(const Call& call) {
    // Yields null for an unknown id as well as for a simulation of another project;
    // with_simulation() and with_run() build their 404 on it.
    auto it = simulations.find(call.ids[1]);
    if (it == simulations.end() || it->second.project_id != call.ids[0]) return nullptr;
    return &it->second;
  }

  template <typename F>
  Reply with_simulation(const Call& call, F&& run) {
    Simulation* simulation = find_simulation(call);
    if (simulation == nullptr) return not_found("simulation", call.ids[1]);
    return run(*simulation);
  }

  Reply create_simulation(const Call& call) {
    if (!project_exists(call.ids[0])) return not_found("project", call.ids[0]);
    return with_body(call.request, [&](const Json& body) {
      const std::string id = new_id("sim-");
      // The body is parsed to make sure that it is a JSON object and to echo the name, but the
      // original text is what gets stored.
      simulations[id] = Simulation{call.ids[0], call.request.body};
      Json reply{{"simulationId", id}};
      if (body.contains("name")) reply["name"] = body["name"];
      return json_reply(201, reply);
    });
  }

  Reply get_simulation(const Call& call) {
    return with_simulation(call, [](Simulation& s) { return Reply{.body = s.spec}; });
  }

  Reply update_simulation(const Call& call) {
    // The simulation is looked up before the body is checked, so an unknown id gives 404 even with
    // a bad body. The stored spec changes only after the body has been accepted.
    return with_simulation(call, [&](Simulation& s) {
      return with_body(call.request, [&](const Json&) {
        s.spec = call.request.body;
        return no_content();
      });
    });
  }

  // Runs

  static constexpr std::initializer_list<const char*> kRunOrder = {
      "runId",           "name",   "createdAt", "startedAt", "finishedAt", "duration",
      "computeResource", "status", "progress"};

  template <typename F>
  Reply with_run(const Call& call, F&& run) {
    auto it = runs.find(call.ids[2]);
    // Checks the whole chain: the simulation must belong to the project and the run to the
    // simulation. A valid run id under the wrong simulation gives 404.
    if (find_simulation(call) == nullptr || it == runs.end() ||
        it->second.simulation_id != call.ids[1]) {
      return not_found("run", call.ids[2]);
    }
    return run(it->second);
  }

  Reply create_run(const Call& call) {
    return with_simulation(call, [&](Simulation&) {
      return with_body(call.request, [&](Json body) {
        if (!body.contains("name") || !body["name"].is_string()) {
          return error_reply(400, "INVALID_RUN", "a run needs a name");
        }
        const std::string id = new_id("run-");
        // These members are set after the body is read, so a client can't choose them. The run
        // keeps a copy of the status list as it is now, and later changes to that list don't reach
        // it.
        body["runId"] = id;
        body["createdAt"] = iso_time();
        body["status"] = "READY";
        Run& run = runs[id] =
            Run{call.ids[0], call.ids[1], in_order(body, kRunOrder), false, run_statuses, 0};
        return json_reply(201, run.record);
      });
    });
  }

  // Before the start it returns the record unchanged. After it, each read takes the next status:
  // with "RUNNING", "FINISHED" the first read shows progress 0.5, the second 1.0, and the last
  // status then repeats.
  Json read_run(Run& run) {
    if (run.started) {
      const std::string status = run.statuses[std::min(run.next, run.statuses.size() - 1)];
      ++run.next;
      Json& r = run.record;
      r["status"] = status;
      const bool ended = status == "FINISHED" || status == "FAILED" || status == "CANCELED";
      r["progress"] = ended ? 1.0 : 0.5;
      // Set once, so later reads of an ended run report the same finish time.
      if (ended && !r.contains("finishedAt")) {
        r["finishedAt"] = iso_time();
        r["duration"] = "PT12M";
        r["computeResource"] = Json{{"type", "CPU_HOURS"}, {"value", 2.0}};
      }
      // Keys added above were appended at the end of the object; rebuilding it puts them at their
      // place in kRunOrder.
      r = in_order(r, kRunOrder);
    }
    return run.record;
  }

  Reply update_run(const Call& call) {
    return with_run(call, [&](Run& run) {
      return with_body(call.request, [&](Json body) {
        for (const char* key : {"runId", "createdAt", "startedAt", "finishedAt", "duration",
                                "computeResource", "status", "progress"}) {
          // Erasing first and restoring second also covers members that the run doesn't have yet:
          // a finishedAt sent before the run has ended is dropped and not stored.
          body.erase(key);
          if (run.record.contains(key)) body[key] = run.record[key];
        }
        run.record = in_order(body, kRunOrder);
        return no_content();
      });
    });
  }

  Reply start_run(const Call& call) {
    return with_run(call, [&](Run& run) {
      if (run.started) return error_reply(409, "CONFLICT", "the run has already been started");
      // This flag lets read_run() begin with the status list. The first read after it replaces
      // QUEUED with the first status of that list.
      run.started = true;
      run.record["startedAt"] = iso_time();
      run.record["status"] = "QUEUED";
      run.record = in_order(run.record, kRunOrder);
      return no_content();
    });
  }

  Reply run_results_page(const Call& call) {
    return with_run(call, [&](Run&) {
      // A list set by the test is returned for every run alike, while the built-in one derives its
      // ids and addresses from the run id.
      if (run_results) return page(call, *run_results);
      // answer() has no branch for /downloads/, so a test that follows such an address has to
      // script the path to get anything but a 404.
      const std::string download = base_url() + "/downloads/" + call.ids[2] + "/";
      const std::vector<Json> defaults = {
          Json{{"type", "SOLUTION_FIELD"},
               {"resultId", call.ids[2] + "-solution"},
               {"category", "SOLUTION"},
               {"modifiedAt", iso_time()},
               {"download", Json{{"format", "VTM"},
                                 {"uncompressedSizeInBytes", 1048576},
                                 {"url", download + "solution.zip"},
                                 {"compression", "ZIP64"}}}},
          Json{{"type", "CONVERGENCE_PLOT"},
               {"resultId", call.ids[2] + "-residuals"},
               {"category", "RESIDUALS_PLOT"},
               {"modifiedAt", iso_time()},
               {"download", Json{{"format", "CSV"},
                                 {"uncompressedSizeInBytes", 2048},
                                 {"url", download + "residuals.csv"},
                                 {"compression", "NONE"}}}},
          Json{{"type", "PLOT"},
               {"resultId", call.ids[2] + "-forces"},
               {"category", "FORCE_PLOT"},
               {"quantity", "Force"},
               {"name", "Rotor forces"},
               {"modifiedAt", iso_time()},
               {"download", Json{{"format", "CSV"},
                                 {"uncompressedSizeInBytes", 4096},
                                 {"url", download + "forces.csv"},
                                 {"compression", "NONE"}}}}};
      return page(call, defaults);
    });
  }
};

// ---------------------------------------------------------------------------------------------

TestService::TestService(int port) : impl_(std::make_unique<Impl>()) {
  // Writing to a connection that the peer or shut_down_peer() has ended would otherwise raise
  // SIGPIPE and kill the process. The setting applies to the whole process, not just to the
  // service.
  std::signal(SIGPIPE, SIG_IGN);
  Impl& impl = *impl_;
  KeyPtr key(EVP_EC_gen("P-256"));
  if (!key) fail_openssl("generating a key");
  CertPtr cert = make_certificate(key.get());
  // Created after the key and the certificate and just before the try block, so a failure up to
  // here leaves no directory to remove.
  impl.directory = make_temp_directory();
  impl.ca_file = (impl.directory / "ca.pem").string();
  impl.key_file = (impl.directory / "key.pem").string();
  try {
    write_certificate(cert.get(), impl.ca_file);
    write_key(key.get(), impl.key_file);
    Connections* connections = &impl.connections;
    // The function runs during the construction of the server, so capturing locals by reference is
    // fine. OpenSSL takes its own references to certificate and key, which may therefore be freed
    // when the constructor ends. A false result makes is_valid() false.
    impl.server = std::make_unique<httplib::SSLServer>([&](SSL_CTX& ctx) {
      SSL_CTX_set_info_callback(&ctx, &on_tls_event);
      return SSL_CTX_use_certificate(&ctx, cert.get()) == 1 &&
             SSL_CTX_use_PrivateKey(&ctx, key.get()) == 1 && SSL_CTX_check_private_key(&ctx) == 1 &&
             SSL_CTX_set_min_proto_version(&ctx, TLS1_2_VERSION) == 1 &&
             SSL_CTX_set_ex_data(&ctx, context_index(), connections) == 1;
    });
    if (!impl.server->is_valid()) fail_openssl("setting up TLS");
    // Each kept-alive connection holds a worker, and clients pool several connections.
    impl.server->new_task_queue = [] { return new httplib::ThreadPool(64); };
    // Lets one connection carry many requests, so a test that counts or reuses connections isn't
    // disturbed by the server closing them early.
    impl.server->set_keep_alive_max_count(1000);
    impl.server->set_tcp_nodelay(true);  // no 40 ms wait for delayed acknowledgements
    const httplib::Server::Handler handler =
        [&impl](const httplib::Request& req, httplib::Response& res) { impl.handle(req, res); };
    // The HTTP layer reads a body without Content-Length until the connection closes, which
    // holds a bodiless POST, PUT or DELETE until the read time-out; such a request has no body.
    impl.server->set_pre_routing_handler(
        [&impl](const httplib::Request& req, httplib::Response& res) {
          // A body is announced by Content-Length or by chunked encoding. With neither, the
          // request goes straight to Impl::handle() with an empty body; otherwise it returns
          // Unhandled and reaches the handlers below once its body has been read.
          const bool bodiless = !req.has_header("Content-Length") &&
                                lower(req.get_header_value("Transfer-Encoding")) != "chunked";
          if (req.method == "GET" || req.method == "HEAD" || req.method == "OPTIONS" || !bodiless) {
            return httplib::Server::HandlerResponse::Unhandled;
          }
          impl.handle(req, res);
          return httplib::Server::HandlerResponse::Handled;
        });
    // Every path goes to the same handler, because Impl::answer() does the routing itself and also
    // has to record requests to unknown addresses.
    impl.server->Get(".*", handler)
        .Post(".*", handler)
        .Put(".*", handler)
        .Patch(".*", handler)
        .Delete(".*", handler)
        .Options(".*", handler);
    // Port 0 lets the system pick a free port, so several services can run side by side. Both ways
    // of failing end as a value of 0 or less in `impl.port`.
    if (port == 0) {
      impl.port = impl.server->bind_to_any_port("127.0.0.1");
    } else if (impl.server->bind_to_port("127.0.0.1", port)) {
      impl.port = port;
    } else {
      impl.port = -1;
    }
    if (impl.port <= 0) {
      throw std::runtime_error("test service: cannot listen on 127.0.0.1:" + std::to_string(port));
    }
    // The socket is already bound here, so port() is final and a client may connect as soon as the
    // constructor returns. Starting the thread is the last step, so the catch block below doesn't
    // have a running thread to stop.
    impl.thread = std::thread([&impl] {
      impl.server->listen_after_bind();
      impl.listener_done = true;
    });
  } catch (...) {
    // The destructor doesn't run for a constructor that throws, so the server and the directory
    // are released here before the exception goes on.
    impl.server.reset();
    std::error_code ignored;
    std::filesystem::remove_all(impl.directory, ignored);
    throw;
  }
}

TestService::~TestService() {
  Impl& impl = *impl_;
  // stop() does nothing until the listener runs; the socket already accepts connections.
  while (!impl.server->is_running() && !impl.listener_done) std::this_thread::yield();
  // The order matters: stop() ends the accepting of connections, shutting the sockets down wakes
  // the workers that wait on idle ones, and only then can join() return soon. The server goes
  // last, when no thread uses it any more.
  impl.server->stop();
  impl.connections.shut_down_all();
  impl.thread.join();
  impl.server.reset();
  std::error_code ignored;  // a leftover temporary directory is harmless
  std::filesystem::remove_all(impl.directory, ignored);
}

std::vector<PlayedOperation> TestService::played_operations() {
  std::vector<PlayedOperation> out;
  for (const Impl::Route& route : Impl::routes()) {
    // The route's own pattern is matched as if it were a request, so its "*" fills the "*" of the
    // document's pattern. This ties each route to an operation whatever the parameter is called
    // there.
    const std::vector<std::string> segments(route.pattern.begin(), route.pattern.end());
    std::vector<std::string> ids;
    const auto& operations = service_operations();
    const auto op = std::find_if(operations.begin(), operations.end(), [&](const auto& o) {
      return o.method == route.method && matches(o.pattern, segments, ids);
    });
    if (op == operations.end()) {
      throw std::logic_error("test service: a route is no operation of the service");
    }
    out.push_back({op->name, op->method, "/v0" + op->path});
  }
  // The upload has no row in routes(), since answer() handles it directly, so it is added by hand.
  out.push_back({"upload to a storage address", "PUT", "/storage/{storageId}?signature=..."});
  return out;
}

int TestService::port() const { return impl_->port; }
std::string TestService::base_url() const { return impl_->base_url(); }
std::string TestService::api_url() const { return impl_->base_url() + "/v0"; }
// The reference points into the service and is valid only as long as the service lives.
const std::string& TestService::ca_file() const { return impl_->ca_file; }

const std::string& TestService::key_file() const { return impl_->key_file; }

// The trusted certificate is the server's own, so a client passes by presenting ca_file() together
// with key_file(). Call it before the client connects: a TLS session copies these settings when it
// is created, so open connections keep the old ones.
void TestService::require_client_certificate() {
  SSL_CTX* ctx = impl_->server->ssl_context();
  if (SSL_CTX_load_verify_locations(ctx, impl_->ca_file.c_str(), nullptr) != 1) {
    fail_openssl("trusting the client certificate");
  }
  SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT, nullptr);
  // Under TLS 1.3 the refusal would come after the handshake, racing the client's first write.
  SSL_CTX_set_max_proto_version(ctx, TLS1_2_VERSION);
}

// Returns copies, so the caller can read them without the lock while further requests come in.
std::vector<RecordedRequest> TestService::requests() const {
  std::lock_guard lock(impl_->mutex);
  std::vector<RecordedRequest> out;
  out.reserve(impl_->requests.size());
  for (const auto& r : impl_->requests) out.push_back(*r);
  return out;
}

// Copying and clearing under one lock means that a request arriving meanwhile is neither lost nor
// returned twice.
std::vector<RecordedRequest> TestService::take_requests() {
  std::lock_guard lock(impl_->mutex);
  std::vector<RecordedRequest> out;
  out.reserve(impl_->requests.size());
  for (const auto& r : impl_->requests) out.push_back(*r);
  impl_->requests.clear();
  return out;
}

// The path is compared as sent, still encoded and without the query. Setting a script again starts
// over at its first reply, and an empty list removes it, so the fake answers the path again.
void TestService::script(std::string method, std::string path, std::vector<Reply> replies) {
  std::lock_guard lock(impl_->mutex);
  auto key = std::make_pair(std::move(method), std::move(path));
  if (replies.empty()) {
    impl_->scripts.erase(key);
  } else {
    impl_->scripts[std::move(key)] = Impl::Script{std::move(replies), 0};
  }
}

void TestService::set_api_key(std::string key) {
  std::lock_guard lock(impl_->mutex);
  impl_->api_key = std::move(key);
}

// `after` counts from the start of the service, not from this call: with two calls already made
// and `after` = 3, the next call still runs and the one following it fails.
void TestService::fail(Operation op, Reply reply, std::size_t after) {
  std::lock_guard lock(impl_->mutex);
  impl_->failures[op] = Impl::Failure{std::move(reply), after};
}

void TestService::set_import_statuses(std::vector<std::string> statuses) {
  // Impl::advance() takes size() - 1 as its last index, which would wrap around for an empty list.
  if (statuses.empty()) throw std::invalid_argument("set_import_statuses: no status given");
  std::lock_guard lock(impl_->mutex);
  impl_->import_statuses = std::move(statuses);
}

void TestService::set_run_statuses(std::vector<std::string> statuses) {
  // Refused for the same reason as an empty import list: Impl::read_run() needs a last status to
  // repeat.
  if (statuses.empty()) throw std::invalid_argument("set_run_statuses: no status given");
  std::lock_guard lock(impl_->mutex);
  impl_->run_statuses = std::move(statuses);
}

void TestService::set_entities(std::vector<Entity> entities) {
  std::lock_guard lock(impl_->mutex);
  impl_->entities = std::move(entities);
}

void TestService::set_page_size(std::size_t size) {
  // A size of 0 would become the divisor in Impl::page().
  if (size == 0) throw std::invalid_argument("set_page_size: the size must be at least 1");
  std::lock_guard lock(impl_->mutex);
  impl_->page_size = size;
}

void TestService::set_check_reply(nlohmann::ordered_json body) {
  std::lock_guard lock(impl_->mutex);
  impl_->check_reply = std::move(body);
}

// The overall severity is the highest one in the list: "WARNING", "ERROR", "SUCCESS" gives ERROR.
// The first entry is taken as it is, even if its rank is 0, and an empty list gives INFO without
// entries.
void TestService::set_check_severities(const std::vector<std::string>& severities) {
  Json entries = Json::array();
  std::string overall = "INFO";
  for (std::size_t i = 0; i < severities.size(); ++i) {
    entries.push_back(Json{{"severity", severities[i]},
                           {"code", "CHECK_" + std::to_string(i + 1)},
                           {"message", "Finding " + std::to_string(i + 1) + " of the check"}});
    if (i == 0 || severity_rank(severities[i]) > severity_rank(overall)) overall = severities[i];
  }
  // set_check_reply() takes the lock itself, so this method must not hold it here.
  set_check_reply(Json{{"severity", overall}, {"entries", entries}});
}

void TestService::set_estimate_reply(nlohmann::ordered_json body) {
  std::lock_guard lock(impl_->mutex);
  impl_->estimate_reply = std::move(body);
}

void TestService::set_run_results(std::vector<nlohmann::ordered_json> results) {
  std::lock_guard lock(impl_->mutex);
  impl_->run_results = std::move(results);
}

// Includes calls that got a reply set by fail(), but not scripted ones or those refused for their
// key, because neither reaches Impl::counted().
std::size_t TestService::calls(Operation op) const {
  std::lock_guard lock(impl_->mutex);
  auto it = impl_->call_counts.find(op);
  return it == impl_->call_counts.end() ? 0 : it->second;
}

// Returns nullopt both for an unknown slot and for one that has received no upload yet.
std::optional<std::string> TestService::upload(std::string_view storage_id) const {
  std::lock_guard lock(impl_->mutex);
  auto it = impl_->storages.find(std::string(storage_id));
  if (it == impl_->storages.end()) return std::nullopt;
  return it->second.bytes;
}

std::optional<nlohmann::ordered_json> TestService::project(std::string_view project_id) const {
  std::lock_guard lock(impl_->mutex);
  auto it = impl_->projects.find(std::string(project_id));
  if (it == impl_->projects.end()) return std::nullopt;
  return it->second;
}

// Gives the spec as the text last sent by the client, so a test can check formatting and key order
// as well as values.
std::optional<std::string> TestService::simulation(std::string_view simulation_id) const {
  std::lock_guard lock(impl_->mutex);
  auto it = impl_->simulations.find(std::string(simulation_id));
  if (it == impl_->simulations.end()) return std::nullopt;
  return it->second.spec;
}

}  // namespace quorvane_sdk::testing
