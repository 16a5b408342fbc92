// Names listed in a message, in prose.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// "a", "a and b", "a, b and c"; past the first `named` of them the rest are counted:
// "a, b and 3 more". Empty for no names.
std::string JoinNames(const std::vector<std::string>& names, std::size_t named = 10);
