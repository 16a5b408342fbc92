// The card database document: the document/view layer's Document joined with the card
// database model, saved as a ".DDT" file.
#pragma once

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
