// The printed translation as pages of text lines, free of any device: a heading with the
// file's path and the time of printing, then from the fourth line below it one row a
// text, "%-38.38s   %-38.38s" of the default text and its translation. The first page
// holds 52 rows, every further page 56.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "config/code_list_print.h"

class CTranslation;

// "<path> - <time> " (an unsaved translation has an empty path).
std::string TranslationPrintHeading(const std::string& path, const std::tm& local_time);
// Both texts cut to 38 bytes and padded to 38, three blanks between.
std::string TranslationPrintRow(const std::string& original, const std::string& translation);
// The heading on line 0 of the first page and the 1803 rows below it.
std::vector<PrintedPage> LayOutTranslation(const CTranslation& doc, const std::string& heading);
