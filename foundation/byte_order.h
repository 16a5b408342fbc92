// Controller images carry big-endian fields; the host is little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

// Copies n bytes so that destination byte i is source byte n-1-i; returns n.
// Source and destination must not overlap.
std::size_t ReverseCopy(void* destination, const void* source, std::size_t n);
