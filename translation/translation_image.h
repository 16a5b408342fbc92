// "LANGUAGE.CFG", the translation as the controller loads it: the name in 30 bytes, the
// character set (16 bits, big-endian), the 1803 texts each ended by a NUL, an end byte
// 0, and the CRC-32 of everything before it, big-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "foundation/controller_buffer.h"

inline constexpr char kTranslationImageFile[] = "LANGUAGE.CFG";
inline constexpr char kTranslationImageRemotePath[] = "CONFIG/LANGUAGE.CFG";
inline constexpr std::size_t kTranslationImageNameSize = 30;
inline constexpr std::size_t kTranslationImageTexts = 1803;
// The controller's buffer holds the texts with their NULs and the end byte.
inline constexpr std::size_t kTranslationImageBufferSize = kControllerImageBuffer;

// Called after each text; false cancels the build or the parse.
using TranslationImageStep = std::function<bool()>;

// The bytes texts 0 to 1802 take in the controller's buffer: each up to its first NUL,
// its NUL, and the end byte.
std::size_t TranslationBufferBytes(const std::vector<std::string>& texts);
// Why these texts cannot be sent (they overflow the controller's buffer); empty when they can.
std::string TranslationSizeRefusal(const std::vector<std::string>& texts);

// The image of texts 0 to 1802 (missing ones are empty). A text is written up to its
// first NUL, so that a stray NUL cannot shift every later text on the controller.
// False when `step` cancelled or TranslationSizeRefusal refuses the texts; *image is then
// left empty.
bool BuildTranslationImage(const std::string& name, int char_set, const std::vector<std::string>& texts,
                           std::vector<uint8_t>* image, const TranslationImageStep& step = {});

struct TranslationImageContents {
  std::string name;
  int char_set = 0;
  std::vector<std::string> texts;  // 1803
};

enum class TranslationImageError {
  kNone,
  kCancelled,
  kTextsCut,     // the texts end early or overflow the controller's buffer
  kNoEndByte,    // the file ends before the end byte
  kCrcCut,       // the file ends inside the CRC
  kCrcMismatch,
};

// Reads an image. Bytes after the CRC are not looked at.
TranslationImageError ParseTranslationImage(std::span<const uint8_t> image, TranslationImageContents* out,
                                            const TranslationImageStep& step = {});

// The message of a failed parse; empty for kNone and kCancelled, which show nothing.
std::string TranslationImageErrorText(TranslationImageError error);
