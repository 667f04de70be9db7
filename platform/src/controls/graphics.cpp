/*
 * Holds the named colours and character sets, turns colour values into plain RGB, and implements
 * the font object. The font's setters share one pattern: refuse an invalid value, return early
 * when nothing differs, then store and call Changed, so a listener hears of real changes alone.
 * The font stores its height, and its size in points is derived from that height and the pixels
 * per inch. Copying by assignment goes through Assign, which reports one change for the whole
 * font.
 */
#include "vcl/graphics.h"

#include <array>
#include <cstdint>
#include <string>

#include "vcl/exceptions.h"

namespace vcl {

// The table is built on the first call and shared. Aliases of a colour listed earlier belong at
// the end, as clLtGray and clDkGray are, so that they do not take over as the written name.
const TIntConstants& ColorConstants() {
  // The written name of a value is the first listed: clSilver before
  // clLtGray, clGray before clDkGray.
  static const TIntConstants constants{"TColor",
                                       {{"clBlack", clBlack},
                                        {"clMaroon", clMaroon},
                                        {"clGreen", clGreen},
                                        {"clOlive", clOlive},
                                        {"clNavy", clNavy},
                                        {"clPurple", clPurple},
                                        {"clTeal", clTeal},
                                        {"clGray", clGray},
                                        {"clSilver", clSilver},
                                        {"clRed", clRed},
                                        {"clLime", clLime},
                                        {"clYellow", clYellow},
                                        {"clBlue", clBlue},
                                        {"clFuchsia", clFuchsia},
                                        {"clAqua", clAqua},
                                        {"clWhite", clWhite},
                                        {"clMoneyGreen", clMoneyGreen},
                                        {"clSkyBlue", clSkyBlue},
                                        {"clCream", clCream},
                                        {"clMedGray", clMedGray},
                                        {"clActiveBorder", clActiveBorder},
                                        {"clActiveCaption", clActiveCaption},
                                        {"clAppWorkSpace", clAppWorkSpace},
                                        {"clBackground", clBackground},
                                        {"clBtnFace", clBtnFace},
                                        {"clBtnHighlight", clBtnHighlight},
                                        {"clBtnShadow", clBtnShadow},
                                        {"clBtnText", clBtnText},
                                        {"clCaptionText", clCaptionText},
                                        {"clDefault", clDefault},
                                        {"clGradientActiveCaption", clGradientActiveCaption},
                                        {"clGradientInactiveCaption", clGradientInactiveCaption},
                                        {"clGrayText", clGrayText},
                                        {"clHighlight", clHighlight},
                                        {"clHighlightText", clHighlightText},
                                        {"clHotLight", clHotLight},
                                        {"clInactiveBorder", clInactiveBorder},
                                        {"clInactiveCaption", clInactiveCaption},
                                        {"clInactiveCaptionText", clInactiveCaptionText},
                                        {"clInfoBk", clInfoBk},
                                        {"clInfoText", clInfoText},
                                        {"clMenu", clMenu},
                                        {"clMenuBar", clMenuBar},
                                        {"clMenuHighlight", clMenuHighlight},
                                        {"clMenuText", clMenuText},
                                        {"clNone", clNone},
                                        {"clScrollBar", clScrollBar},
                                        {"cl3DDkShadow", cl3DDkShadow},
                                        {"cl3DLight", cl3DLight},
                                        {"clWindow", clWindow},
                                        {"clWindowFrame", clWindowFrame},
                                        {"clWindowText", clWindowText},
                                        {"clLtGray", clLtGray},
                                        {"clDkGray", clDkGray}}};
  return constants;
}

// Reduces a colour to 24 bits in one of three ways: a system colour is looked up in the fixed
// table, clNone and clDefault give 0, and any other value keeps its low three bytes. The result
// does not depend on the colours set on the user's desktop.
std::uint32_t ColorToRGB(TColor color) {
  // The classic grey 3D scheme, by system colour index, as 0x00BBGGRR.
  static constexpr std::array<std::uint32_t, 31> kSystem = {
      0xC8C8C8,  // clScrollBar
      0x808000,  // clBackground: teal desktop
      0x800000,  // clActiveCaption: navy
      0x808080,  // clInactiveCaption
      0xC0C0C0,  // clMenu
      0xFFFFFF,  // clWindow
      0x000000,  // clWindowFrame
      0x000000,  // clMenuText
      0x000000,  // clWindowText
      0xFFFFFF,  // clCaptionText
      0xC0C0C0,  // clActiveBorder
      0xC0C0C0,  // clInactiveBorder
      0x808080,  // clAppWorkSpace
      0x800000,  // clHighlight
      0xFFFFFF,  // clHighlightText
      0xC0C0C0,  // clBtnFace
      0x808080,  // clBtnShadow
      0x808080,  // clGrayText
      0x000000,  // clBtnText
      0xC0C0C0,  // clInactiveCaptionText
      0xFFFFFF,  // clBtnHighlight
      0x000000,  // cl3DDkShadow
      0xC0C0C0,  // cl3DLight
      0x000000,  // clInfoText
      0xE1FFFF,  // clInfoBk: pale yellow
      0x000000,  // (no colour of this index)
      0xFF0000,  // clHotLight
      0xD08410,  // clGradientActiveCaption
      0xB5B5B5,  // clGradientInactiveCaption
      0x800000,  // clMenuHighlight
      0xC0C0C0,  // clMenuBar
  };
  const auto bits = static_cast<std::uint32_t>(color);
  // The top bit marks a system colour and the low byte is its index: 0x8000000F has index 15 and
  // gives 0xC0C0C0, the entry for clBtnFace.
  if ((bits & 0x80000000U) != 0) {
    const std::uint32_t index = bits & 0xFFU;
    // The bits between the mark and the index must be zero and the index must be below 31. So
    // 0x80000105 gives 0 although its low byte is 5, and so does 0x8000001F, whose index is 31.
    return (bits & 0x7FFFFF00U) == 0 && index < kSystem.size() ? kSystem[index] : 0;
  }
  // These two stand for no fixed colour. Without this line the mask below would return their low
  // bits as if they were one. A caller cannot tell this 0 from black.
  if (color == clNone || color == clDefault) return 0;
  // Drops the high byte: 0x020000FF becomes 0x000000FF, which is red because red is the lowest
  // byte.
  return bits & 0x00FFFFFFU;
}

const TIntConstants& CharsetConstants() {
  static const TIntConstants constants{"TFontCharset",
                                       {{"ANSI_CHARSET", ANSI_CHARSET},
                                        {"DEFAULT_CHARSET", DEFAULT_CHARSET},
                                        {"SYMBOL_CHARSET", SYMBOL_CHARSET},
                                        {"MAC_CHARSET", MAC_CHARSET},
                                        {"SHIFTJIS_CHARSET", SHIFTJIS_CHARSET},
                                        {"HANGEUL_CHARSET", HANGEUL_CHARSET},
                                        {"JOHAB_CHARSET", JOHAB_CHARSET},
                                        {"GB2312_CHARSET", GB2312_CHARSET},
                                        {"CHINESEBIG5_CHARSET", CHINESEBIG5_CHARSET},
                                        {"GREEK_CHARSET", GREEK_CHARSET},
                                        {"TURKISH_CHARSET", TURKISH_CHARSET},
                                        {"VIETNAMESE_CHARSET", VIETNAMESE_CHARSET},
                                        {"HEBREW_CHARSET", HEBREW_CHARSET},
                                        {"ARABIC_CHARSET", ARABIC_CHARSET},
                                        {"BALTIC_CHARSET", BALTIC_CHARSET},
                                        {"RUSSIAN_CHARSET", RUSSIAN_CHARSET},
                                        {"THAI_CHARSET", THAI_CHARSET},
                                        {"EASTEUROPE_CHARSET", EASTEUROPE_CHARSET},
                                        {"OEM_CHARSET", OEM_CHARSET}}};
  return constants;
}

const TClassInfo& TFont::StaticClass() {
  // Nothing is added between the builder and Build, so this info carries no properties of its own.
  static const TClassInfo info = TClassBuilder<TFont>("TFont", &TPersistent::StaticClass()).Build();
  return info;
}

const TClassInfo& TFont::ClassType() const { return StaticClass(); }

// The base is built afresh and not copied, so the new font takes the listed fields and none of the
// state the base may hold. A new font attribute has to be added both here and in Assign.
TFont::TFont(const TFont& other)
    : TPersistent(),
      name_(other.name_),
      height_(other.height_),
      color_(other.color_),
      charset_(other.charset_),
      pixels_per_inch_(other.pixels_per_inch_),
      pitch_(other.pitch_),
      style_(other.style_) {}

TFont& TFont::operator=(const TFont& other) {
  // Going through Assign means that listeners of this font hear of the change.
  if (this != &other) Assign(other);
  return *this;
}

void TFont::SetCharset(TFontCharset value) {
  // The range is tested before the comparison. A number from 0 to 255 is accepted even if
  // CharsetConstants has no name for it.
  if (value < 0 || value > 255)
    throw EPropertyError("Cannot set Font.Charset to " + std::to_string(value) +
                         ": a character set is 0 to 255");
  if (value == charset_) return;
  charset_ = value;
  Changed();
}

void TFont::SetColor(TColor value) {
  if (value == color_) return;
  color_ = value;
  Changed();
}

// Takes any number, zero and both signs included. The sign carries meaning: GetSize turns a
// negative height into a positive size. SetSize also ends here, so this is where its change is
// reported.
void TFont::SetHeight(std::int32_t value) {
  if (value == height_) return;
  height_ = value;
  Changed();
}

void TFont::SetName(const std::string& value) {
  if (value.empty())
    throw EPropertyError("Cannot set Font.Name to an empty name: a font needs a face name");
  if (value == name_) return;
  name_ = value;
  Changed();
}

void TFont::SetPitch(TFontPitch value) {
  // Compares with each pitch by name, so the check does not depend on the enumerators' numbers; a
  // new pitch must be added to the test and to the message.
  if (value != fpDefault && value != fpVariable && value != fpFixed)
    throw EPropertyError("Cannot set Font.Pitch to " + std::to_string(static_cast<int>(value)) +
                         ": a pitch is fpDefault, fpVariable or fpFixed");
  if (value == pitch_) return;
  pitch_ = value;
  Changed();
}

namespace {

// a * b / c rounded to the nearest, halves away from zero, in 64 bits.
std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c) {
  // One operand is widened before the multiplication, so the product is formed in 64 bits and
  // cannot overflow.
  const std::int64_t product = std::int64_t{a} * b;
  const std::int64_t half = c / 2;
  // Division truncates towards zero, so half the divisor is added with the sign of the product.
  // For -11 * 72 / 96 that is (-792 - 48) / 96 = -8. The divisor must be positive, which holds for
  // 72 and for any value SetPixelsPerInch accepts.
  const std::int64_t q = product >= 0 ? (product + half) / c : (product - half) / c;
  return static_cast<std::int32_t>(q);
}

}  // namespace

// A height of -11 at 96 pixels per inch gives 8 points; a positive height gives a negative size.
std::int32_t TFont::GetSize() const { return -MulDiv(height_, 72, pixels_per_inch_); }

// 8 points at 96 pixels per inch give (768 + 36) / 72 = 11, stored as -11. Rounding means a size
// is kept to the nearest whole pixel.
void TFont::SetSize(std::int32_t points) { SetHeight(-MulDiv(points, pixels_per_inch_, 72)); }

void TFont::SetStyle(TFontStyles value) {
  if (value == style_) return;
  style_ = value;
  Changed();
}

// The height stays as it is, so the size in points shifts: a height of -11 reads as 8 points at 96
// pixels per inch and as 7 at 120. Values below 1 are refused because GetSize divides by this
// number.
void TFont::SetPixelsPerInch(std::int32_t value) {
  if (value < 1)
    throw EPropertyError("Cannot set a font's PixelsPerInch to " + std::to_string(value) +
                         ": use a positive number of pixels");
  if (value == pixels_per_inch_) return;
  pixels_per_inch_ = value;
  Changed();
}

void TFont::Assign(const TPersistent& source) {
  const auto* other = dynamic_cast<const TFont*>(&source);
  if (other == nullptr) {
    // A source that is not a font is left to the base class to deal with.
    TPersistent::Assign(source);
    return;
  }
  if (other == this) return;
  // The pixels per inch are compared beside operator==, so two fonts that differ in that number
  // alone still count as different and are copied.
  if (*other == *this && other->pixels_per_inch_ == pixels_per_inch_) return;
  // The fields are written directly and not through the setters, so Changed runs once, when the
  // whole font is in place. Setters would report each step, with listeners seeing a half-copied
  // font.
  name_ = other->name_;
  height_ = other->height_;
  color_ = other->color_;
  charset_ = other->charset_;
  pixels_per_inch_ = other->pixels_per_inch_;
  pitch_ = other->pitch_;
  style_ = other->style_;
  Changed();
}

// One constant font, built on the first call with the constructor's starting values and shared by
// all callers; copy it to get one that can be changed.
const TFont& DefaultFont() {
  static const TFont font;
  return font;
}

}  // namespace vcl
