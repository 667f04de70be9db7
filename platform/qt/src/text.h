// Text between the model (UTF-8 std::string) and Qt (QString).
#pragma once

#include <QString>

#include <cstddef>
#include <string>

namespace vcl::qt {

inline QString ToQString(const std::string& utf8) { return QString::fromStdString(utf8); }
inline std::string FromQString(const QString& text) { return text.toStdString(); }

// A masked edit counts characters (code points) where a QString counts
// UTF-16 units: the characters of `text` before unit `units`, and the unit
// where character `characters` begins (the end when there are fewer).
std::size_t CharactersBefore(const QString& text, int units);
int UnitOfCharacter(const QString& text, std::size_t characters);

// A caption as a label shows it: a single '&' marks the next character as
// the accelerator and is not shown, "&&" shows one '&'.
QString LabelText(const std::string& caption);

}  // namespace vcl::qt
