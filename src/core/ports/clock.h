#pragma once

namespace ql {

struct Date {
  int year = 0;
  int month = 0;
  int day = 0;
  bool operator==(const Date&) const = default;
};

// Today's date and waits; tests fix the date.
class Clock {
public:
  virtual ~Clock() = default;
  virtual Date today() const = 0;
  virtual void sleepMs(int milliseconds) = 0;
};

class SystemClock : public Clock {
public:
  Date today() const override;
  void sleepMs(int milliseconds) override;
};

} // namespace ql
