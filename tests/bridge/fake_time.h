// A clock and a sleeper for tests: time moves only when something sleeps or a status read
// takes time.
#ifndef QUORVANE_SDK_TESTS_BRIDGE_FAKE_TIME_H_
#define QUORVANE_SDK_TESTS_BRIDGE_FAKE_TIME_H_

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Brimsel2Quorvane/wait.h"

namespace brimsel2quorvane {

// Time moves only when the wait sleeps or a status read takes `request_time`.
class FakeTime : public Clock, public Sleeper {
 public:
  std::chrono::steady_clock::time_point now() override {
    return std::chrono::steady_clock::time_point(elapsed);
  }
  void sleep_for(std::chrono::seconds duration) override {
    sleeps.push_back(duration);
    elapsed += duration;
  }

  // A read_status that answers `statuses` in turn, then the last one for ever.
  std::function<std::optional<std::string>()> reader(
      std::vector<std::optional<std::string>> statuses,
      std::chrono::seconds request_time = std::chrono::seconds(0)) {
    return [this, statuses, request_time] {
      read_at.push_back(elapsed);
      elapsed += request_time;
      const std::size_t i = std::min(read_at.size(), statuses.size()) - 1;
      return statuses[i];
    };
  }

  std::chrono::seconds elapsed{0};
  std::vector<std::chrono::seconds> sleeps;
  std::vector<std::chrono::seconds> read_at;
};

}  // namespace brimsel2quorvane

#endif  // QUORVANE_SDK_TESTS_BRIDGE_FAKE_TIME_H_
