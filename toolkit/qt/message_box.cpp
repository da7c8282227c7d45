// The message box.
#include "toolkit/qt/message_box.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <map>

#include "toolkit/dialog_texts.h"
#include "toolkit/message_box_rules.h"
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
// its lines whole and takes their width. Escape and the close box act as the rules say.
class RulesBox final : public QMessageBox {
  public:
    RulesBox(QWidget* parent, bool closes) : QMessageBox(parent), closes_(closes) {}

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
    void keyPressEvent(QKeyEvent* event) override {
        if (!closes_ && event->matches(QKeySequence::Cancel)) return event->accept();
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        if (!closes_) return event->ignore();
        QMessageBox::closeEvent(event);
    }

  private:
    bool closes_;
};

QMessageBox::StandardButton standard_button(int answer) {
    return answer == IDYES ? QMessageBox::Yes : answer == IDNO ? QMessageBox::No : QMessageBox::Ok;
}

}  // namespace

int show_message_box(QWidget* parent, const std::string& text, const std::string& caption,
                     const MessageBoxRules& rules) {
    RulesBox box(parent, rules.escape_answer != 0);
    box.setObjectName("MessageBox");
    box.setWindowTitle(QString::fromStdString(caption));
    box.setTextFormat(Qt::PlainText);
    // The box's face is the dialogs' font; each line stands whole, as the system's box keeps
    // lines of this length.
    const QFont font = to_qfont(rules.font);
    box.setFont(font);
    box.setText(with_expanded_tabs(message_lines(text), font));
    box.setIcon(rules.stop_icon ? QMessageBox::Critical : QMessageBox::NoIcon);
    std::map<QAbstractButton*, int> answers;
    for (int answer : rules.buttons) {
        QPushButton* button = box.addButton(standard_button(answer));
        button->setIcon(QIcon());
        answers[button] = answer;
        if (answer == rules.default_answer) box.setDefaultButton(button);
        if (answer == rules.escape_answer) box.setEscapeButton(button);
    }
    // A box that neither Escape nor its close box closes has no close box.
    Qt::WindowFlags frame = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint |
                            Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (rules.escape_answer) frame |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    box.setWindowFlags(frame);
    box.exec();
    // None of its buttons (0) when the box's loop ended without one.
    const auto answer = answers.find(box.clickedButton());
    return answer != answers.end() ? answer->second : 0;
}

}  // namespace duduziv::qt
