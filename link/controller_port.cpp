/*
 * Picks the controller's TCP port, letting the environment override the built-in one.
 */
#include "link/controller_port.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

int ControllerTcpPort() {
  const char* env = std::getenv("TOLVANE_CONTROLLER_PORT");
  if (!env || !*env) return kControllerTcpPort;
  int port = 0;
  const char* end = env + std::strlen(env);
  auto r = std::from_chars(env, end, port);
  // Text such as "80x", "0" or "70000" falls back to the default.
  if (r.ec != std::errc() || r.ptr != end || port < 1 || port > 65535) return kControllerTcpPort;
  return port;
}
