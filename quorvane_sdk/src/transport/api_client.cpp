// ApiClient: the call road (headers, path, query, authentication, body, charset), the thread
// pool of asynchronous calls and the parameter checks of the operations.
#include "quorvane_sdk/api_client.h"

#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "codec/codec_internal.h"
#include "transport/response_road.h"
#include "validation/checks.h"

namespace quorvane_sdk {

// A fixed set of threads taking jobs in submission order.
class ThreadPool {
 public:
  explicit ThreadPool(int threads) {
    for (int i = 0; i < (threads < 1 ? 1 : threads); ++i) {
      workers_.emplace_back([this] { work(); });
    }
    std::lock_guard lock(registry_mutex());
    registry().insert(this);
    static std::once_flag once;
    std::call_once(once, [] { std::atexit(close_all); });
  }
  ~ThreadPool() {
    close();
    std::lock_guard lock(registry_mutex());
    registry().erase(this);
  }

  void submit(std::function<void()> job) {
    {
      std::lock_guard lock(mutex_);
      if (closed_) throw std::logic_error("the thread pool is closed");
      jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
  }

  // Accepts no more jobs, runs those submitted, and joins the threads.
  void close() {
    {
      std::lock_guard lock(mutex_);
      if (closed_ && workers_.empty()) return;
      closed_ = true;
    }
    wake_.notify_all();
    for (auto& t : workers_) {
      if (t.joinable()) t.join();
    }
    workers_.clear();
  }

 private:
  void work() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return closed_ || !jobs_.empty(); });
        if (jobs_.empty()) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      job();  // a packaged task: its failure is held by its future
    }
  }

  static std::mutex& registry_mutex() {
    static std::mutex m;
    return m;
  }
  static std::set<ThreadPool*>& registry() {
    static auto* r = new std::set<ThreadPool*>();
    return *r;
  }
  // At process exit, pools still open finish their calls.
  static void close_all() {
    std::vector<ThreadPool*> pools;
    {
      std::lock_guard lock(registry_mutex());
      pools.assign(registry().begin(), registry().end());
    }
    for (ThreadPool* p : pools) p->close();
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> workers_;
  bool closed_ = false;
};

namespace {

const char* kUserAgent = "quorvane-codegen/5.0.0/cpp";

std::string mime_type_of(const std::string& file_name) {
  static const std::map<std::string, std::string> kTypes = {
      {".json", "application/json"}, {".txt", "text/plain"},      {".csv", "text/csv"},
      {".xml", "application/xml"},   {".png", "image/png"},       {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},       {".pdf", "application/pdf"}, {".zip", "application/zip"},
      {".html", "text/html"},        {".gif", "image/gif"}};
  std::string ext = std::filesystem::path(file_name).extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const auto it = kTypes.find(ext);
  return it == kTypes.end() ? "application/octet-stream" : it->second;
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

ApiClient::ApiClient(std::shared_ptr<Configuration> configuration,
                     std::optional<std::string> header_name,
                     std::optional<std::string> header_value, std::optional<std::string> cookie,
                     int pool_threads)
    : configuration_(configuration
                         ? std::move(configuration)
                         : std::make_shared<Configuration>(Configuration::get_default_copy())),
      pool_threads_(pool_threads),
      rest_client_(std::make_unique<rest::RESTClientObject>(*configuration_)),
      cookie_(std::move(cookie)),
      client_side_validation_(configuration_->client_side_validation) {
  if (header_name) default_headers_[*header_name] = header_value.value_or("");
  default_headers_["User-Agent"] = kUserAgent;
}

ApiClient::~ApiClient() { close(); }

void ApiClient::close() {
  std::unique_ptr<ThreadPool> pool;
  {
    std::lock_guard lock(mutex_);
    pool = std::move(pool_);
  }
  if (pool) pool->close();
}

void ApiClient::enqueue(std::function<void()> job) {
  std::lock_guard lock(mutex_);
  if (!pool_) pool_ = std::make_unique<ThreadPool>(pool_threads_);
  pool_->submit(std::move(job));
}

std::map<std::string, std::string> ApiClient::default_headers() const {
  std::lock_guard lock(mutex_);
  return default_headers_;
}
std::string ApiClient::user_agent() const {
  std::lock_guard lock(mutex_);
  return default_headers_.at("User-Agent");
}
void ApiClient::set_user_agent(std::string value) {
  std::lock_guard lock(mutex_);
  default_headers_["User-Agent"] = std::move(value);
}
void ApiClient::set_default_header(std::string name, std::string value) {
  std::lock_guard lock(mutex_);
  default_headers_[std::move(name)] = std::move(value);
}

std::optional<rest::RESTResponse> ApiClient::last_response() const {
  std::lock_guard lock(mutex_);
  return last_response_;
}

std::string ApiClient::parameter_text(const ParamValue& value) {
  struct Text {
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(std::int64_t i) const { return std::to_string(i); }
    std::string operator()(double d) const { return detail::python_float_repr(d); }
    std::string operator()(bool b) const { return b ? "True" : "False"; }
    std::string operator()(const std::vector<std::string>& items) const {
      std::string out;
      for (const auto& i : items) out += (out.empty() ? "" : ",") + i;
      return out;
    }
  };
  return std::visit(Text{}, value);
}

rest::QueryParams ApiClient::parameters_to_tuples(
    const Params& params, const std::map<std::string, std::string>& collection_formats) {
  rest::QueryParams out;
  for (const auto& [name, value] : params) {
    const auto format = collection_formats.find(name);
    const auto* items = std::get_if<std::vector<std::string>>(&value);
    if (format == collection_formats.end() || !items) {
      out.emplace_back(name, parameter_text(value));
      continue;
    }
    if (format->second == "multi") {
      for (const auto& item : *items) out.emplace_back(name, item);
      continue;
    }
    const std::string sep = format->second == "ssv"     ? " "
                            : format->second == "tsv"   ? "\t"
                            : format->second == "pipes" ? "|"
                                                        : ",";
    std::string joined;
    for (std::size_t i = 0; i < items->size(); ++i) joined += (i ? sep : "") + (*items)[i];
    out.emplace_back(name, joined);
  }
  return out;
}

std::vector<rest::FormField> ApiClient::files_parameters(
    const std::map<std::string, std::vector<std::string>>& files) {
  std::vector<rest::FormField> out;
  for (const auto& [name, paths] : files) {
    for (const auto& path : paths) {
      std::ifstream in(path, std::ios::binary);
      if (!in) throw std::system_error(errno, std::generic_category(), path);
      std::stringstream bytes;
      bytes << in.rdbuf();
      const std::string file_name = std::filesystem::path(path).filename().string();
      out.push_back({name, bytes.str(), file_name, mime_type_of(file_name)});
    }
  }
  return out;
}

std::optional<std::string> ApiClient::select_header_accept(
    const std::vector<std::string>& accepts) {
  if (accepts.empty()) return std::nullopt;
  std::string joined;
  for (const auto& a : accepts) {
    const std::string l = lower(a);
    if (l == "application/json") return l;
    joined += (joined.empty() ? "" : ", ") + l;
  }
  return joined;
}

std::string ApiClient::select_header_content_type(const std::vector<std::string>& content_types) {
  if (content_types.empty()) return "application/json";
  for (const auto& c : content_types) {
    const std::string l = lower(c);
    if (l == "application/json" || l == "*/*") return "application/json";
  }
  return lower(content_types.front());
}

void ApiClient::update_params_for_auth(std::map<std::string, std::string>& headers,
                                       rest::QueryParams& query,
                                       const std::vector<std::string>& auth_settings) {
  for (const auto& name : auth_settings) {
    const auto settings = configuration_->auth_settings();
    const auto it = settings.find(name);
    if (it == settings.end() || it->second.value.empty()) continue;
    const AuthSetting& s = it->second;
    if (s.in == "cookie") {
      headers["Cookie"] = s.value;
    } else if (s.in == "header") {
      headers[s.key] = s.value;
    } else if (s.in == "query") {
      query.emplace_back(s.key, s.value);
    } else {
      throw ApiValueError("Authentication token must be in `query` or `header`");
    }
  }
}

rest::RESTResponse ApiClient::call_api(const ApiCall& call) {
  static const std::set<std::string> kVerbs = {"GET",   "HEAD", "OPTIONS", "POST",
                                               "PATCH", "PUT",  "DELETE"};
  if (!kVerbs.count(call.method)) {
    throw ApiValueError(
        "http method must be `GET`, `HEAD`, `OPTIONS`, `POST`, `PATCH`, `PUT` or `DELETE`.");
  }
  // Headers: the operation's, then the defaults over them, then the cookie.
  std::map<std::string, std::string> headers;
  for (const auto& [n, v] : parameters_to_tuples(call.header_params, call.collection_formats)) {
    headers[n] = v;
  }
  for (const auto& [n, v] : default_headers()) headers[n] = v;
  if (cookie_ && !cookie_->empty()) headers["Cookie"] = *cookie_;

  std::string path = call.resource_path;
  for (const auto& [n, v] : parameters_to_tuples(call.path_params, call.collection_formats)) {
    const std::string slot = "{" + n + "}";
    const std::string text = rest::quote(v, configuration_->safe_chars_for_path_param);
    for (std::size_t at = path.find(slot); at != std::string::npos;
         at = path.find(slot, at + text.size())) {
      path.replace(at, slot.size(), text);
    }
  }
  rest::QueryParams query = parameters_to_tuples(call.query_params, call.collection_formats);
  rest::RequestOptions options;
  options.request_timeout = call.request_timeout;
  if (!call.post_params.empty() || !call.files.empty()) {
    options.post_params = call.post_params;
    for (auto& f : files_parameters(call.files)) options.post_params.push_back(std::move(f));
  }
  update_params_for_auth(headers, query, call.auth_settings);
  rest::RequestBody body;
  if (call.body) body = rest::JsonText{call.body()};
  const std::string url = call.host.value_or(configuration_->host) + path;

  HeaderMap header_map;
  for (const auto& [n, v] : headers) header_map.add(n, v);
  rest::RESTResponse response;
  try {
    response = rest_client_->request(call.method, url, query, std::move(header_map), body, options);
  } catch (ApiException& e) {
    rest::detail::decode_body(e);
    throw;
  }
  if (call.preload_content) rest::detail::decode_body(response);
  {
    std::lock_guard lock(mutex_);
    last_response_ = response;
  }
  return response;
}

std::string ApiClient::download(const rest::RESTResponse& response) {
  namespace fs = std::filesystem;
  const fs::path folder = configuration_->temp_folder_path
                              ? fs::path(*configuration_->temp_folder_path)
                              : fs::temp_directory_path();
  std::string pattern = (folder / "quorvane_XXXXXX").string();
  const int fd = mkstemp(pattern.data());
  if (fd < 0) throw std::system_error(errno, std::generic_category(), pattern);
  ::close(fd);
  fs::remove(pattern);
  fs::path path = pattern;
  if (const auto disposition = response.getheader("Content-Disposition")) {
    const std::size_t at = disposition->find("filename=");
    if (at != std::string::npos) {
      std::size_t start = at + 9;
      if (start < disposition->size() &&
          ((*disposition)[start] == '"' || (*disposition)[start] == '\'')) {
        ++start;
      }
      const std::size_t end = disposition->find_first_of("\"' \t", start);
      const std::string name =
          disposition->substr(start, end == std::string::npos ? end : end - start);
      const fs::path last = fs::path(name).filename();
      if (!last.empty() && last != "." && last != "..") path = folder / last;
    }
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::system_error(errno, std::generic_category(), path.string());
  out.write(response.data.data(), static_cast<std::streamsize>(response.data.size()));
  return path.string();
}

namespace rest::detail {

void decode_body(RESTResponse& response) {
  response.data = body_text(response.data,
                            content_type_charset(response.getheader("content-type").value_or("")));
  response.data.reserve(response.data.size() + 64);  // lets the JSON parser read it in place
}

void decode_body(ApiException& error) {
  if (error.body()) error.set_body(body_text(*error.body(), "utf-8"));
}

}  // namespace rest::detail

namespace detail {

void check_required(bool present, const char* parameter, const char* operation) {
  if (!present) {
    throw ApiValueError(std::string("Missing the required parameter `") + parameter +
                        "` when calling `" + operation + "`");
  }
}

void check_pattern(const std::string& value, const char* pattern, const char* parameter,
                   const char* operation) {
  if (!pattern_matches(pattern, value)) {
    throw ApiValueError(std::string("Invalid value for parameter `") + parameter +
                        "` when calling `" + operation + "`, must conform to the pattern `/" +
                        pattern + "/`");
  }
}

void check_maximum(std::int64_t value, std::int64_t bound, const char* parameter,
                   const char* operation) {
  if (value > bound) {
    throw ApiValueError(std::string("Invalid value for parameter `") + parameter +
                        "` when calling `" + operation +
                        "`, must be a value less than or equal to `" + std::to_string(bound) + "`");
  }
}

void check_minimum(std::int64_t value, std::int64_t bound, const char* parameter,
                   const char* operation) {
  if (value < bound) {
    throw ApiValueError(
        std::string("Invalid value for parameter `") + parameter + "` when calling `" + operation +
        "`, must be a value greater than or equal to `" + std::to_string(bound) + "`");
  }
}

void check_min_length(const std::string& value, std::size_t bound, const char* parameter,
                      const char* operation) {
  std::size_t chars = 0;
  for (const char c : value) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  if (chars < bound) {
    throw ApiValueError(
        std::string("Invalid value for parameter `") + parameter + "` when calling `" + operation +
        "`, length must be greater than or equal to `" + std::to_string(bound) + "`");
  }
}

}  // namespace detail
}  // namespace quorvane_sdk
