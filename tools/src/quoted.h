// Names in messages: in double quotes, escaped C-style so that nothing in
// them is cut or hidden (see docs/messages.md).
#pragma once

#include <string>
#include <string_view>

namespace inicontrols {

// "text" with \" \\ \0 \n \r \t, \xNN for other control bytes and for bytes
// that are not part of valid UTF-8; valid UTF-8 stays as it is.
std::string Quoted(std::string_view text);

}  // namespace inicontrols
