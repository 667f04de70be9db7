/*
 * Writes a list of bound controls either as a table or as a JSON array. Both take the same views
 * in the order given; a control without an origin shows "-" in the table and null in the JSON.
 */
#include "output_format.h"

#include "json.h"
#include "table.h"

namespace inicontrols {

void PrintControlTable(std::ostream& out, const std::vector<BoundControlView>& controls) {
  Table table({"NAME", "CLASS", "SECTION", "ITEM", "VALUE", "ORIGIN"});
  for (const BoundControlView& c : controls)
    table.AddRow(
        {c.name, c.class_name, c.section, c.item, c.Cell(), c.origin.empty() ? "-" : c.origin});
  table.Print(out);
}

void PrintControlJson(std::ostream& out, const std::vector<BoundControlView>& controls) {
  out << '[';
  // The first object gets only a line break and later ones a comma too, so no comma trails; an
  // empty list prints as "[]".
  const char* separator = "\n";
  for (const BoundControlView& c : controls) {
    out << separator << "  {\"name\": " << JsonString(c.name)
        << ", \"class\": " << JsonString(c.class_name) << ", \"section\": " << JsonString(c.section)
        << ", \"item\": " << JsonString(c.item) << ", \"value\": ";
    // The kind decides the JSON type of "value": a string, a boolean followed by the stored text,
    // or a number followed by its caption, null when there is none.
    switch (c.kind) {
      case BoundControlView::Kind::Text:
        out << JsonString(c.stored);
        break;
      case BoundControlView::Kind::State:
        out << (c.on ? "true" : "false") << ", \"stored\": " << JsonString(c.stored);
        break;
      case BoundControlView::Kind::Index:
        out << c.index << ", \"caption\": " << (c.caption ? JsonString(*c.caption) : "null");
        break;
    }
    out << ", \"origin\": " << (c.origin.empty() ? "null" : JsonString(c.origin)) << '}';
    separator = ",\n";
  }
  out << (controls.empty() ? "]\n" : "\n]\n");
}

}  // namespace inicontrols
