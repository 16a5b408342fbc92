// An event that stays set until reset, shared between a transfer thread and the user
// interface (cancel, done). Waiters may also ask to be woken when it is set, so that a
// wait can go on dispatching the thread's events meanwhile.
#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>

class ManualResetEvent {
 public:
  explicit ManualResetEvent(bool initially_set = false) : set_(initially_set) {}
  ManualResetEvent(const ManualResetEvent&) = delete;
  ManualResetEvent& operator=(const ManualResetEvent&) = delete;

  void Set();
  void Reset();
  bool IsSet() const;
  // Blocks until the event is set or `timeout_ms` passes; true when set.
  bool WaitFor(int timeout_ms);

  // `waker` runs on the setting thread each time the event is set, until removed.
  // Removal waits for a running waker, so its captures may be destroyed right after.
  int AddWaker(std::function<void()> waker);
  void RemoveWaker(int id);

 private:
  mutable std::mutex mutex_;
  std::condition_variable cond_;
  bool set_;
  int next_id_ = 1;
  std::map<int, std::function<void()>> wakers_;
};
