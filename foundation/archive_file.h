// Document files kept in the archive format: one place that runs a document's Serialize
// step over a file's bytes, so that every such document loads and saves the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "foundation/archive.h"
#include "foundation/file_io.h"

// A document's Serialize step: it stores or loads as the archive says.
using SerializeStep = std::function<void(Archive&)>;

// The bytes the step writes into a storing archive.
std::vector<uint8_t> StoreArchiveBytes(const SerializeStep& serialize);

// Runs the step over `bytes`. Contents that do not fit give false with
// "Unexpected file format." in *error, or the step's own refusal when it names more.
bool LoadArchiveBytes(std::span<const uint8_t> bytes, const SerializeStep& serialize, std::string* error);

// Reads a file of at most `limit` bytes and loads it through the step. False with the
// reason in *error when the file cannot be read or its contents do not fit.
bool LoadArchiveFile(const std::string& path, const SerializeStep& serialize, std::string* error,
                     std::size_t limit = kMaxDocumentFileSize);

// Stores through the step and saves the bytes through a temporary file renamed over the
// target. False with the reason in *error; the old file is then as it was.
bool SaveArchiveFile(const std::string& path, const SerializeStep& serialize, std::string* error);
