// The open-file dialog on Qt: Qt's own (not the desktop's) dialog, so that it behaves the same
// everywhere and tests can drive it.
#pragma once

#include <QStringList>
#include <QWidget>
#include <string>

namespace duduziv {
class TOpenDialog;
}

namespace duduziv::qt {

// "Description|*.a;*.b|..." as Qt's name filters: "Description (*.a *.b)", one per pair.
QStringList name_filters(const std::string& filter);

// Shows the dialog modally over the parent; true when a file was chosen (its path is then in
// dialog.FileName).
bool run_open_file(QWidget* parent, TOpenDialog& dialog);

}  // namespace duduziv::qt
