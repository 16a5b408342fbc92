// The socket by which a second start of the program reaches the first: a Unix-domain
// stream socket at a path in the user's own folder, open to the user alone. Both ends
// check that the process at the other end runs as the same user, so no other local user
// can take a file name handed over, nor answer for the program.
#pragma once

#include <string>

// Makes `folder` a folder for the user alone: created with mode 0700, or, when it is there,
// a real folder (no symbolic link) that the user owns with mode 0700. False with `error`
// set when it is none of these.
bool EnsurePrivateFolder(const std::string& folder, std::string* error);

// Listens at `path`, non-blocking and closed on exec; -1 with `error` set when it cannot.
// A socket file of the user's that nobody answers on is the leftover of a program that
// ended badly and is replaced; one that answers belongs to a running program and is left
// alone; a file at `path` that another user owns is refused.
int ListenLocalSocket(const std::string& path, std::string* error);

// Connects to `path`; blocking, with sends and receives that give up after `timeout_ms`.
// -1 when nobody listens there, or when the file or the listening process is another
// user's.
int ConnectLocalSocket(const std::string& path, int timeout_ms);

// Takes one waiting connection of a process of the same user from a listening socket:
// non-blocking, closed on exec. Connections of other users are closed unread. -1 when
// none waits.
int AcceptLocalSocket(int listener);

// Writes all of `data` (no signal when the peer has gone); false on failure or time-out.
bool SendAllLocal(int fd, const std::string& data);
