// Painting through QPainter, and measuring by drawing.
#include "toolkit/qt/qt_painter.h"

#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <cstdint>

#include "toolkit/pixel_painter.h"
#include "toolkit/qt/colors.h"
#include "toolkit/qt/fonts.h"

namespace duduziv::qt {

namespace {

QRect to_qrect(const TRect& r) {
    return {r.left, r.top, r.width, r.height};
}

// The one way a line is drawn, for the painting and for the measuring.
void draw_line(QPainter& painter, int x, int y, const QString& text, const QFont& font) {
    painter.setFont(font);
    painter.drawText(QPoint(x, y + line_metrics(font).ascent), text);
}

}  // namespace

void QtPainter::fill(const TRect& rect, TColor color) {
    painter_.fillRect(to_qrect(rect), to_qcolor(color));
}

void QtPainter::bitmap(int x, int y, const Bitmap& picture, const TRect& clip) {
    if (picture.empty() || clip.width <= 0 || clip.height <= 0) return;
    painter_.save();
    painter_.setClipRect(to_qrect(clip));
    painter_.drawImage(QPoint(x, y), to_qimage(picture));
    painter_.restore();
}

void QtPainter::text(int x, int y, const std::string& utf8, const TFont& font, const TRect& clip) {
    if (utf8.empty() || clip.width <= 0 || clip.height <= 0) return;
    painter_.save();
    painter_.setClipRect(to_qrect(clip));
    painter_.setPen(to_qcolor(font.Color));
    draw_line(painter_, x, y, QString::fromStdString(utf8), to_qfont(font));
    painter_.restore();
}

TextMetrics measure_text(const TFont& font, const std::string& utf8) {
    // Painting asks again for every text it centres: keep what has been measured.
    static QHash<QString, TextMetrics> known;
    const QFont qfont = to_qfont(font);
    const QString text = QString::fromStdString(utf8);
    const QString key = qfont.key() + '\n' + text;
    if (auto found = known.constFind(key); found != known.constEnd()) return *found;

    TextMetrics m;
    m.width = QFontMetrics(qfont).horizontalAdvance(text);
    m.height = line_metrics(qfont).height();
    if (!text.isEmpty()) {
        const int margin = std::max(m.height, 1);  // room for ink before or past the line
        QImage scratch(m.width + 2 * margin, m.height, QImage::Format_ARGB32_Premultiplied);
        scratch.fill(Qt::transparent);
        {
            QPainter painter(&scratch);
            painter.setPen(Qt::white);
            draw_line(painter, margin, 0, text, qfont);
        }
        scan_ink({reinterpret_cast<std::uint32_t*>(scratch.bits()), scratch.width(),
                  scratch.height(), std::size_t(scratch.bytesPerLine() / 4)},
                 margin, m);
    }
    return known[key] = m;
}

}  // namespace duduziv::qt
