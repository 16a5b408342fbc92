// What the firmware upgrade's tests share: the images, their descriptors, the wizard's
// texts, and the controller that it upgrades.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "config/device_session.h"
#include "config/firmware_upgrade.h"
#include "support/bytes.h"
#include "support/simulated_controller.h"

// CRC-32 0xC2041A43, the table's revision 0.24: "Tolvane firmware" and four bytes chosen
// to reach it.
inline const std::vector<uint8_t> kImage024 =
    Bytes({'T', 'o', 'l', 'v', 'a', 'n', 'e', ' ', 'f', 'i', 'r', 'm', 'w', 'a', 'r', 'e', 115, 29, 59, 181});
// Its descriptor: 20 bytes, then the checksum, each big-endian.
inline const std::vector<uint8_t> kAppInfo024 = Bytes({0x00, 0x00, 0x00, 0x14, 0xC2, 0x04, 0x1A, 0x43});
// CRC-32 0x02BE7CEE, revision 0.23.
inline const std::vector<uint8_t> kImage023 =
    Bytes({'T', 'o', 'l', 'v', 'a', 'n', 'e', ' ', 'f', 'i', 'r', 'm', 'w', 'a', 'r', 'e', 115, 147, 28, 100});
inline constexpr uint32_t kChecksum023 = 0x02BE7CEE;

inline constexpr char kConfirm[] =
    "This process will erase ALL nonvolatile memory in the Corrant (configuration, reports, equations, etc.)... "
    "continue?";
inline constexpr char kDone[] = "Transfer completed. The Corrant will be factory initialized. ";
inline constexpr char kCannotCancel[] = "Cancel has no effect now: the firmware is being replaced.";

// For its life, `controller` is the document's controller on loopback as the wizard finds
// it: program mode, revision 0.23, "UF" answered; and it restarts at once.
class FirmwareController {
 public:
  FirmwareController(SimulatedController& controller, DeviceSession& doc) : controller_(controller), doc_(doc) {
    controller.SetCode("SY", 111, "1");
    controller.SetFirmwareChecksum(kChecksum023);
    controller.SetHandler("UF", [](const std::string&) { return std::optional<std::string>("UF"); });
    setenv("TOLVANE_CONTROLLER_PORT", std::to_string(controller.StartTcp()).c_str(), 1);
    doc.m_nCommPort = 0;
    doc.m_dwAddress = 0x7F000001;
    SetFirmwareRebootWait(std::chrono::milliseconds(50));
  }
  ~FirmwareController() {
    SetFirmwareRebootWait(std::chrono::milliseconds(3000));
    doc_.DeleteProtocol();
    controller_.Stop();
    unsetenv("TOLVANE_CONTROLLER_PORT");
  }
  FirmwareController(const FirmwareController&) = delete;
  FirmwareController& operator=(const FirmwareController&) = delete;

 private:
  SimulatedController& controller_;
  DeviceSession& doc_;
};
