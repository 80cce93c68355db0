// quorvane_test_service: runs the local HTTPS test service for scripts such as the demo.
#include <signal.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "support/test_service.h"

namespace {

using quorvane_sdk::testing::Entity;
using quorvane_sdk::testing::TestService;

// Turns command-line options into a running TestService and keeps it up until a signal or the time
// limit ends it. parse_and_run() fills an Options and hands it to run(), which blocks the signals,
// starts and configures the service, publishes its address and certificate path, and then loops in
// sigtimedwait(). SIGUSR1 makes Printer write the requests that arrived since its last turn; the
// other three signals leave the loop. An empty string or list in Options keeps the service's
// default or sends output to stdout. Failures travel as exceptions to main(), which returns 1.
struct Options {
  int port = 0;
  std::string env_file;
  std::string requests_file;
  bool print_on_exit = false;
  double time_limit = 300;
  std::string entities_file;
  std::vector<std::string> import_statuses;
  std::vector<std::string> run_statuses;
  std::string api_key;
};

// Entities file: a JSON array of {"name", "class", "body", "entity", "attributes": {name: value}}.
std::vector<Entity> read_entities(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read the entities file " + path);
  const auto json = nlohmann::ordered_json::parse(in);
  if (!json.is_array()) throw std::runtime_error("the entities file must hold a JSON array");
  std::vector<Entity> entities;
  for (const auto& item : json) {
    Entity e;
    // Only "name" is required: at() throws without it, while the other keys fall back to an empty
    // value.
    e.name = item.at("name").get<std::string>();
    e.entity_class = item.value("class", "");
    e.body = item.value("body", "");
    e.entity = item.value("entity", "");
    // Held in a local because items() merely refers to the object it walks; a temporary could be
    // gone before the loop body ran.
    const auto attributes = item.value("attributes", nlohmann::ordered_json::object());
    for (const auto& [name, value] : attributes.items()) {
      e.attributes.emplace_back(name, value.get<std::string>());
    }
    entities.push_back(std::move(e));
  }
  return entities;
}

// Written whole under a temporary name first, so that a script waiting for the file never reads
// half of it.
void write_environment(const TestService& service, const std::string& path) {
  const std::string text = "QUORVANE_API_URL=" + service.api_url() +
                           "\nQUORVANE_WEB_URL=" + service.base_url() +
                           "\nQUORVANE_CA_BUNDLE=" + service.ca_file() + "\n";
  if (path.empty()) {
    std::cout << text << std::flush;
    return;
  }
  // Kept beside the target so that rename() stays within one file system, where it replaces an
  // earlier file in one step.
  const std::string temporary = path + ".partial";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << text;
    // Flushing here brings a write error to light before the rename; the end of the block then
    // closes the stream.
    if (!out.flush()) throw std::runtime_error("cannot write " + temporary);
  }
  std::filesystem::rename(temporary, path);
}

class Printer {
 public:
  explicit Printer(const std::string& path) {
    if (!path.empty()) {
      file_.open(path, std::ios::app);
      if (!file_) throw std::runtime_error("cannot write " + path);
    }
  }
  // Prints the requests received since the last call.
  void print_new(const TestService& service) {
    const auto requests = service.requests();
    std::ostream& out = file_.is_open() ? file_ : std::cout;
    // printed_ indexes the whole record, so it relies on nobody clearing that record: with two
    // requests printed, the next one appears as #3.
    for (; printed_ < requests.size(); ++printed_) {
      out << "#" << printed_ + 1 << ' ' << quorvane_sdk::testing::format_request(requests[printed_])
          << '\n';
    }
    out << std::flush;
  }

 private:
  std::ofstream file_;
  std::size_t printed_ = 0;
};

int run(const Options& options) {
  // Signals are taken synchronously below; blocking them before the service starts its threads
  // keeps every thread from receiving them.
  sigset_t signals;
  sigemptyset(&signals);
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGUSR1}) sigaddset(&signals, s);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  TestService service(options.port);
  if (!options.api_key.empty()) service.set_api_key(options.api_key);
  if (!options.import_statuses.empty()) service.set_import_statuses(options.import_statuses);
  if (!options.run_statuses.empty()) service.set_run_statuses(options.run_statuses);
  if (!options.entities_file.empty()) service.set_entities(read_entities(options.entities_file));
  // Opened before the environment is published, so an unwritable requests file ends the program
  // before a script can see an address.
  Printer printer(options.requests_file);
  // Comes after the set_ calls, so a script that sees these lines finds the service already
  // configured.
  write_environment(service, options.env_file);

  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(options.time_limit));
  while (true) {
    // Computed afresh each turn, so a SIGUSR1 in between does not extend the time limit.
    const auto left = deadline - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) {
      std::cerr << "quorvane_test_service: stopping after the time limit of " << options.time_limit
                << " s\n";
      break;
    }
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    // Whole seconds and the rest: 2.5 s left gives 2 and 500000000.
    const timespec wait{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    // Returns the signal number, or -1 with errno EAGAIN on a timeout; the loop then finds no time
    // left and stops.
    const int s = sigtimedwait(&signals, nullptr, &wait);
    if (s == SIGUSR1) {
      printer.print_new(service);
    } else if (s > 0) {
      break;
    } else if (errno != EAGAIN && errno != EINTR) {
      throw std::runtime_error("sigtimedwait failed");
    }
  }
  if (options.print_on_exit) printer.print_new(service);
  return 0;
}

int parse_and_run(int argc, char** argv) {
  Options options;
  CLI::App app{
      "Runs the local HTTPS test service that plays the Quorvane service on 127.0.0.1.\n"
      "Writes QUORVANE_API_URL, QUORVANE_WEB_URL and QUORVANE_CA_BUNDLE lines (to stdout or "
      "--env-file),\nprints the requests received on SIGUSR1 (and at the end with "
      "--print-on-exit),\nand stops on SIGINT, SIGTERM or SIGHUP, or after --time-limit seconds."};
  std::string played = "Operations it plays (it answers the service's others with 501):\n";
  // Built from the service's own list, so the help text follows the routes.
  for (const auto& op : TestService::played_operations()) {
    played += "  " + op.method + " " + op.path + "  " + op.name + "\n";
  }
  app.footer(played);
  app.add_option("--port", options.port, "port on 127.0.0.1; 0 picks a free one")
      ->check(CLI::Range(0, 65535));
  app.add_option("--env-file", options.env_file, "write the environment lines to this file");
  app.add_option("--requests-file", options.requests_file,
                 "append printed requests to this file instead of stdout");
  app.add_flag("--print-on-exit", options.print_on_exit, "print the requests when stopping");
  app.add_option("--time-limit", options.time_limit, "stop after this many seconds")
      ->check(CLI::PositiveNumber);
  app.add_option("--entities", options.entities_file,
                 "JSON array of {name, class, body, entity, attributes} for the mappings");
  app.add_option("--import-status", options.import_statuses,
                 "status texts of a geometry import in turn (default FINISHED)");
  app.add_option("--run-status", options.run_statuses,
                 "status texts of a started run in turn (default FINISHED)");
  app.add_option("--api-key", options.api_key, "accept only this X-API-KEY value");
  // The macro returns from this function on --help, with 0, and on a parse error, with a non-zero
  // code, so run() is not reached.
  CLI11_PARSE(app, argc, argv);
  return run(options);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return parse_and_run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "quorvane_test_service: " << e.what() << '\n';
    return 1;
  }
}
