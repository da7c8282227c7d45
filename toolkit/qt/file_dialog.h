// The open-file and folder dialogs on Qt: Qt's own (not the desktop's) dialog, so that it
// behaves the same everywhere and tests can drive it.
#pragma once

#include <QStringList>
#include <QWidget>
#include <string>

namespace duduziv {
class TOpenDialog;
class TFolderDialog;
}  // namespace duduziv

namespace duduziv::qt {

// "Description|*.a;*.b|..." as Qt's name filters: "Description (*.a *.b)", one per pair.
QStringList name_filters(const std::string& filter);

// Shows the dialog modally over the parent; true when a file was chosen (its path is then in
// dialog.FileName).
bool run_open_file(QWidget* parent, TOpenDialog& dialog);
// The same for a folder (its path then in dialog.Directory).
bool run_choose_folder(QWidget* parent, TFolderDialog& dialog);

}  // namespace duduziv::qt
