// An aligned text table for the tool's listings.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace inicontrols {

// Rows of cells under a header line. Print pads every column but the last to
// the width of its widest cell (counted in UTF-8 characters) and separates
// columns by two spaces. Cells are written whole, their own spaces
// included; padding is left out after the last non-empty cell of a row.
class Table {
 public:
  explicit Table(std::vector<std::string> headers);

  // A row with as many cells as there are headers (missing cells are empty,
  // extra ones are dropped). Tables go to standard output: on a terminal,
  // control characters in the cells are shown as escapes (ForStdout).
  void AddRow(std::vector<std::string> cells);
  void Print(std::ostream& out) const;

 private:
  std::vector<std::string> headers_;
  std::vector<std::vector<std::string>> rows_;
};

// The number of characters a UTF-8 text shows (vcl::Utf8Length).
std::size_t DisplayWidth(const std::string& text);

}  // namespace inicontrols
