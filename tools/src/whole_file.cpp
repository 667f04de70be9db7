#include "whole_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <vcl/exceptions.h>
#include <vcl/fileio.h>
#include <vcl/message.h>

#include <iostream>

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

// The limit for an input of the kind `what`: the one vcl/fileio.h gives
// for it, so that standard input is held to what a file of the same kind is.
std::size_t LimitFor(std::string_view what) {
  if (what == "form file") return vcl::kMaxFormFileBytes;
  if (what == "registry text") return vcl::kMaxRegistryTextBytes;
  return vcl::kMaxFileBytes;
}

// Standard input, read up to `max_bytes` and refused past them with the
// words ReadFileBytes uses for a file too large, so that `reg import - <
// /dev/zero` ends with a message instead of taking all memory.
std::string ReadStandardInput(std::string_view what, std::size_t max_bytes) {
  const auto refuse = [&](const std::string& why) {
    return ToolError("Cannot read the " + std::string(what) + " \"-\" (standard input): " + why);
  };
  std::string bytes;
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw refuse(std::strerror(errno));
    if (n == 0) return bytes;
    if (bytes.size() + static_cast<std::size_t>(n) > max_bytes)
      throw refuse("it is larger than the " + std::to_string(max_bytes) + " bytes that a " +
                   std::string(what) + " may hold");
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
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
  const std::size_t max_bytes = LimitFor(what);
  if (path == "-") return ReadStandardInput(what, max_bytes);
  RequireRegularFile(path, what);
  try {
    return vcl::ReadFileBytes(path, what, max_bytes);
  } catch (const vcl::EInOutError& e) {
    throw ToolError(e.what());
  }
}

}  // namespace inicontrols
