// The two polling waits of the pipeline, on an injected clock and sleep.
#ifndef QUORVANE_SDK_BRIMSEL2QUORVANE_WAIT_H_
#define QUORVANE_SDK_BRIMSEL2QUORVANE_WAIT_H_

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace brimsel2quorvane {

/// A wait that passed its time limit.
class TimeoutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using Seconds = std::chrono::duration<double>;

/// The time that a wait measures against its limit.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::chrono::steady_clock::time_point now() = 0;
};

/// Blocks the thread between two status reads.
class Sleeper {
 public:
  virtual ~Sleeper() = default;
  virtual void sleep_for(std::chrono::seconds duration) = 0;
};

/// std::chrono::steady_clock, which a change of the wall clock does not move.
class SteadyClock : public Clock {
 public:
  std::chrono::steady_clock::time_point now() override;
};

/// std::this_thread::sleep_for.
class ThreadSleeper : public Sleeper {
 public:
  void sleep_for(std::chrono::seconds duration) override;
};

/// How often a wait reads the status, how long it may take, and what it fails with.
struct WaitPlan {
  std::chrono::seconds interval{};
  Seconds limit{};
  std::string timeout_message{};
};

inline constexpr std::chrono::seconds kImportPollInterval{10};
inline constexpr std::chrono::seconds kImportTimeLimit{900};
inline constexpr std::chrono::seconds kRunPollInterval{45};
/// Added to the estimated maximum duration of a run.
inline constexpr std::chrono::seconds kRunTimeMargin{1800};
/// The run's limit when the service refuses the estimate with status 422.
inline constexpr std::chrono::seconds kRunTimeLimitWithoutEstimate{3600};

/// Every 10 s for at most 900 s; fails with "Error during geometry import process".
WaitPlan import_wait_plan();

/// Every 45 s for at most `limit`; fails with an empty message.
WaitPlan run_wait_plan(Seconds limit);

/// The run's limit: the estimate's maximum duration (ISO 8601, such as "PT1H") plus
/// kRunTimeMargin. Throws std::invalid_argument for a text that is no such duration.
Seconds run_time_limit(std::string_view interval_max);

/// "FINISHED", "CANCELED" or "FAILED"; an absent status is none.
bool is_end_state(const std::optional<std::string>& status);

/// Reads a status until it is an end state and returns it; `status` is the one already known.
/// The time starts when the call does; while the status is no end state, the wait fails with
/// TimeoutError(plan.timeout_message) once more than plan.limit has passed, and otherwise
/// sleeps plan.interval and calls read_status. Exceptions of read_status pass through.
std::string wait_for_end_state(std::optional<std::string> status, const WaitPlan& plan,
                               const std::function<std::optional<std::string>()>& read_status,
                               Clock& clock, Sleeper& sleeper);

}  // namespace brimsel2quorvane

#endif  // QUORVANE_SDK_BRIMSEL2QUORVANE_WAIT_H_
