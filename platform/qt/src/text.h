// Text between the model (UTF-8 std::string) and Qt (QString).
#pragma once

#include <QString>

#include <string>

#include "vcl/component.h"

namespace vcl::qt {

inline QString ToQString(const std::string& utf8) { return QString::fromStdString(utf8); }
inline std::string FromQString(const QString& text) { return text.toStdString(); }

// A masked edit keeps one byte per mask position, so its widget shows each
// byte as one character (Latin-1). A character beyond Latin-1 becomes 0xFF,
// a byte that a mask position never takes from typing (see vcl/maskedtyping.h).
QString BytesToQString(const std::string& bytes);
std::string QStringToBytes(const QString& text);

// A caption as a label shows it: a single '&' marks the next character as
// the accelerator and is not shown, "&&" shows one '&'.
QString LabelText(const std::string& caption);

// "TEdit 'UserName'", or "a TEdit" for a component without a name: for
// messages.
std::string Describe(const vcl::TComponent& component);

}  // namespace vcl::qt
