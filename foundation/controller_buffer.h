// The controller reads every image a designer sends into one buffer of a fixed size:
// whatever does not fit is cut off there, so a larger image fails on the controller while
// the transfer itself succeeds. Designers refuse such an image before anything is sent.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::size_t kControllerImageBuffer = 65000;

// "<what> <size> bytes, more than the 65000 bytes the controller can read: nothing was
// sent. <advice>", where `what` ends in its verb ("The image of these entries takes").
std::string ControllerBufferRefusal(std::string_view what, std::size_t size, std::string_view advice);
