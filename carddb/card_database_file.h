// The card database file (".DDT"): plain text without a header, one record a line, each
// line ended by CR LF.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class CardDatabase;

struct CardDatabaseFileLines {
  std::vector<std::string> lines;
  // The numbers (from 1; CR LF, a lone CR and a lone LF each end one line) of the lines
  // longer than kMaxCardLineLength, which are left out of `lines`.
  std::vector<std::size_t> overlong;
};

// The lines of a file in its order. A CR or an LF ends a line, empty lines are skipped
// and a last line without a line end counts too. Null for bytes that are not such a
// file: a zero byte, whose line number is then put in *zero_line.
std::optional<CardDatabaseFileLines> ParseCardDatabaseFile(std::span<const uint8_t> bytes,
                                                           std::size_t* zero_line = nullptr);

// The refusal of a file whose line `number` holds a zero byte.
std::string ZeroByteCardLineMessage(std::size_t number);

// The warning after a load that left out the overlong lines `numbers`.
std::string OverlongCardLinesMessage(const std::vector<std::size_t>& numbers);

// The records in the database's order, each followed by CR LF.
std::vector<uint8_t> CardDatabaseFileBytes(const CardDatabase& db);

// Fills `db` with the lines of a parsed file; lines past the most records a database can
// hold are dropped. Returns how many were dropped.
int LoadCardRecords(CardDatabase& db, const std::vector<std::string>& lines);
