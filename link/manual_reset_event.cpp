/*
 * Keeps one flag under one mutex: blocking waiters sleep on the condition variable, while waiters
 * that keep dispatching register wakers. Set reaches both kinds; Reset only clears the flag.
 */
#include "link/manual_reset_event.h"

#include <chrono>

void ManualResetEvent::Set() {
  std::lock_guard<std::mutex> lock(mutex_);
  set_ = true;
  cond_.notify_all();
  // Wakers run under the mutex, so a waker must not call back into this event; this is also why
  // RemoveWaker cannot return while one runs.
  for (auto& [id, waker] : wakers_) waker();
}

void ManualResetEvent::Reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  set_ = false;
}

bool ManualResetEvent::IsSet() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return set_;
}

bool ManualResetEvent::WaitFor(int timeout_ms) {
  std::unique_lock<std::mutex> lock(mutex_);
  // A negative time-out becomes a single check of the flag.
  if (timeout_ms < 0) timeout_ms = 0;
  return cond_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [this] { return set_; });
}

int ManualResetEvent::AddWaker(std::function<void()> waker) {
  std::lock_guard<std::mutex> lock(mutex_);
  int id = next_id_++;
  wakers_.emplace(id, std::move(waker));
  return id;
}

void ManualResetEvent::RemoveWaker(int id) {
  std::lock_guard<std::mutex> lock(mutex_);
  wakers_.erase(id);
}
