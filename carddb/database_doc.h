// The card database document: the document/view layer's Document joined with the card
// database model, saved as a ".DDT" file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "carddb/card_database.h"
#include "foundation/document.h"

class CDatabase : public Document, public CardDatabase {
 public:
  bool OnNewDocument() override;
  // Reads the whole file first and takes its records only when it is a card database
  // file; warns when it held more cards than a database may.
  bool OnOpenDocument(const std::string& path, std::string* error) override;
  bool OnSaveDocument(const std::string& path, std::string* error) override;
};

// The warning after a load that dropped `dropped` cards past the most a database holds.
std::string DroppedCardsMessage(int dropped);

inline constexpr char kCardReadErrorCaption[] = "Error retrieving database";
inline constexpr char kBadCardImageMessage[] =
    "The driver card database read from Corrant.net is damaged (its check sum or its layout is wrong). "
    "Nothing was loaded.";

// Fills `doc` with the records of a card image read back from a controller. A damaged
// image is reported and leaves `doc` as it was.
bool ProcessDatabaseImage(CDatabase& doc, std::span<const uint8_t> image);

// The refusal of a dump whose records take `bytes` bytes, more than the image may hold.
std::string CardDatabaseTooBigMessage(std::size_t bytes);
