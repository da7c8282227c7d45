// The toolkit's message box on Qt: the buttons, default, Escape, close box and icon as the
// core's rules give them, and the CR/LF combinations of the texts as line breaks.
#pragma once

#include <QFont>
#include <QString>
#include <QWidget>
#include <string>

namespace duduziv {
struct MessageBoxRules;
}

namespace duduziv::qt {

// Every CR LF or LF CR pair, and every lone CR or LF, becomes one line break: "a\n\r\rb" gives
// a blank line between a and b.
QString message_lines(const std::string& text);

// Tabs as spaces up to the next stop of eight average characters of the font.
QString with_expanded_tabs(const QString& text, const QFont& font);

// Shows the box modally over the parent, by the rules; its answer.
int show_message_box(QWidget* parent, const std::string& text, const std::string& caption,
                     const MessageBoxRules& rules);

}  // namespace duduziv::qt
