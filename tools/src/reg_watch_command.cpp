// inicontrols reg watch [KEY] [--json]
//
// Prints each change to a key of the hive (and everything below it), made
// by any process, as one line, until interrupted (SIGINT or SIGTERM, which
// end it with exit status 0):
//   KEY\SECTION "ITEM" = "TEXT" (string)
//   KEY\SECTION "ITEM" deleted
// With --json, one JSON object a line.

#include <signal.h>

#include <vcl/hive.h>
#include <vcl/hivewatch.h>
#include <vcl/message.h>

#include <atomic>
#include <iostream>
#include <memory>
#include <mutex>

#include "command.h"
#include "json.h"
#include "tool_error.h"
#include "unit_functions.h"

namespace inicontrols {

namespace {

struct WatchOptions {
  std::string key;
  bool json = false;
};

std::string Path(const vcl::THiveChange& c) {
  if (c.section.empty()) return c.key;
  return c.key.empty() ? c.section : c.key + "\\" + c.section;
}

bool IsNumber(vcl::TRegDataType type) { return type == vcl::rdInteger || type == vcl::rdInt64; }

void PrintLine(const vcl::THiveChange& c) {
  std::cout << Path(c) << ' ' << vcl::QuoteForMessage(c.item);
  if (!c.value)
    std::cout << " deleted";
  else
    std::cout << " = "
              << (IsNumber(c.value->type) ? c.value->AsString()
                                          : vcl::QuoteForMessage(c.value->AsString()))
              << " (" << TypeName(c.value->type) << ')';
  std::cout << '\n';
}

void PrintJson(const vcl::THiveChange& c) {
  std::cout << "{\"key\": " << JsonString(c.key) << ", \"section\": " << JsonString(c.section)
            << ", \"item\": " << JsonString(c.item);
  if (!c.value)
    std::cout << ", \"type\": null, \"value\": null";
  else
    std::cout << ", \"type\": \"" << TypeName(c.value->type)
              << "\", \"value\": " << JsonValue(*c.value);
  std::cout << "}\n";
}

void Watch(const WatchOptions& options) {
  // SIGINT and SIGTERM are blocked before the watcher's thread starts, so
  // that they reach only the sigwait below.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);

  std::mutex failed_mutex;
  std::string failed;
  const std::string file = vcl::HiveFileName();
  vcl::THiveWatcher watcher(
      file, options.key,
      [&options](const std::vector<vcl::THiveChange>& changes) {
        for (const vcl::THiveChange& c : changes) options.json ? PrintJson(c) : PrintLine(c);
        std::cout.flush();
      },
      [&](const std::string& message) {
        {
          std::lock_guard lock(failed_mutex);
          failed = message;
        }
        kill(getpid(), SIGTERM);  // wakes the sigwait
      });
  int signal = 0;
  sigwait(&stop, &signal);
  watcher.Stop();
  std::lock_guard lock(failed_mutex);
  if (!failed.empty()) throw ToolError(failed);
}

}  // namespace

void AddRegWatchCommand(CLI::App& reg, CommandAction& selected) {
  auto options = std::make_shared<WatchOptions>();
  CLI::App* watch = reg.add_subcommand(
      "watch",
      "Print each change to a key and everything below it, by any process, until interrupted");
  watch->add_option("KEY", options->key, "The key to watch (default: the user's root)");
  watch->add_flag("--json", options->json, "Print a JSON object a line");
  watch->footer(
      "Examples:\n  inicontrols reg watch 'Software\\inicontrols\\Example'\n"
      "  inicontrols reg watch --json");
  watch->callback([options, &selected] { selected = [options] { Watch(*options); }; });
}

}  // namespace inicontrols
