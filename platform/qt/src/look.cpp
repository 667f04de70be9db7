/*
 * Turns the model's colours, alignments, glyph data and fonts into the Qt values that show them.
 * The functions keep no state and fall back on a usable value for odd input: an empty icon, left
 * or top alignment, 96 pixels per inch, 8 points. PixelsPerInchOf gives the resolution of a form
 * in the unit ToQFont takes to turn pixel heights into points.
 */
#include "look.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "text.h"
#include "vcl/forms.h"

namespace vcl::qt {

namespace {

constexpr int kDefaultPixelsPerInch = 96;
// Point sizes Qt is given: the largest keeps a character below the bound
// of every place and size (layout.h).
constexpr double kMinPoints = 1;
constexpr double kMaxPoints = 1000;

}  // namespace

QColor ToQColor(vcl::TColor color) {
  // Red is in the lowest byte: 0x00336699 gives red 153, green 102 and blue 51.
  const auto rgb = static_cast<std::uint32_t>(vcl::ColorToRGB(color));
  return {static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
          static_cast<int>((rgb >> 16) & 0xFF)};
}

Qt::Alignment HorizontalAlignment(vcl::TAlignment alignment) {
  switch (alignment) {
    case vcl::taRightJustify:
      return Qt::AlignRight;
    case vcl::taCenter:
      return Qt::AlignHCenter;
    case vcl::taLeftJustify:
      break;
  }
  return Qt::AlignLeft;
}

Qt::Alignment VerticalAlignment(vcl::TTextLayout layout) {
  switch (layout) {
    case vcl::tlCenter:
      return Qt::AlignVCenter;
    case vcl::tlBottom:
      return Qt::AlignBottom;
    case vcl::tlTop:
      break;
  }
  return Qt::AlignTop;
}

QIcon GlyphIcon(const std::string& data, int num_glyphs) {
  constexpr std::size_t kLengthBytes = 4;
  if (data.size() <= kLengthBytes) return {};
  QImage image;
  // The stored length is stepped over without being read; the size of data decides how much is
  // decoded, cut to 1 << 30 so that it fits an int.
  const auto* bytes = reinterpret_cast<const uchar*>(data.data()) + kLengthBytes;
  if (!image.loadFromData(
          bytes,
          static_cast<int>(std::min<std::size_t>(data.size() - kLengthBytes, std::size_t{1} << 30)),
          "BMP") ||
      image.isNull())
    return {};
  const int count = std::clamp(num_glyphs, 1, 4);
  // A 32 x 16 image with 2 glyphs gives the left 16 x 16. ARGB32 is needed because the loop below
  // writes alpha, which the bitmap's own format may lack.
  QImage first = image.copy(0, 0, std::max(1, image.width() / count), image.height())
                     .convertToFormat(QImage::Format_ARGB32);
  // Read before the loop, which overwrites this very pixel.
  const QRgb transparent = first.pixel(0, first.height() - 1);
  for (int y = 0; y < first.height(); ++y)
    for (int x = 0; x < first.width(); ++x)
      if (first.pixel(x, y) == transparent) first.setPixel(x, y, qRgba(0, 0, 0, 0));
  return QIcon(QPixmap::fromImage(first));
}

int PixelsPerInchOf(const vcl::TControl& root) {
  if (const auto* form = dynamic_cast<const vcl::TForm*>(&root))
    if (form->GetPixelsPerInch() > 0) return form->GetPixelsPerInch();
  return kDefaultPixelsPerInch;
}

QFont ToQFont(const vcl::TFont& font, int pixels_per_inch) {
  QFont shown(ToQString(font.GetName()));
  const vcl::TFontStyles style = font.GetStyle();
  shown.setBold(style.Contains(vcl::fsBold));
  shown.setItalic(style.Contains(vcl::fsItalic));
  shown.setUnderline(style.Contains(vcl::fsUnderline));
  shown.setStrikeOut(style.Contains(vcl::fsStrikeOut));
  if (font.GetPitch() == vcl::fpFixed) {
    shown.setFixedPitch(true);
    shown.setStyleHint(QFont::Monospace);
  }

  const double ppi = pixels_per_inch > 0 ? pixels_per_inch : kDefaultPixelsPerInch;
  const std::int64_t height = font.GetHeight();
  double points = 0;
  if (height < 0) {
    // A height of -16 at 96 pixels per inch gives 12 points.
    points = static_cast<double>(-height) * 72 / ppi;
  } else if (height > 0) {
    // The whole line's height: the em is the part of it that Qt's metrics
    // give at a trial size.
    points = static_cast<double>(height) * 72 / ppi;
    QFont trial = shown;
    trial.setPointSizeF(std::clamp(points, kMinPoints, kMaxPoints));
    const QFontMetricsF metrics(trial);
    const double em = trial.pointSizeF() * metrics.fontDpi() / 72;
    if (metrics.height() > 0) points = points * em / metrics.height();
  } else {
    points = font.GetSize();
  }
  // Catches a Size of 0 or less, which setPointSizeF does not accept.
  if (!std::isfinite(points) || points <= 0) points = 8;
  shown.setPointSizeF(std::clamp(points, kMinPoints, kMaxPoints));
  return shown;
}

}  // namespace vcl::qt
