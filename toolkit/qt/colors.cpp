// Colours and pictures for Qt.
#include "toolkit/qt/colors.h"

#include <QApplication>
#include <QPalette>

namespace duduziv::qt {

QColor to_qcolor(TColor color) {
    if (!is_system_color(color)) return QColor(red_of(color), green_of(color), blue_of(color));
    const QPalette palette = QApplication::palette();
    switch (color) {
        case clBtnShadow:
            return palette.color(QPalette::Dark);
        case clBtnHighlight:
            return palette.color(QPalette::Light);
        case clWindowText:
            return palette.color(QPalette::WindowText);
        case clInfoBk:
            return palette.color(QPalette::ToolTipBase);
        case clBtnFace:
        default:
            return palette.color(QPalette::Window);
    }
}

QImage to_qimage(const Bitmap& bitmap) {
    if (bitmap.empty()) return {};
    const QImage view(bitmap.rgba.data(), bitmap.width, bitmap.height, bitmap.width * 4,
                      QImage::Format_RGBA8888);
    return view.copy();
}

}  // namespace duduziv::qt
