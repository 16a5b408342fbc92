// "Upgrade Firmware": the wizard that identifies the new firmware image in the working
// folder by its CRC-32, writes its descriptor "APPINFO.DAT", checks the access code, asks
// the controller to restart into its RAM executive ("UF"), erases the old image and sends
// the descriptor and the new image to the controller's file server. Each step on the file
// server runs on a thread of its own while the windows stay drawn and answer.
#pragma once

#include <chrono>

class DeviceSession;

// How long the controller is given to restart into its RAM executive after "UF".
std::chrono::milliseconds FirmwareRebootWait();
// Tests shorten it; the program never changes it.
void SetFirmwareRebootWait(std::chrono::milliseconds wait);

void OnUpgradeFirmware(DeviceSession& doc);
