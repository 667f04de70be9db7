/*
 * Cells are fitted to the header count and made fit for standard output as they are added, so
 * Print measures the same text that it writes.
 */
#include "table.h"

#include <algorithm>

#include "terminal_text.h"
#include "vcl/sysutils.h"

namespace inicontrols {

std::size_t DisplayWidth(const std::string& text) { return vcl::Utf8Length(text); }

Table::Table(std::vector<std::string> headers) : headers_(std::move(headers)) {}

void Table::AddRow(std::vector<std::string> cells) {
  // Print indexes `widths` by cell position, so a row longer than the headers would run past its
  // end.
  cells.resize(headers_.size());
  for (std::string& cell : cells) cell = ForStdout(cell);
  rows_.push_back(std::move(cells));
}

void Table::Print(std::ostream& out) const {
  std::vector<std::size_t> widths;
  for (const auto& h : headers_) widths.push_back(DisplayWidth(h));
  for (const auto& row : rows_)
    for (std::size_t i = 0; i < row.size(); ++i)
      widths[i] = std::max(widths[i], DisplayWidth(row[i]));

  auto print_row = [&](const std::vector<std::string>& cells) {
    // Cells are written as they are, spaces included; only padding that
    // nothing follows is left out.
    std::size_t used = cells.size();
    while (used > 0 && cells[used - 1].empty()) --used;
    std::string line;
    for (std::size_t i = 0; i < used; ++i) {
      if (i > 0) line += "  ";
      line += cells[i];
      // A cell "run" in a column 5 wide gets 2 spaces here, then the separator. The unsigned
      // subtraction cannot wrap, as each width is a maximum over these cells.
      if (i + 1 < used) line.append(widths[i] - DisplayWidth(cells[i]), ' ');
    }
    out << line << '\n';
  };
  print_row(headers_);
  for (const auto& row : rows_) print_row(row);
}

}  // namespace inicontrols
