// A little-endian archive stream in the document files' conventions: fixed-size fields,
// counts and length-prefixed strings. One object serves storing and loading, so each
// document's Serialize function reads and writes in one place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class ArchiveException : public std::runtime_error {
 public:
  enum Cause { kEndOfFile, kBadIndex, kBadClass, kBadSchema, kGeneric };
  ArchiveException(Cause cause, const char* what, std::string shown = {})
      : std::runtime_error(what), cause_(cause), shown_(std::move(shown)) {}
  Cause cause() const { return cause_; }
  // The refusal the user is shown when it says more than kUnexpectedFileFormat (which
  // line of a document is at fault); empty for that text alone.
  const std::string& shown() const { return shown_; }

 private:
  Cause cause_;
  std::string shown_;
};

// The text shown for any load that fails on the file's contents.
inline constexpr const char kUnexpectedFileFormat[] = "Unexpected file format.";
// The same without its stop, to lead a refusal that names what is at fault.
inline constexpr std::string_view kUnexpectedFileFormatLead(kUnexpectedFileFormat, sizeof kUnexpectedFileFormat - 2);

// A refusal that names the part of the file or image at fault, so that the user can find
// it: "<lead> (<fault>). Nothing was loaded."
std::string NamedRefusal(std::string_view lead, std::string_view fault);

class Archive {
 public:
  // An archive that stores into its own buffer.
  Archive();
  // An archive that loads from `data`, which must outlive it.
  explicit Archive(std::span<const uint8_t> data);

  bool IsStoring() const { return storing_; }
  bool IsLoading() const { return !storing_; }

  // Storing.
  void WriteU8(uint8_t v);
  void WriteU16(uint16_t v);
  void WriteU32(uint32_t v);
  void WriteI32(int32_t v) { WriteU32(static_cast<uint32_t>(v)); }
  void WriteF32(float v);
  void WriteF64(double v);
  void WriteBytes(const void* data, std::size_t n);
  void WriteCount(std::size_t n);
  void WriteString(const std::string& s);
  const std::vector<uint8_t>& Buffer() const { return out_; }

  // Loading. Fixed-size reads throw kEndOfFile when the data runs out.
  uint8_t ReadU8();
  uint16_t ReadU16();
  uint32_t ReadU32();
  int32_t ReadI32() { return static_cast<int32_t>(ReadU32()); }
  float ReadF32();
  double ReadF64();
  // Reads up to n bytes and returns how many were there, like a plain read.
  std::size_t ReadBytes(void* data, std::size_t n);
  // Reads exactly n bytes or throws kEndOfFile.
  void ReadExact(void* data, std::size_t n);
  std::size_t ReadCount();
  // Wide (two-byte) strings are refused: this program writes single-byte text only.
  std::string ReadString();

  std::size_t Position() const { return pos_; }
  std::size_t Remaining() const { return in_.size() - pos_; }

 private:
  void Need(std::size_t n) const;

  bool storing_;
  std::vector<uint8_t> out_;
  std::span<const uint8_t> in_;
  std::size_t pos_ = 0;
};
