// The controller does not read equation text: each line that is not a comment becomes a
// 50-byte record of operand codes, 32-bit values and operator codes, and the numbers go
// into two constant pools shared by the set. Header, records, pools and a CRC-32 form
// the image "EQUATION.CFG". Multi-byte fields are big-endian.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "dictionary/data_item.h"
#include "equation/equation.h"

class CEquationDoc;

inline constexpr std::size_t kEquationRecordSize = 50;
inline constexpr std::size_t kEquationHeaderSize = 30;
inline constexpr char kEquationImageName[] = "EQUATION.CFG";

// Operand codes of a record.
inline constexpr uint8_t kCodeTempBool = 10;
inline constexpr uint8_t kCodeTempFloat = 12;
inline constexpr uint8_t kCodeFloatPool = 20;
inline constexpr uint8_t kCodeBytePool = 25;
inline constexpr uint8_t kCodeRegister = 253;

using EquationRecord = std::array<uint8_t, kEquationRecordSize>;

// The constants of one build, in the order the records refer to them.
struct ConstPools {
  std::vector<double> floats;
  std::vector<double> bytes;
};

// The register a target type and number are stored to.
DataItemId GetTargetDeviceRegister(int type, int number);

// Compiles one line (not a comment) that passed its check into a record without its
// sequence number, appending its constants to `pools`; `find` resolves temporaries.
EquationRecord CompileEquationLine(const CEquation& line, ConstPools& pools, const EquationLineFinder& find);

// The refusals of a dump before any controller is asked for: a set without lines, one of
// more lines than the controller takes, or the first line that fails its check. Empty when the set may be sent.
std::string CheckEquationSetForDump(const CEquationDoc& doc);

struct EquationImageBuild {
  std::vector<uint8_t> image;  // with its CRC; empty after a refusal
  std::string error;           // the refusal's text
};

// The whole image of a set: the checks above, then "All lines contain comments..." and the
// size limits. The header's size field is the image's exact size without the CRC.
EquationImageBuild BuildEquationImage(const CEquationDoc& doc);
