// Texts that hold a document's file name (window titles, printout headings) as the file
// system spells the name: never through a code page, so that a heading reads as the title.
#pragma once

#include <string>

#include <QString>

QString FileNameText(const std::string& bytes);
