// Keeping the program's windows alive while work waits: dispatch what is pending, or
// wait for an event while dispatching.
#pragma once

#include <functional>
#include <type_traits>

class ManualResetEvent;

// Dispatches every event pending for the calling thread (timers, queued signals,
// paint, input) and returns without waiting.
void PumpMessages();

// Waits for `event` up to `timeout_ms` while dispatching the thread's events. Returns 1
// when the event was set, 0 when the time ran out.
int WaitWithMessagePump(ManualResetEvent& event, int timeout_ms);

// Runs `work` on a thread of its own and returns when it has ended, dispatching this
// thread's events meanwhile: for a step that may wait on the network for minutes, so
// that the windows stay drawn and answer. `work` touches no window. Without a thread
// to run it on, it runs here.
void RunWithMessagePump(const std::function<void()>& work);

// The same for a step with a result.
template <class Step>
  requires(!std::is_void_v<std::invoke_result_t<Step&>>)
std::invoke_result_t<Step&> RunWithMessagePump(Step step) {
  std::invoke_result_t<Step&> result{};
  RunWithMessagePump(std::function<void()>([&] { result = step(); }));
  return result;
}
