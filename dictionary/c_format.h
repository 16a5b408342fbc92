// printf-style formatting in the C locale, into a string sized for the result. The
// process locale may come from the environment (Qt sets it), and a value, a command or a
// file must not change with it. The format is always a literal of ours: the compiler
// checks each call's arguments against it.
#pragma once

#include <string>

std::string FormatC(const char* format, ...) __attribute__((format(printf, 1, 2)));
