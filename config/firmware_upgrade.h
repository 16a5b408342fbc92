// "Upgrade Firmware": the wizard that identifies the new firmware image in the working
// folder by its CRC-32, writes its descriptor "APPINFO.DAT", checks the access code, asks
// the controller to restart into its RAM executive ("UF"), erases the old image and sends
// the descriptor and the new image to the controller's file server.
#pragma once

#include <chrono>

class DeviceSession;

// How long the controller is given to restart into its RAM executive after "UF".
std::chrono::milliseconds FirmwareRebootWait();
// Tests shorten it; the program never changes it.
void SetFirmwareRebootWait(std::chrono::milliseconds wait);

void OnUpgradeFirmware(DeviceSession& doc);
