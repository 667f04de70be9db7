#include "output_format.h"

#include "json.h"
#include "table.h"

namespace inicontrols {

void PrintControlTable(std::ostream& out, const std::vector<BoundControlView>& controls) {
  Table table({"NAME", "CLASS", "SECTION", "ITEM", "VALUE"});
  for (const BoundControlView& c : controls)
    table.AddRow({c.name, c.className, c.section, c.item, c.value});
  table.Print(out);
}

void PrintControlJson(std::ostream& out, const std::vector<BoundControlView>& controls) {
  out << '[';
  const char* separator = "\n";
  for (const BoundControlView& c : controls) {
    out << separator << "  {\"name\": " << JsonString(c.name)
        << ", \"class\": " << JsonString(c.className) << ", \"section\": " << JsonString(c.section)
        << ", \"item\": " << JsonString(c.item) << ", \"value\": " << JsonString(c.value) << '}';
    separator = ",\n";
  }
  out << (controls.empty() ? "]\n" : "\n]\n");
}

}  // namespace inicontrols
