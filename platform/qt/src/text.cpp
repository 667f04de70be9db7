/*
 * Converts between UTF-16 units and characters, an unpaired surrogate counting as one character,
 * and strips accelerator marks from captions.
 */
#include "text.h"

#include <algorithm>

namespace vcl::qt {

std::size_t CharactersBefore(const QString& text, int units) {
  std::size_t characters = 0;
  // A pair counts at its high half: in "a", a pair, "b", units 2 and 3 both give 2.
  for (int i = 0; i < std::min(units, static_cast<int>(text.size())); ++i)
    if (!(text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate())) ++characters;
  return characters;
}

int UnitOfCharacter(const QString& text, std::size_t characters) {
  int i = 0;
  for (std::size_t seen = 0; i < text.size() && seen < characters; ++seen)
    i += text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
  return i;
}

QString LabelText(const std::string& caption) {
  std::string shown;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    // A '&' at the very end marks nothing and is shown.
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;  // "&x" shows x, "&&" shows &
    shown.push_back(caption[i]);
  }
  return ToQString(shown);
}

}  // namespace vcl::qt
