// quorvane_upload_memory: the peak memory of uploading a large file, as a ratio to the file's
// size. The file is made sparse at run time; the upload goes over HTTPS to a local sink that
// reads and drops the bytes. Usage: quorvane_upload_memory [size in MiB, default 1024].
#include <httplib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "quorvane_sdk/configuration.h"
#include "quorvane_sdk/rest.h"
#include "support/test_service.h"

namespace {

// A line of /proc/self/status in kB, such as "VmHWM" (the peak resident size).
long status_kb(const std::string& field) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
  }
  return -1;
}

// Lets VmHWM start again from the current resident size.
bool reset_peak() { return static_cast<bool>(std::ofstream("/proc/self/clear_refs") << "5"); }

}  // namespace

int main(int argc, char** argv) {
  const long mib = argc > 1 ? std::atol(argv[1]) : 1024;
  if (mib <= 0) {
    std::fprintf(stderr, "usage: %s [size in MiB]\n", argv[0]);
    return 2;
  }
  const auto size = static_cast<std::uintmax_t>(mib) << 20;

  // The test service lends its certificate; the sink reads each upload in chunks and drops it.
  quorvane_sdk::testing::TestService service;
  httplib::SSLServer sink(service.ca_file().c_str(), service.key_file().c_str());
  std::uintmax_t received = 0;
  sink.Put("/sink", [&](const httplib::Request&, httplib::Response& res,
                        const httplib::ContentReader& read) {
    read([&](const char*, std::size_t n) {
      received += n;
      return true;
    });
    res.status = 200;
  });
  const int port = sink.bind_to_any_port("127.0.0.1");
  std::thread listener([&] { sink.listen_after_bind(); });
  while (!sink.is_running()) std::this_thread::yield();

  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("quorvane-upload-" + std::to_string(getpid()));
  std::ofstream(file, std::ios::binary).close();
  std::filesystem::resize_file(file, size);  // sparse: no block is written

  quorvane_sdk::Configuration configuration;
  configuration.ssl_ca_cert = service.ca_file();
  quorvane_sdk::rest::RESTClientObject client(configuration);
  const long before_kb = status_kb("VmRSS");
  const bool reset = reset_peak();
  client.put("https://127.0.0.1:" + std::to_string(port) + "/sink",
             {{"Content-Type", "application/octet-stream"}}, {},
             quorvane_sdk::rest::FileBody{file});
  const long peak_kb = reset ? status_kb("VmHWM") : -1;

  sink.stop();
  listener.join();
  std::filesystem::remove(file);
  if (received != size) {
    std::fprintf(stderr, "the sink received %ju of %ju bytes\n", received, size);
    return 1;
  }
  if (peak_kb < 0) {
    std::fprintf(stderr, "the peak resident size cannot be read here\n");
    return 1;
  }
  const double ratio = static_cast<double>(peak_kb) * 1024.0 / static_cast<double>(size);
  std::printf(
      "file %ld MiB, resident before %ld kB, peak during the upload %ld kB (the whole "
      "process, the sink included), ratio to the file size %.4f\n",
      mib, before_kb, peak_kb, ratio);
  return 0;
}
