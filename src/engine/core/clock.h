// Every read of "now" goes through a Clock: the system clock, or a fake clock that a command
// line `--now` starts and that advances with game time (headless runs step 1/60 s). The one in
// use reaches the code through EngineServices.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sv {

struct LocalDateTime {
  int year = 1970;
  int month = 1;  // 1-12
  int day = 1;    // 1-31
  int hour = 0;
  int minute = 0;
  int second = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since the Unix epoch.
  virtual int64_t unix_time() const = 0;
  // Game time passed; only a fake clock moves with it.
  virtual void advance(double seconds) { (void)seconds; }
  LocalDateTime local_now() const;
};

class SystemClock : public Clock {
 public:
  int64_t unix_time() const override;
};

class FakeClock : public Clock {
 public:
  explicit FakeClock(int64_t start_unix) : start_(start_unix) {}
  int64_t unix_time() const override;
  void advance(double seconds) override;
  void set_unix_time(int64_t t) {
    start_ = t;
    elapsed_ = 0.0;
  }

 private:
  int64_t start_;
  double elapsed_ = 0.0;
};

// Local-time conversions through the C library, so TZ and daylight saving apply.
LocalDateTime unix_to_local(int64_t unix_time);
std::optional<int64_t> local_to_unix(const LocalDateTime& local);

// Parses "YYYY-MM-DDTHH:MM" or "YYYY-MM-DDTHH:MM:SS" (a space may stand for the T) and checks
// that the fields form a real date and time.
std::optional<LocalDateTime> parse_local_date_time(const std::string& text);

}  // namespace sv
