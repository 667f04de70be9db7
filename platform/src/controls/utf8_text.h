// Texts that controls hold are UTF-8, and lengths count characters.
#pragma once

#include <cstddef>
#include <string>

namespace vcl::detail {

// `text` cut after `maxChars` characters, never inside one; 0 for no limit.
// A byte that is not part of valid UTF-8 counts as one character, so a cut
// never makes a valid text invalid and keeps an invalid one's bytes whole.
std::string CutToChars(const std::string& text, std::size_t maxChars);

}  // namespace vcl::detail
