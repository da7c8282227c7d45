// Font registration and mapping.
#include "toolkit/qt/fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>
#include <QRawFont>
#include <QStringList>
#include <cmath>

namespace duduziv::qt {

namespace {

QString& tahoma_family() {
    static QString family;
    return family;
}

bool has_family(const QString& family) {
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

int be16(const QByteArray& table, int at) {
    return (static_cast<unsigned char>(table[at]) << 8) | static_cast<unsigned char>(table[at + 1]);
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

LineMetrics line_metrics(const QFont& font) {
    // Painting asks for every line again: keep what has been worked out.
    static QHash<QString, LineMetrics> known;
    const QString key = font.key();
    if (auto found = known.constFind(key); found != known.constEnd()) return *found;
    const QFontMetrics qt_metrics(font);
    LineMetrics metrics{qt_metrics.ascent(), qt_metrics.descent()};
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray head = raw.fontTable("head");
    const QByteArray os2 = raw.fontTable("OS/2");
    const int units_per_em = head.size() >= 20 ? be16(head, 18) : 0;
    if (os2.size() < 78 || units_per_em == 0) return known[key] = metrics;
    const double scale =
        double(font.pixelSize() > 0 ? font.pixelSize() : raw.pixelSize()) / units_per_em;
    metrics.ascent = std::max(metrics.ascent, int(std::lround(be16(os2, 74) * scale)));
    metrics.descent = std::max(metrics.descent, int(std::lround(be16(os2, 76) * scale)));
    return known[key] = metrics;
}

}  // namespace duduziv::qt
