// The hourglass over the main window while the install command works, put back to the default on every way out
// of the command, a failure's included: a busy cursor over a window that waits for input is a plainly wrong state.
#pragma once

#include <functional>
#include <utility>

class BusyCursor {
public:
  using Setter = std::function<void(bool busy)>;

  explicit BusyCursor(Setter set) : set_(std::move(set)) { set_(true); }
  ~BusyCursor() { set_(false); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

private:
  Setter set_;
};
