// Network waits keep the program's windows alive: between slices of a wait they call the
// event pump, which the user interface sets to dispatch its pending events.
#pragma once

#include <functional>

using EventPump = std::function<void()>;

// Sets the pump (an empty one does nothing); returns the one it replaces.
EventPump SetEventPump(EventPump pump);
void RunEventPump();
