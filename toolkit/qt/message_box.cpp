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
#include <QStringList>
#include <algorithm>

#include "toolkit/dialog_texts.h"
#include "toolkit/qt/fonts.h"
#include "toolkit/types.h"

namespace duduziv::qt {

QString message_lines(const std::string& text) {
    const std::vector<std::string> lines = duduziv::message_lines(text);
    QStringList joined;
    for (const std::string& line : lines) joined << QString::fromStdString(line);
    return joined.join('\n');
}

QString with_expanded_tabs(const QString& text, const QFont& font) {
    const QFontMetrics metrics(font);
    const QFontMetricsF exact(font);
    const int average = average_char_width([&](std::string_view c) {
        return exact.horizontalAdvance(QString::fromUtf8(c.data(), qsizetype(c.size())));
    });
    const AdvanceOf advance = [&](std::string_view c) {
        return double(metrics.horizontalAdvance(QString::fromUtf8(c.data(), qsizetype(c.size()))));
    };
    QStringList lines;
    for (const QString& line : text.split('\n'))
        lines << QString::fromStdString(expand_tabs(line.toStdString(), average, advance));
    return lines.join('\n');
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
