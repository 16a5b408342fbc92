/*
 * Converts a catalogue float value between its little-endian bytes and a double; only the float
 * and double types are read or written.
 */
#include "dictionary/value_bytes.h"

#include <cstring>

#include "dictionary/data_item.h"
#include "foundation/byte_order.h"

double LoadFloatValue(const uint8_t* p, uint8_t type) {
  if (type == kTypeFloat) {
    // memcpy moves the bits without an aliasing cast; LoadLittleEndian fixes the byte order,
    // whatever the host's order is.
    const auto bits = static_cast<uint32_t>(LoadLittleEndian(p, 4));
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }
  if (type == kTypeDouble) {
    const uint64_t bits = LoadLittleEndian(p, 8);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
  }
  return 0;
}

void StoreFloatValue(uint8_t* p, uint8_t type, double v) {
  if (type == kTypeFloat) {
    const auto f = static_cast<float>(v);
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    StoreLittleEndian(p, bits, 4);
  } else if (type == kTypeDouble) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    StoreLittleEndian(p, bits, 8);
  }
}
