// The equation image read back from the controller, decoded into lines again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "dictionary/data_item.h"

class CEquation;
class CEquationDoc;

// Sets the line's target type and number from the register a record assigns to (the
// instance offset counted from 1). False when the register is no target of a line.
bool SetTargetFromDeviceRegister(CEquation& line, DataItemId id);

inline constexpr char kEquationReadErrorCaption[] = "Error retrieving equation set";
inline constexpr char kBadEquationImageMessage[] =
    "The equation set read from Corrant.net is damaged (its layout is wrong). Nothing was loaded.";
// The refusal of a damaged image: naming the line (from 1) whose record is at fault, or
// with 0 kBadEquationImageMessage (a fault of the header, the record list or the pools).
std::string BadEquationImageMessage(int line);

// Fills the (new, empty) set from an image. Every field is checked: a bad CRC shows "CRC
// of returned equation set does not match expected value.", any other fault
// BadEquationImageMessage, naming the line whose record is at fault (a record that no line
// compiles to among them); the set then keeps no line and the result is false. A register the
// catalogue does not know is reported ("Register referenced by equation line not found")
// and read as id 0.
bool ProcessEquationImage(std::span<const uint8_t> image, CEquationDoc& doc);
