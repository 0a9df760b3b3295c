// Pixel probes for the Qt tests: whether a grabbed picture shows a colour in an area, so a
// test checks what the user sees without depending on antialiasing or the exact glyphs.
#pragma once

#include <cstdlib>
#include <optional>

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>

namespace platform::testing {

// Whether `image` shows a pixel of about `colour` (within a small distance) within `area`.
inline bool Shows(const QImage& image, const QRect& area, const QColor& colour) {
  constexpr int kTolerance = 60;  // sum of the three channel distances
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
              std::abs(c.blue() - colour.blue()) <
          kTolerance) {
        return true;
      }
    }
  }
  return false;
}

// Where `image` shows `picture` within `area`: the top-left corner of a place where every
// opaque pixel of `picture` shows (within a small distance); nullopt when none does. The
// picture's translucent pixels mix with what lies below, so they are not compared.
inline std::optional<QPoint> FindPicture(const QImage& image, const QRect& area,
                                         const QImage& picture) {
  constexpr int kTolerance = 24;  // sum of the three channel distances
  const QImage p = picture.convertToFormat(QImage::Format_ARGB32);
  const QImage shown = image.convertToFormat(QImage::Format_ARGB32);
  const QRect within = area.intersected(shown.rect());
  for (int top = within.top(); top + p.height() - 1 <= within.bottom(); ++top) {
    for (int left = within.left(); left + p.width() - 1 <= within.right(); ++left) {
      bool all = true;
      int opaque = 0;
      for (int y = 0; all && y < p.height(); ++y) {
        for (int x = 0; all && x < p.width(); ++x) {
          const QRgb want = p.pixel(x, y);
          if (qAlpha(want) != 255) continue;
          ++opaque;
          const QRgb got = shown.pixel(left + x, top + y);
          all = std::abs(qRed(got) - qRed(want)) + std::abs(qGreen(got) - qGreen(want)) +
                    std::abs(qBlue(got) - qBlue(want)) <
                kTolerance;
        }
      }
      if (all && opaque > 0) return QPoint(left, top);
    }
  }
  return std::nullopt;
}

}  // namespace platform::testing
