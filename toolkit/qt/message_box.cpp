// The message box.
#include "toolkit/qt/message_box.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>

#include "toolkit/qt/fonts.h"
#include "toolkit/types.h"

namespace duduziv::qt {

QString message_lines(const std::string& text) {
    std::string lines;
    lines.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            lines += c;
            continue;
        }
        lines += '\n';
        const bool pair =
            i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n') && text[i + 1] != c;
        if (pair) ++i;
    }
    return QString::fromStdString(lines);
}

namespace {

// The average character width as the system's fonts state it: the lower-case letters and the
// space weighted by how often they occur in English text. (The figure a font file stores
// for it is, in newer files such as Wine's Tahoma, the mean of all its glyphs, Cyrillic and
// symbols included, which is wider.)
int average_char_width(const QFontMetricsF& metrics) {
    static constexpr int kWeights[26] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3,  6, 35, 20,
                                         56, 56, 17, 4,  49,  56, 71, 31, 10, 18, 3, 18, 2};
    double sum = 166 * metrics.horizontalAdvance(' ');
    for (int i = 0; i < 26; ++i) sum += kWeights[i] * metrics.horizontalAdvance(QChar('a' + i));
    return std::max(1, static_cast<int>(sum / 1000 + 0.5));
}

}  // namespace

QString with_expanded_tabs(const QString& text, const QFont& font) {
    // A tab stop every eight average characters, as the system's message box sets them.
    const QFontMetrics metrics(font);
    const int stop = 8 * average_char_width(QFontMetricsF(font));
    const int space = std::max(1, metrics.horizontalAdvance(' '));
    QString result;
    int column = 0;  // in pixels, from the start of the line
    for (QChar c : text) {
        if (c == '\t') {
            const int next = (column / stop + 1) * stop;
            const int spaces = (next - column + space - 1) / space;
            result += QString(spaces, ' ');
            column += spaces * space;
        } else {
            result += c;
            column = c == '\n' ? 0 : column + metrics.horizontalAdvance(c);
        }
    }
    return result;
}

namespace {

// Qt's box wraps every line wider than a share of the screen when it is shown; this one keeps
// its lines whole and takes their width.
class LineKeepingBox final : public QMessageBox {
  public:
    using QMessageBox::QMessageBox;

  protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        if (auto* label = findChild<QLabel*>("qt_msgbox_label")) {
            label->setWordWrap(false);
            label->setMinimumSize(label->sizeHint());
            layout()->activate();
            setFixedSize(layout()->totalSizeHint().expandedTo(size()));
        }
    }
};

}  // namespace

int show_message_box(QWidget* parent, const std::string& text, const std::string& caption,
                     unsigned flags) {
    LineKeepingBox box(parent);
    box.setObjectName("MessageBox");
    box.setWindowTitle(QString::fromStdString(caption));
    box.setTextFormat(Qt::PlainText);
    // The box's face is the dialogs' font; each line stands whole, as the system's box keeps
    // lines of this length.
    const QFont font = to_qfont(TFont{"MS Sans Serif", 11, clWindowText});
    box.setFont(font);
    box.setText(with_expanded_tabs(message_lines(text), font));
    box.setIcon((flags & kIconMask) == MB_ICONSTOP ? QMessageBox::Critical : QMessageBox::NoIcon);
    const bool question = (flags & kButtonsMask) == MB_YESNO;
    QPushButton* yes = nullptr;
    QPushButton* no = nullptr;
    QPushButton* ok = nullptr;
    if (question) {
        yes = box.addButton(QMessageBox::Yes);
        no = box.addButton(QMessageBox::No);
        box.setDefaultButton(yes);
        box.setEscapeButton(no);
    } else {
        ok = box.addButton(QMessageBox::Ok);
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
    }
    for (QAbstractButton* button : box.buttons()) button->setIcon(QIcon());
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    if (!question) return IDOK;
    return clicked == yes ? IDYES : IDNO;
}

}  // namespace duduziv::qt
