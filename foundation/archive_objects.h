// The tags that the document files put before each object of a stored object list: the
// first object of a class brings its class record (0xFFFF, schema, name), later ones a
// reference to it (0x8000 | its map index). Objects and classes share one numbering per
// archive, counted from 1 in the order they are stored, as earlier versions wrote them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class Archive;

struct ArchiveClass {
  const char* name;
  uint16_t schema;
};

// One per archive: a document's Serialize makes it once and passes it to every list.
class ArchiveObjectMap {
 public:
  explicit ArchiveObjectMap(Archive& ar) : ar_(ar) {}

  // Storing: the tag before one more object of `cls`.
  void WriteObjectTag(const ArchiveClass& cls);

  // Loading: reads the tag before the next object and returns which of `known` it names.
  // Throws ArchiveException: kBadClass for a class not in `known`, kBadSchema for another
  // schema, kBadIndex for a null object, a second reference to an object already read
  // (each object of our lists is stored once) or a class reference to nothing read.
  std::size_t ReadObjectTag(std::span<const ArchiveClass> known);

 private:
  struct Entry {
    uint32_t index;      // map index
    std::size_t known;   // position in the caller's table (loading) or 0
    std::string name;    // class name (storing)
  };

  Archive& ar_;
  uint32_t map_count_ = 1;  // 0 stands for the null object
  std::vector<Entry> classes_;
};
