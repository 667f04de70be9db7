#include "text.h"

namespace vcl::qt {

QString BytesToQString(const std::string& bytes) {
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string QStringToBytes(const QString& text) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()));
  for (QChar c : text) bytes.push_back(static_cast<char>(c.unicode() < 0x100 ? c.unicode() : 0xFF));
  return bytes;
}

QString LabelText(const std::string& caption) {
  std::string shown;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;  // "&x" shows x, "&&" shows &
    shown.push_back(caption[i]);
  }
  return ToQString(shown);
}

std::string Describe(const vcl::TComponent& component) {
  if (component.GetName().empty()) return "a " + component.ClassName();
  return component.ClassName() + " '" + component.GetName() + "'";
}

}  // namespace vcl::qt
