// Font registration and mapping.
#include "toolkit/qt/fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QStringList>

namespace duduziv::qt {

namespace {

QString& tahoma_family() {
    static QString family;
    return family;
}

bool has_family(const QString& family) {
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

}  // namespace

QString register_fonts() {
    QString& family = tahoma_family();
    if (!family.isEmpty()) return family;
    if (!has_family("Tahoma")) {
        // Debian's fonts-wine puts them in the first place; the others are Wine's own builds.
        const QStringList folders = {"/usr/share/wine/fonts", "/usr/share/fonts/truetype/wine",
                                     "/usr/local/share/wine/fonts",
                                     "/opt/wine-stable/share/wine/fonts", "/usr/lib/wine/fonts"};
        for (const QString& folder : folders)
            for (const char* file : {"/tahoma.ttf", "/tahomabd.ttf"})
                if (QFile::exists(folder + file)) QFontDatabase::addApplicationFont(folder + file);
    }
    if (has_family("Tahoma")) {
        family = "Tahoma";
    } else {
        family = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
        for (const char* sans : {"DejaVu Sans", "Liberation Sans", "Noto Sans"})
            if (has_family(sans)) {
                family = sans;
                break;
            }
    }
    return family;
}

QString family_for(const std::string& name) {
    if (name == "Tahoma" || name == "MS Sans Serif" || name == "MS Shell Dlg")
        return register_fonts();
    const QString given = QString::fromStdString(name);
    return has_family(given) ? given : register_fonts();
}

QFont to_qfont(const TFont& font) {
    QFont result(family_for(font.Name));
    result.setPixelSize(font.Height > 0 ? font.Height : 11);
    result.setWeight(QFont::Normal);
    result.setItalic(false);
    return result;
}

}  // namespace duduziv::qt
