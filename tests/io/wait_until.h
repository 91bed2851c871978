// Waiting in a test on what another thread or process does: polled, with a
// bound, never a guess at how long it takes.

#pragma once

#include <chrono>
#include <thread>

namespace wedge::io {

// Polls `condition` for up to ten seconds; returns its last value.
template <typename Condition>
bool wait_until(Condition condition) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return condition();
}

}  // namespace wedge::io
