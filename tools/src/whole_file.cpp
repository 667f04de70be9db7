#include "whole_file.h"

#include <vcl/exceptions.h>
#include <vcl/fileio.h>

#include <iostream>
#include <sstream>

#include "tool_error.h"

namespace inicontrols {

void WriteFileAtomically(const std::string& path, const std::string& contents) {
  try {
    vcl::ReplaceFile(path, contents);
  } catch (const vcl::EInOutError& e) {
    throw ToolError(e.what());
  }
}

std::string ReadWholeFile(const std::string& path) {
  if (path == "-") {
    std::ostringstream text;
    text << std::cin.rdbuf();
    return text.str();
  }
  try {
    return vcl::ReadFileBytes(path);
  } catch (const vcl::EInOutError& e) {
    throw ToolError(e.what());
  }
}

}  // namespace inicontrols
