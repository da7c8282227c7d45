// The Qt painter of the toolkit's controls, and the measuring of text with the same fonts.
#pragma once

#include <QPainter>
#include <string>

#include "toolkit/painter.h"

namespace duduziv::qt {

class QtPainter final : public Painter {
  public:
    explicit QtPainter(QPainter& painter) : painter_(painter) {}
    void fill(const TRect& rect, TColor color) override;
    void bitmap(int x, int y, const Bitmap& picture, const TRect& clip) override;
    void text(int x, int y, const std::string& utf8, const TFont& font, const TRect& clip) override;

  private:
    QPainter& painter_;
};

// The line as QtPainter::text draws it: Qt's advance, the line's height from the font's
// Windows metrics, and the ink found by drawing it.
TextMetrics measure_text(const TFont& font, const std::string& utf8);

}  // namespace duduziv::qt
