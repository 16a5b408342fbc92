// The card database file (".DDT"): plain text without a header, one record a line, each
// line ended by CR LF.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class CardDatabase;

// The lines of a file in its order. A CR or an LF ends a line, empty lines are skipped
// and a last line without a line end counts too. Null for bytes that are not such a
// file: a zero byte, or a line longer than kMaxCardLineLength.
std::optional<std::vector<std::string>> ParseCardDatabaseFile(std::span<const uint8_t> bytes);

// The records in the database's order, each followed by CR LF.
std::vector<uint8_t> CardDatabaseFileBytes(const CardDatabase& db);

// Fills `db` with the lines of a parsed file; lines past the most records a database can
// hold are dropped. Returns how many were dropped.
int LoadCardRecords(CardDatabase& db, const std::vector<std::string>& lines);
