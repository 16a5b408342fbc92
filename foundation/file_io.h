// Whole-file reads and writes. A write goes to a temporary file in the same folder that
// is renamed over the target, so a failed save leaves the old file as it was.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// On failure returns false and puts the system's reason in *error.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* error);
bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes, std::string* error);
