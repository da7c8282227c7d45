// Colours and pictures for Qt.
#include "toolkit/qt/colors.h"

#include <QApplication>
#include <QPalette>

namespace duduziv::qt {

QColor to_qcolor(TColor color) {
    if (!is_system_color(color)) return QColor(red_of(color), green_of(color), blue_of(color));
    const QPalette palette = QApplication::palette();
    const std::optional<TSystemColor> system = system_color_of(color);
    if (!system) return palette.color(QPalette::Window);
    switch (*system) {
        case TSystemColor::BtnShadow:
            return palette.color(QPalette::Dark);
        case TSystemColor::BtnHighlight:
            return palette.color(QPalette::Light);
        case TSystemColor::WindowText:
            return palette.color(QPalette::WindowText);
        case TSystemColor::InfoBk:
            return palette.color(QPalette::ToolTipBase);
        case TSystemColor::BtnFace:
            return palette.color(QPalette::Window);
        case TSystemColor::Window:
            return palette.color(QPalette::Base);
        case TSystemColor::Highlight:
            return palette.color(QPalette::Highlight);
        case TSystemColor::HighlightText:
            return palette.color(QPalette::HighlightedText);
        case TSystemColor::ScrollBar:
            return palette.color(QPalette::Midlight);
    }
    return palette.color(QPalette::Window);
}

QImage to_qimage(const Bitmap& bitmap) {
    if (bitmap.empty()) return {};
    const QImage view(bitmap.rgba.data(), bitmap.width, bitmap.height, bitmap.width * 4,
                      QImage::Format_RGBA8888);
    return view.copy();
}

}  // namespace duduziv::qt
