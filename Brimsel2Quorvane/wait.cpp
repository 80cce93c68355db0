// The polling waits.
#include "Brimsel2Quorvane/wait.h"

#include <thread>

#include "Brimsel2Quorvane/duration.h"

namespace brimsel2quorvane {

// Supplies the polling loop, the plans that set its pace and limit, and the real clock and sleeper
// for its interfaces. A caller passes a plan and the first known status to the loop. For a run,
// the plan's limit can come from the service's estimate.
std::chrono::steady_clock::time_point SteadyClock::now() {
  return std::chrono::steady_clock::now();
}

void ThreadSleeper::sleep_for(std::chrono::seconds duration) {
  std::this_thread::sleep_for(duration);
}

WaitPlan import_wait_plan() {
  return {.interval = kImportPollInterval,
          .limit = kImportTimeLimit,
          .timeout_message = "Error during geometry import process"};
}

WaitPlan run_wait_plan(Seconds limit) {
  return {.interval = kRunPollInterval, .limit = limit, .timeout_message = ""};
}

// "PT1H" gives 3600 + 1800 = 5400 s.
Seconds run_time_limit(std::string_view interval_max) {
  return parse_iso8601_duration(interval_max) + kRunTimeMargin;
}

bool is_end_state(const std::optional<std::string>& status) {
  return status && (*status == "FINISHED" || *status == "CANCELED" || *status == "FAILED");
}

std::string wait_for_end_state(std::optional<std::string> status, const WaitPlan& plan,
                               const std::function<std::optional<std::string>()>& read_status,
                               Clock& clock, Sleeper& sleeper) {
  const auto start = clock.now();
  while (!is_end_state(status)) {
    // The status is tested before the time, so an end state read after the limit is still
    // returned. At exactly 900 s an import sleeps and reads once more.
    if (clock.now() - start > plan.limit) throw TimeoutError(plan.timeout_message);
    sleeper.sleep_for(plan.interval);
    status = read_status();
  }
  return *status;
}

}  // namespace brimsel2quorvane
