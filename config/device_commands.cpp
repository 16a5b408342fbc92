/*
 * Two plain switches on the command id, sharing no state: one says whether a device command is
 * enabled for a connection state and port, the other whether it needs the document's link.
 */
#include "config/device_commands.h"

bool DeviceCommandEnabled(int id, int connectionState, int commPort) {
  using namespace device_cmd;
  switch (id) {
    case kDeviceOptions:
    case kRetryCommunications:
    case kVisitWebSite:
    case kTerminalEmulator:
      return true;
    case kUpgradeFirmware:
      return commPort == 0;
    case kGoOffline:
    case kReadSelectedFolder:
    case kReadAll:
    case kEventLog:
    case kAuditLog:
    case kTransactionLog:
    case kBrowseDevice:
      return connectionState > 1;
    case kDumpSelectedFolder:
    case kDumpAll:
      // Dumps need state 3 or above, so a read-only connection (state 2) can read folders and logs
      // but not dump them.
      return connectionState > 2;
    default:
      return false;
  }
}

bool DeviceCommandUsesLine(int id) {
  using namespace device_cmd;
  switch (id) {
    case kGoOffline:
    case kBrowseDevice:
    case kVisitWebSite:
    case kCheckForUpdates:
      return false;
    default:
      return true;
  }
}
