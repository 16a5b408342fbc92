// The local time of day, for the dates that printouts and headings carry.
#pragma once

#include <ctime>

// Now, broken down in the local time zone (thread-safe: no shared static result).
std::tm LocalNow();
