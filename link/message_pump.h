// Keeping the program's windows alive while work waits: dispatch what is pending, or
// wait for an event while dispatching.
#pragma once

class ManualResetEvent;

// Dispatches every event pending for the calling thread (timers, queued signals,
// paint, input) and returns without waiting.
void PumpMessages();

// Waits for `event` up to `timeout_ms` while dispatching the thread's events. Returns 1
// when the event was set, 0 when the time ran out.
int WaitWithMessagePump(ManualResetEvent& event, int timeout_ms);
