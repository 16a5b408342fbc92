/*
 * Composes the refusal a designer shows for an oversized image, giving its size and the fixed
 * buffer size in decimal before the caller's advice.
 */
#include "foundation/controller_buffer.h"

std::string ControllerBufferRefusal(std::string_view what, std::size_t size, std::string_view advice) {
  // std::to_string of an unsigned value is locale-free.
  std::string text(what);
  text += ' ';
  text += std::to_string(size);
  text += " bytes, more than the ";
  text += std::to_string(kControllerImageBuffer);
  text += " bytes the controller can read: nothing was sent. ";
  text += advice;
  return text;
}
