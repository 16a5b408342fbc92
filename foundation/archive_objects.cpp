/*
 * Writes and reads the tag that goes before each object of a stored object list. Both directions
 * share one running number, map_count_, which gives each new class record and each object the next
 * index. classes_ remembers the index each class got, so a later object can refer to its class
 * instead of repeating it. Storing and loading must walk the objects in the same order for the
 * indexes to agree.
 */
#include "foundation/archive_objects.h"

#include <cstring>

#include "foundation/archive.h"

namespace {
constexpr uint16_t kNullTag = 0x0000;
constexpr uint16_t kNewClassTag = 0xFFFF;
constexpr uint16_t kClassTag = 0x8000;
constexpr uint16_t kBigObjectTag = 0x7FFF;
constexpr uint32_t kBigClassTag = 0x80000000u;
// A class name longer than this was never written by the class library.
constexpr std::size_t kMaxClassName = 63;

[[noreturn]] void Fail(ArchiveException::Cause cause, const char* what) { throw ArchiveException(cause, what); }
}  // namespace

// Example with a fresh map: the first object of a class writes 0xFFFF, schema, length and name.
// The class takes index 1 and the object index 2. The next object of that class writes 0x8001.
void ArchiveObjectMap::WriteObjectTag(const ArchiveClass& cls) {
  for (const Entry& e : classes_) {
    if (e.name != cls.name) continue;
    // Indexes from 0x7FFF up do not fit beside the high bit of a 16-bit tag. They are written as
    // 0x7FFF followed by a 32-bit index that carries its own high bit.
    if (e.index < kBigObjectTag) {
      ar_.WriteU16(static_cast<uint16_t>(kClassTag | e.index));
    } else {
      ar_.WriteU16(kBigObjectTag);
      ar_.WriteU32(kBigClassTag | e.index);
    }
    ++map_count_;  // the object
    return;
  }
  const std::size_t n = std::strlen(cls.name);
  ar_.WriteU16(kNewClassTag);
  ar_.WriteU16(cls.schema);
  ar_.WriteU16(static_cast<uint16_t>(n));
  ar_.WriteBytes(cls.name, n);
  classes_.push_back({map_count_++, 0, cls.name});
  ++map_count_;  // the object
}

std::size_t ArchiveObjectMap::ReadObjectTag(std::span<const ArchiveClass> known) {
  const uint16_t tag = ar_.ReadU16();
  if (tag == kNewClassTag) {
    const uint16_t schema = ar_.ReadU16();
    const uint16_t length = ar_.ReadU16();
    if (length > kMaxClassName) Fail(ArchiveException::kBadClass, "class name too long");
    std::string name(length, '\0');
    ar_.ReadExact(name.data(), length);
    for (std::size_t k = 0; k < known.size(); ++k) {
      if (name != known[k].name) continue;
      if (schema != known[k].schema) Fail(ArchiveException::kBadSchema, "unexpected schema");
      for (const Entry& e : classes_)
        if (e.known == k) Fail(ArchiveException::kBadClass, "class stored twice");
      classes_.push_back({map_count_++, k, {}});
      ++map_count_;  // the object
      return k;
    }
    Fail(ArchiveException::kBadClass, "unknown class");
  }

  uint32_t index;
  if (tag == kBigObjectTag) {
    const uint32_t big = ar_.ReadU32();
    if (!(big & kBigClassTag)) Fail(ArchiveException::kBadIndex, "object stored twice");
    index = big & ~kBigClassTag;
  } else {
    if (tag == kNullTag) Fail(ArchiveException::kBadIndex, "null object");
    if (!(tag & kClassTag)) Fail(ArchiveException::kBadIndex, "object stored twice");
    index = tag & ~kClassTag;
  }
  for (const Entry& e : classes_) {
    if (e.index != index) continue;
    ++map_count_;  // the object
    return e.known;
  }
  Fail(ArchiveException::kBadIndex, "reference to no class");
}
