// Starts a command line through /bin/sh -c as a child that takes nothing of the program
// but its standard output and error: its input is /dev/null, so that a command that reads
// it ends at once instead of stopping on the terminal the program was started from; no
// other descriptor is inherited, whatever a library left open across exec; every signal
// is in its default state and none is blocked. It leads a process group of its own, so
// that a stop reaches whatever it starts too.
#pragma once

#include <sys/types.h>

#include <string>

// The shell's process id (its group's too), or -1 when it could not be started.
pid_t SpawnShell(const std::string& command);
