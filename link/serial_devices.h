// The serial devices present on this machine, for the port settings dialog to offer:
// the stable names of /dev/serial/by-id first (they survive replugging), then the USB
// adapters (ttyUSB, ttyACM) and the built-in lines (ttyS), each kind in number order.
#pragma once

#include <string>
#include <vector>

// Scans `device_folder` (normally "/dev"; tests give a folder of their own). A folder
// that cannot be read gives no names.
std::vector<std::string> ListSerialDevices(const std::string& device_folder = "/dev");
