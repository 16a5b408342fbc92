/*
 * Joins names into one line of prose for a message.
 */
#include "foundation/name_list.h"

std::string JoinNames(const std::vector<std::string>& names, std::size_t named) {
  std::string list;
  for (std::size_t k = 0; k < names.size() && k < named; ++k) {
    // With names a, b, c and named 2, the loop gives "a, b" and the tail adds " and 1 more".
    if (k > 0) list += k + 1 == names.size() ? " and " : ", ";
    list += names[k];
  }
  if (names.size() > named) list += " and " + std::to_string(names.size() - named) + " more";
  return list;
}
