// A control's font and colours as Qt takes them.
#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>

#include <string>

#include "vcl/controls.h"
#include "vcl/graphics.h"
#include "vcl/stdctrls.h"

namespace vcl::qt {

// The colour a TColor stands for; a system colour (clBtnFace, ...) as the
// classic palette of the model has it (vcl::ColorToRGB).
QColor ToQColor(vcl::TColor color);

// The font that `font` describes on a form designed at `pixels_per_inch`.
// A negative Height is the character height in pixels at the form's
// resolution (without the line's leading), a positive one the height of
// the whole line; either becomes points (72 to the inch), which Qt then
// draws at the screen's resolution, so that a form of 120 pixels per inch
// on a screen of 96 shows its text at four fifths of the designed pixels.
// A Height of 0 takes Size (points). Name, Style (bold, italic, underline,
// strike-out) and a fixed Pitch carry over; a font the system does not
// have is matched by Qt to the closest one it has.
QFont ToQFont(const vcl::TFont& font, int pixels_per_inch);

// Where text goes in a control's width (Alignment) and height (Layout).
Qt::Alignment HorizontalAlignment(vcl::TAlignment alignment);
Qt::Alignment VerticalAlignment(vcl::TTextLayout layout);

// The picture of a button's Glyph.Data (the bitmap file's length in 4
// bytes, then the file), the first of its `num_glyphs` pictures side by
// side, its bottom left pixel's colour transparent as the framework draws
// it; an empty icon when there are no bytes or they are no bitmap.
QIcon GlyphIcon(const std::string& data, int num_glyphs);

// The resolution a form was designed at: its PixelsPerInch, 96 when it
// gives none (or the root is no form).
int PixelsPerInchOf(const vcl::TControl& root);

}  // namespace vcl::qt
