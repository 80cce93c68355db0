// Brimsel2Quorvane: takes one exported design point to a finished simulation run.
#include <cstdio>
#include <exception>
#include <memory>
#include <variant>

#include "Brimsel2Quorvane/options.h"
#include "Brimsel2Quorvane/pipeline.h"
#include "Brimsel2Quorvane/platform.h"
#include "quorvane_sdk/api_client.h"
#include "quorvane_sdk/configuration.h"

namespace {

using namespace brimsel2quorvane;

int report(const CommandLineExit& exit) {
  std::fputs(exit.text.c_str(), exit.to_stderr ? stderr : stdout);
  return exit.code;
}

// The one client of the run: the service endpoint, the key under X-API-KEY, debug logging on.
// Returns whether the key is usable (any text but the empty one).
bool api_client_configuration(const std::string& api_key, const ServiceAddresses& addresses,
                              std::shared_ptr<quorvane_sdk::ApiClient>& client) {
  const bool usable = !api_key.empty();
  auto configuration = std::make_shared<quorvane_sdk::Configuration>();
  configuration->host = addresses.api_url;
  configuration->api_key["X-API-KEY"] = api_key;
  if (addresses.ca_bundle) configuration->ssl_ca_cert = addresses.ca_bundle;
  configuration->set_debug(true);
  client = std::make_shared<quorvane_sdk::ApiClient>(configuration);
  client->rest_client().set_transfer_limits(transfer_limits());
  return usable;
}

int run(const Options& options) {
  const ServiceAddresses addresses = service_addresses();
  std::shared_ptr<quorvane_sdk::ApiClient> client;
  if (!api_client_configuration(options.key, addresses, client)) {
    return report(failed_start("value error", "Invalid API-Key"));
  }
  const auto browser = make_system_browser();
  SteadyClock clock;
  ThreadSleeper sleeper;
  try {
    brimsel2quorvane::run(options.dir, options.name,
                          PipelineContext{client, *browser, addresses.web_url, clock, sleeper});
  } catch (const std::exception&) {
    // Every ordinary failure ends in the one warning box, which names no cause.
    show_pipeline_failure(*make_system_warning_box());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const auto parsed = parse_command_line(command_line_arguments(argc, argv));
  if (const auto* exit = std::get_if<CommandLineExit>(&parsed)) return report(*exit);
  return run(std::get<Options>(parsed));
}
