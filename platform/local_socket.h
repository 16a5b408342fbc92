// The socket by which a second start of the program reaches the first: a Unix-domain
// stream socket at a path in the user's own folder, open to the user alone.
#pragma once

#include <string>

// Listens at `path`, non-blocking and closed on exec; -1 with `error` set when it cannot.
// A socket file that nobody answers on is the leftover of a program that ended badly
// and is replaced; one that answers belongs to a running program and is left alone.
int ListenLocalSocket(const std::string& path, std::string* error);

// Connects to `path`; blocking, with sends and receives that give up after `timeout_ms`.
// -1 when nobody listens there.
int ConnectLocalSocket(const std::string& path, int timeout_ms);

// Takes one waiting connection from a listening socket: non-blocking, closed on exec.
// -1 when none waits.
int AcceptLocalSocket(int listener);

// Writes all of `data` (no signal when the peer has gone); false on failure or time-out.
bool SendAllLocal(int fd, const std::string& data);
