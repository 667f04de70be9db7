// Colours, character sets and fonts, as controls carry them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "vcl/export.h"
#include "vcl/object.h"
#include "vcl/set.h"
#include "vcl/typinfo.h"

namespace vcl {

// A colour: 0x00BBGGRR for a plain colour, 0x80000000 | index for one of the
// system's colours (the colour of a button face, of window text, ...), or
// one of the two markers clNone and clDefault.
using TColor = std::int32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clLtGray = 0xC0C0C0;
inline constexpr TColor clDkGray = 0x808080;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clMoneyGreen = 0xC0DCC0;
inline constexpr TColor clSkyBlue = 0xF0CAA6;
inline constexpr TColor clCream = 0xF0FBFF;
inline constexpr TColor clMedGray = 0xA4A0A0;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

// The system colours: the flag bit and the index of the colour.
inline constexpr TColor kSystemColorFlag = static_cast<TColor>(0x80000000U);
inline constexpr TColor SystemColor(int index) { return kSystemColorFlag | index; }

inline constexpr TColor clScrollBar = SystemColor(0);
inline constexpr TColor clBackground = SystemColor(1);
inline constexpr TColor clActiveCaption = SystemColor(2);
inline constexpr TColor clInactiveCaption = SystemColor(3);
inline constexpr TColor clMenu = SystemColor(4);
inline constexpr TColor clWindow = SystemColor(5);
inline constexpr TColor clWindowFrame = SystemColor(6);
inline constexpr TColor clMenuText = SystemColor(7);
inline constexpr TColor clWindowText = SystemColor(8);
inline constexpr TColor clCaptionText = SystemColor(9);
inline constexpr TColor clActiveBorder = SystemColor(10);
inline constexpr TColor clInactiveBorder = SystemColor(11);
inline constexpr TColor clAppWorkSpace = SystemColor(12);
inline constexpr TColor clHighlight = SystemColor(13);
inline constexpr TColor clHighlightText = SystemColor(14);
inline constexpr TColor clBtnFace = SystemColor(15);
inline constexpr TColor clBtnShadow = SystemColor(16);
inline constexpr TColor clGrayText = SystemColor(17);
inline constexpr TColor clBtnText = SystemColor(18);
inline constexpr TColor clInactiveCaptionText = SystemColor(19);
inline constexpr TColor clBtnHighlight = SystemColor(20);
inline constexpr TColor cl3DDkShadow = SystemColor(21);
inline constexpr TColor cl3DLight = SystemColor(22);
inline constexpr TColor clInfoText = SystemColor(23);
inline constexpr TColor clInfoBk = SystemColor(24);
inline constexpr TColor clHotLight = SystemColor(26);
inline constexpr TColor clGradientActiveCaption = SystemColor(27);
inline constexpr TColor clGradientInactiveCaption = SystemColor(28);
inline constexpr TColor clMenuHighlight = SystemColor(29);
inline constexpr TColor clMenuBar = SystemColor(30);

// The names a form file may write for a colour (clBtnFace, clRed, ...).
// Where two names share a value (clSilver and clLtGray) the first listed is
// the one written.
VCL_API const TIntConstants& ColorConstants();

// What `color` looks like on screen, as 0x00BBGGRR: a plain colour as it
// is, a system colour from a fixed palette (the classic grey 3D scheme:
// clBtnFace 0xC0C0C0, clWindow white, clHighlight navy, ...), clNone and
// clDefault as black, an unknown system index as black.
VCL_API std::uint32_t ColorToRGB(TColor color);

// A font's character set: which code page its 8-bit characters are in.
using TFontCharset = std::int32_t;

inline constexpr TFontCharset ANSI_CHARSET = 0;
inline constexpr TFontCharset DEFAULT_CHARSET = 1;
inline constexpr TFontCharset SYMBOL_CHARSET = 2;
inline constexpr TFontCharset MAC_CHARSET = 77;
inline constexpr TFontCharset SHIFTJIS_CHARSET = 128;
inline constexpr TFontCharset HANGEUL_CHARSET = 129;
inline constexpr TFontCharset JOHAB_CHARSET = 130;
inline constexpr TFontCharset GB2312_CHARSET = 134;
inline constexpr TFontCharset CHINESEBIG5_CHARSET = 136;
inline constexpr TFontCharset GREEK_CHARSET = 161;
inline constexpr TFontCharset TURKISH_CHARSET = 162;
inline constexpr TFontCharset VIETNAMESE_CHARSET = 163;
inline constexpr TFontCharset HEBREW_CHARSET = 177;
inline constexpr TFontCharset ARABIC_CHARSET = 178;
inline constexpr TFontCharset BALTIC_CHARSET = 186;
inline constexpr TFontCharset RUSSIAN_CHARSET = 204;
inline constexpr TFontCharset THAI_CHARSET = 222;
inline constexpr TFontCharset EASTEUROPE_CHARSET = 238;
inline constexpr TFontCharset OEM_CHARSET = 255;

// The names a form file may write for a character set (DEFAULT_CHARSET, ...).
VCL_API const TIntConstants& CharsetConstants();

enum TFontStyle : int { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
enum TFontPitch : int { fpDefault, fpVariable, fpFixed };

// A font: face name, height, colour, character set, pitch and style.
//
// Height is in pixels: negative for the height of the characters (what a
// point size gives), positive for the height of the character cell. Size
// is the same in points, at the font's PixelsPerInch (96 unless told
// otherwise; a form gives its fonts its own): Size = -Height * 72 /
// PixelsPerInch, rounded to the nearest. Setting Size sets Height.
//
// A change of any attribute (PixelsPerInch included) calls the change
// handler once, after the change; assigning an attribute its value calls
// nothing.
class VCL_API TFont : public TPersistent {
 public:
  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override;

  static constexpr TFontCharset kDefaultCharset = DEFAULT_CHARSET;
  static constexpr TColor kDefaultColor = clWindowText;
  static constexpr std::int32_t kDefaultHeight = -11;
  static constexpr const char* kDefaultName = "MS Sans Serif";
  static constexpr std::int32_t kDefaultPixelsPerInch = 96;

  TFont() = default;
  // A copy of the attributes; the handler is not copied.
  TFont(const TFont& other);
  TFont& operator=(const TFont& other);
  ~TFont() override = default;

  TFontCharset GetCharset() const { return charset_; }
  // 0 to 255; raises EPropertyError otherwise.
  void SetCharset(TFontCharset value);
  TColor GetColor() const { return color_; }
  void SetColor(TColor value);
  std::int32_t GetHeight() const { return height_; }
  void SetHeight(std::int32_t value);
  const std::string& GetName() const { return name_; }
  // Raises EPropertyError for an empty name.
  void SetName(const std::string& value);
  TFontPitch GetPitch() const { return pitch_; }
  // Raises EPropertyError for a value outside the enumeration.
  void SetPitch(TFontPitch value);
  std::int32_t GetSize() const;
  void SetSize(std::int32_t points);
  TFontStyles GetStyle() const { return style_; }
  void SetStyle(TFontStyles value);

  std::int32_t GetPixelsPerInch() const { return pixels_per_inch_; }
  // 1 or more; raises EPropertyError otherwise. Keeps Height, so Size
  // changes with it.
  void SetPixelsPerInch(std::int32_t value);

  // Copies every attribute of a TFont `source` (PixelsPerInch included),
  // with one change notice when anything differs.
  void Assign(const TPersistent& source) override;

  // Called after each change; one handler, replaced by the next.
  void SetOnChange(std::function<void()> handler) { on_change_ = std::move(handler); }

  // The attributes a form stores: Charset, Color, Height, Name, Pitch and
  // Style (PixelsPerInch, and so Size, are not compared).
  friend bool operator==(const TFont& a, const TFont& b) {
    return a.charset_ == b.charset_ && a.color_ == b.color_ && a.height_ == b.height_ &&
           a.pitch_ == b.pitch_ && a.style_ == b.style_ && a.name_ == b.name_;
  }

 private:
  void Changed() {
    if (on_change_) on_change_();
  }

  std::string name_ = kDefaultName;
  std::int32_t height_ = kDefaultHeight;
  TColor color_ = kDefaultColor;
  TFontCharset charset_ = kDefaultCharset;
  std::int32_t pixels_per_inch_ = kDefaultPixelsPerInch;
  TFontPitch pitch_ = fpDefault;
  TFontStyles style_;
  std::function<void()> on_change_;
};

// The font every control starts with (see TFont's defaults).
VCL_API const TFont& DefaultFont();

}  // namespace vcl
