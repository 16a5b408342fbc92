/*
 * Encodes and decodes little-endian fields: wider integers and floats are built from two halves,
 * low half first, and counts and strings use short prefixes that escape to wider ones. Before
 * reading, fixed-size reads check the bytes left and throw ArchiveException with kEndOfFile when
 * too few remain.
 */
#include "foundation/archive.h"

#include <algorithm>
#include <cstring>

std::string NamedRefusal(std::string_view lead, std::string_view fault) {
  std::string text(lead);
  text += " (";
  text += fault;
  text += "). Nothing was loaded.";
  return text;
}

Archive::Archive() : storing_(true) {}
Archive::Archive(std::span<const uint8_t> data) : storing_(false), in_(data) {}

void Archive::WriteU8(uint8_t v) { out_.push_back(v); }
void Archive::WriteU16(uint16_t v) {
  WriteU8(static_cast<uint8_t>(v));
  WriteU8(static_cast<uint8_t>(v >> 8));
}
void Archive::WriteU32(uint32_t v) {
  WriteU16(static_cast<uint16_t>(v));
  WriteU16(static_cast<uint16_t>(v >> 16));
}
void Archive::WriteF32(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  WriteU32(bits);
}
void Archive::WriteF64(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  WriteU32(static_cast<uint32_t>(bits));
  WriteU32(static_cast<uint32_t>(bits >> 32));
}
void Archive::WriteBytes(const void* data, std::size_t n) {
  const auto* p = static_cast<const uint8_t*>(data);
  out_.insert(out_.end(), p, p + n);
}
void Archive::WriteCount(std::size_t n) {
  // Counts below 0xFFFF take two bytes. 0xFFFF marks a 32-bit count that follows, so 70000 is
  // written as FF FF and then 70 11 01 00.
  if (n < 0xFFFF) {
    WriteU16(static_cast<uint16_t>(n));
    return;
  }
  WriteU16(0xFFFF);
  WriteU32(static_cast<uint32_t>(n));
}
void Archive::WriteString(const std::string& s) {
  const std::size_t n = s.size();
  // Lengths up to 254 take one byte. A 0xFF byte escapes to a 16-bit length, and 0xFFFF after it
  // escapes to a 32-bit one. Example: a 300-byte string is prefixed FF 2C 01. 0xFFFE is never
  // written as a length, since ReadString takes it as a wide string.
  if (n < 0xFF) {
    WriteU8(static_cast<uint8_t>(n));
  } else if (n < 0xFFFE) {
    WriteU8(0xFF);
    WriteU16(static_cast<uint16_t>(n));
  } else {
    WriteU8(0xFF);
    WriteU16(0xFFFF);
    WriteU32(static_cast<uint32_t>(n));
  }
  WriteBytes(s.data(), n);
}

void Archive::Need(std::size_t n) const {
  if (Remaining() < n) throw ArchiveException(ArchiveException::kEndOfFile, "archive ends early");
}
uint8_t Archive::ReadU8() {
  Need(1);
  return in_[pos_++];
}
uint16_t Archive::ReadU16() {
  Need(2);
  uint16_t v = static_cast<uint16_t>(in_[pos_] | (in_[pos_ + 1] << 8));
  pos_ += 2;
  return v;
}
uint32_t Archive::ReadU32() {
  uint32_t lo = ReadU16();
  uint32_t hi = ReadU16();
  return lo | (hi << 16);
}
float Archive::ReadF32() {
  uint32_t bits = ReadU32();
  float v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}
double Archive::ReadF64() {
  // All eight bytes are checked before either half is read, so a short buffer throws without
  // consuming anything.
  Need(8);
  uint64_t lo = ReadU32();
  uint64_t hi = ReadU32();
  uint64_t bits = lo | (hi << 32);
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}
std::size_t Archive::ReadBytes(void* data, std::size_t n) {
  // Takes only what is left instead of throwing.
  const std::size_t k = std::min(n, Remaining());
  if (k) std::memcpy(data, in_.data() + pos_, k);
  pos_ += k;
  return k;
}
void Archive::ReadExact(void* data, std::size_t n) {
  Need(n);
  ReadBytes(data, n);
}
std::size_t Archive::ReadCount() {
  uint16_t w = ReadU16();
  if (w != 0xFFFF) return w;
  return ReadU32();
}
std::string Archive::ReadString() {
  std::size_t n = ReadU8();
  if (n == 0xFF) {
    uint16_t w = ReadU16();
    // After the 0xFF escape, 0xFFFE is the wide-string marker, and it is refused.
    if (w == 0xFFFE) throw ArchiveException(ArchiveException::kGeneric, "wide string");
    n = w;
    if (w == 0xFFFF) n = ReadU32();
  }
  Need(n);
  std::string s(reinterpret_cast<const char*>(in_.data() + pos_), n);
  pos_ += n;
  return s;
}
