// The configuration document's device commands and when each may run.
#pragma once

#include "foundation/commands.h"

namespace device_cmd {
inline constexpr int kDeviceOptions = 143;
inline constexpr int kRetryCommunications = 144;
inline constexpr int kGoOffline = 145;
inline constexpr int kUpgradeFirmware = 148;
inline constexpr int kReadSelectedFolder = 150;
inline constexpr int kReadAll = cmd::kReadAll;
inline constexpr int kDumpSelectedFolder = 152;
inline constexpr int kDumpAll = cmd::kDumpAll;
inline constexpr int kEventLog = 162;
inline constexpr int kAuditLog = 163;
inline constexpr int kTransactionLog = 164;
inline constexpr int kBrowseDevice = 167;
inline constexpr int kVisitWebSite = 168;
inline constexpr int kCheckForUpdates = 169;
inline constexpr int kTerminalEmulator = 32771;
}  // namespace device_cmd

// Whether a device command may run in a connection state on a link (port 0 is TCP/IP).
// The update check depends on the application's flag and is not decided here.
bool DeviceCommandEnabled(int id, int connectionState, int commPort);

// Whether a device command talks to the controller over the document's link.
bool DeviceCommandUsesLine(int id);
