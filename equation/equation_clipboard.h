// "TolvaneEquationItem": one equation line on the clipboard, every field of it and never a
// pointer. Little-endian: the kind (1 = an equation line), type, number, disable flag,
// the five values (doubles), kinds and operators, then the length and bytes of a comment
// line's text (0 for other lines, whose text the pasting side rebuilds).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "equation/equation.h"

inline constexpr const char kEquationItemFormat[] = "TolvaneEquationItem";
inline constexpr const char kEquationItemMimeType[] = "application/x-tolvaneequationitem";

std::string EncodeEquationItem(const CEquation& line);
// The line of a block, or nothing for a block of another kind or length, or with a field
// that HasSoundSlots refuses or a type outside 0 to 20.
std::optional<CEquation> DecodeEquationItem(std::string_view data);
