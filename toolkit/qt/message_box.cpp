// The message box.
#include "toolkit/qt/message_box.h"

#include <QAbstractButton>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>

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

int show_message_box(QWidget* parent, const std::string& text, const std::string& caption,
                     unsigned flags) {
    QMessageBox box(parent);
    box.setObjectName("MessageBox");
    box.setWindowTitle(QString::fromStdString(caption));
    box.setTextFormat(Qt::PlainText);
    box.setText(message_lines(text));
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
