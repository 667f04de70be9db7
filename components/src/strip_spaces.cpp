/*
 * Trims spaces at both ends of a string.
 */
#include <string>

#include "Regctrls.h"

namespace Regctrls {

// "  a b " gives i = 2 and j = 5, so "a b"; tabs stay.
std::string StripSpaces(const std::string& s) {
  std::size_t i = 0;
  std::size_t j = s.size();
  while (i < j && s[i] == ' ') ++i;
  while (j > i && s[j - 1] == ' ') --j;
  return s.substr(i, j - i);
}

}  // namespace Regctrls
