// The controller's command port over TCP/IP.
#pragma once

inline constexpr int kControllerTcpPort = 7734;

// 7734, unless the environment variable TOLVANE_CONTROLLER_PORT names another port (1 to
// 65535); tests use it to reach a simulated controller on a free port.
int ControllerTcpPort();
