#include "store/store_error.h"

namespace vcl::store {

ERegistryException NotAHive(const std::string& fileName, const std::string& reason) {
  return ERegistryException("The settings hive \"" + fileName + "\" cannot be used: " + reason +
                            ". The file was left unchanged; move it away or point "
                            "INICONTROLS_HIVE at another file.");
}

std::string QuoteForMessage(const std::string& name) {
  constexpr std::size_t kShown = 40;
  std::string quoted(1, '"');
  quoted.append(name, 0, kShown);
  if (name.size() <= kShown) return quoted.append(1, '"');
  return quoted.append("...\" (").append(std::to_string(name.size())).append(" bytes)");
}

}  // namespace vcl::store
