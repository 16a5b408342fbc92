/*
 * Keeps one global pump; running it while none is set does nothing.
 */
#include "link/event_pump.h"

#include <utility>

namespace {
EventPump g_pump;
}

EventPump SetEventPump(EventPump pump) { return std::exchange(g_pump, std::move(pump)); }

void RunEventPump() {
  if (g_pump) g_pump();
}
