// A temporary folder with its own hive for each test, a runner whose
// INICONTROLS_HIVE points there, and helpers to read the tool's output.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "tools/tool_runner.h"

namespace tools_test {

// Shown by gtest when an expectation on a result fails.
inline void PrintTo(const ToolResult& r, std::ostream* os) {
  *os << "status " << r.status << "\n--- stdout\n" << r.out << "--- stderr\n" << r.err;
}

// A small form with one control of each bound class, for run and design.
inline constexpr const char* kPrefsForm = R"(object Prefs: TForm
  Caption = 'Preferences'
  object Store: TIniSource
    INIFile = 'Software\inicontrols\ToolTest'
  end
  object UserName: TIniEdit
    Section = 'User'
    Item = 'Name'
    Default = 'Ada'
    IniSource = Store
  end
  object Code: TIniMaskEdit
    Section = 'User'
    Item = 'Code'
    Default = 'X1'
    IniSource = Store
  end
  object Beep: TIniCheckbox
    Section = 'Options'
    Item = 'Beep'
    Default = False
    IniSource = Store
  end
  object Metric: TIniRadioButton
    Section = 'Units'
    Item = 'Metric'
    Default = True
    IniSource = Store
  end
  object Theme: TIniRadioGroup
    Items.Strings = (
      'Light'
      'Dark'
      'System')
    Section = 'Appearance'
    Item = 'Theme'
    Default = 2
    IniSource = Store
  end
  object Bold: TIniSpeedButton
    GroupIndex = 1
    AllowAllUp = True
    Section = 'Editor'
    Item = 'Bold'
    Default = False
    IniSource = Store
  end
end
)";
inline constexpr const char* kPrefsKey = "Software\\inicontrols\\ToolTest";

class ToolTest : public ::testing::Test {
 protected:
  ToolTest() { runner_.Set("INICONTROLS_HIVE", hive()); }

  std::string hive() const { return (dir_ / "hive.sqlite").string(); }
  bool HiveExists() const { return std::filesystem::exists(hive()); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // Writes a file into the test's folder and returns its path.
  std::string Write(const std::string& name, const std::string& text) const {
    testing_support::WriteFile(dir_ / name, text);
    return Path(name);
  }
  std::string Read(const std::string& name) const { return testing_support::ReadFile(dir_ / name); }

  ToolResult Run(const std::vector<std::string>& args, const std::string& input = "") const {
    return runner_.Run(args, input);
  }

  testing_support::TempDir dir_;
  ToolRunner runner_;
};

// How messages quote a plain name: in double quotes, with \\ for each
// backslash (the names the tests use hold no other byte that is escaped).
inline std::string Quoted(const std::string& name) {
  std::string out = "\"";
  for (char c : name) out += c == '\\' ? std::string("\\\\") : std::string(1, c);
  return out + "\"";
}

// The text of `column` in the table row whose first cell is `name`; columns
// start where their header starts. Padding is dropped; the last column is
// returned whole. Empty when there is no such row or column.
inline std::string Cell(const std::string& table, const std::string& name,
                        const std::string& column) {
  std::istringstream lines(table);
  std::string header, line;
  std::getline(lines, header);
  const std::size_t from = header.find(column);
  if (from == std::string::npos) return {};
  const std::size_t next = header.find_first_not_of(' ', header.find(' ', from));
  while (std::getline(lines, line)) {
    if (line.substr(0, line.find(' ')) != name) continue;
    if (line.size() <= from) return {};
    if (next == std::string::npos) return line.substr(from);
    std::string cell = line.substr(from, next - from);
    return cell.substr(0, cell.find_last_not_of(' ') + 1);
  }
  return {};
}

}  // namespace tools_test
