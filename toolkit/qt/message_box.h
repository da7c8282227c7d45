// The toolkit's message box on Qt: no icon but the stop icon, OK or Yes/No with Yes as the
// default, and the CR/LF combinations of the texts as line breaks.
#pragma once

#include <QFont>
#include <QString>
#include <QWidget>
#include <string>

namespace duduziv::qt {

// Every CR LF or LF CR pair, and every lone CR or LF, becomes one line break: "a\n\r\rb" gives
// a blank line between a and b.
QString message_lines(const std::string& text);

// Tabs as spaces up to the next stop of eight average characters of the font.
QString with_expanded_tabs(const QString& text, const QFont& font);

// Shows the box modally over the parent; the answer as the Windows message box gives it
// (closing a Yes/No box answers No).
int show_message_box(QWidget* parent, const std::string& text, const std::string& caption,
                     unsigned flags);

}  // namespace duduziv::qt
