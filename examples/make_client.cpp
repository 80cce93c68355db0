// Example: a client configured for a service.
#include "examples/examples.h"

// [example: make_client]
#include <quorvane_sdk/api_client.h>
#include <quorvane_sdk/configuration.h>

// A client of the service whose REST endpoint is `host`, "/v0" included
// ("https://127.0.0.1:8443/v0" for a local one), trusting the CA certificates in the PEM file
// `ca_file` (in place of the system's) and sending `key` with every operation.
std::shared_ptr<quorvane_sdk::ApiClient> make_client(const std::string& host,
                                                     const std::string& ca_file,
                                                     const std::string& key) {
  auto configuration = std::make_shared<quorvane_sdk::Configuration>();
  configuration->host = host;
  configuration->ssl_ca_cert = ca_file;
  configuration->api_key["X-API-KEY"] = key;
  return std::make_shared<quorvane_sdk::ApiClient>(configuration);
}
// [example end]
