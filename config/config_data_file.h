// The configuration data file (".cr"): the link settings and the value of every record
// that holds one, each tagged with its folder, code number and instance so that a file
// stays loadable when the catalogue gains or loses codes. Little-endian, no padding:
//   header (94 bytes), int32 port, uint32 address, float32 0.0, int32 reserved,
//   records, int32 53713.
// A record: int32 folder, int32 code (older files: position in the folder list), int32
// instance, int32 records per instance, uint8 data type, uint8 security level, then the
// value by the data type (text 25 bytes; 1, 6, 9: 1; 2, 7: 2; 3, 8, 4: 4; 5: 8).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class Archive;
class ConfigDocument;

inline constexpr int32_t kConfigDataEndMarker = 53713;
inline constexpr std::size_t kTextValueFileSize = 25;
inline constexpr char kConfigDataTitle[] = "Corrant.net Data File (.cr) ";
// Far more than a file of every record, even one from a catalogue that held more codes.
inline constexpr std::size_t kMaxConfigDataFileSize = 1u << 20;

// Writes the whole file: header, link fields, every record holding a value, end marker.
void StoreConfigData(const ConfigDocument& doc, Archive& ar);

// Reads a whole file and only then takes its link settings and values over, replacing
// every value of the document. Shows the message for a file of another revision, and
// how many values matched no record, and goes on; a port outside 0 to 99 is taken as it
// is (the session says it names no link). A foreign signature or a file that ends early
// throws ArchiveException, and the document is left as it was.
void LoadConfigData(ConfigDocument& doc, Archive& ar);

// The note added to the load's message when values of the file match no record.
std::string DroppedValuesMessage(int dropped);

// The message for a file written by another revision; empty for the program's own.
std::string RevisionMessage(int32_t signature, float revision);
