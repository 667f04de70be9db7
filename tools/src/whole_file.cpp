#include "whole_file.h"

#include <sys/stat.h>

#include <vcl/exceptions.h>
#include <vcl/fileio.h>
#include <vcl/message.h>

#include <iostream>
#include <sstream>

#include "tool_error.h"

namespace inicontrols {

namespace {

// What a file that is not a regular one is, for messages.
std::string KindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

}  // namespace

void RequireRegularFile(const std::string& path, std::string_view what) {
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
    throw ToolError("Cannot read the " + std::string(what) + " " + vcl::QuoteForMessage(path) +
                    ": it is " + KindOf(status.st_mode) + ", not a regular file");
}

void WriteOutput(const std::string& path, std::string_view contents, std::string_view what) {
  if (path == "-") {
    std::cout.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    std::cout.flush();
    if (!std::cout)
      throw ToolError("Cannot write the " + std::string(what) +
                      " to standard output: the write failed");
    return;
  }
  // lstat: a symbolic link is refused too, not followed to what it names.
  struct stat status {};
  if (::lstat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
    throw ToolError("Cannot write the " + std::string(what) + " " + vcl::QuoteForMessage(path) +
                    ": it is " + KindOf(status.st_mode) +
                    ", which a replacing write would destroy; name a regular file or a new "
                    "one, or - for standard output");
  try {
    vcl::ReplaceFile(path, contents, what);
  } catch (const vcl::EInOutError& e) {
    throw ToolError(e.what());
  }
}

std::string ReadInput(const std::string& path, std::string_view what) {
  if (path == "-") {
    std::ostringstream text;
    text << std::cin.rdbuf();
    return text.str();
  }
  RequireRegularFile(path, what);
  try {
    return vcl::ReadFileBytes(path, what);
  } catch (const vcl::EInOutError& e) {
    throw ToolError(e.what());
  }
}

}  // namespace inicontrols
