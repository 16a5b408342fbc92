// The firmware images, descriptors and texts of the firmware upgrade's tests.
#pragma once

#include <cstdint>
#include <vector>

#include "support/bytes.h"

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
inline constexpr char kCannotCancel[] = "Cancel has no effect now: the firmware of the Corrant is being replaced.";
