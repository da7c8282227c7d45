// The open-file and folder dialogs.
#include "toolkit/qt/file_dialog.h"

#include <QFileDialog>

#include "toolkit/controls.h"
#include "toolkit/dialog_texts.h"

namespace duduziv::qt {

QStringList name_filters(const std::string& filter) {
    QStringList filters;
    for (const FilterEntry& entry : parse_filter(filter)) {
        QStringList patterns;
        for (const std::string& pattern : entry.patterns)
            patterns << QString::fromStdString(pattern);
        filters << QString::fromStdString(entry.description) + " (" + patterns.join(' ') + ")";
    }
    return filters;
}

bool run_open_file(QWidget* parent, TOpenDialog& dialog) {
    QFileDialog box(parent);
    box.setObjectName("OpenFileDialog");
    box.setOption(QFileDialog::DontUseNativeDialog);
    // The list shows each description as it is given, the patterns only filter.
    box.setOption(QFileDialog::HideNameFilterDetails);
    box.setOption(QFileDialog::ReadOnly, false);
    box.setAcceptMode(QFileDialog::AcceptOpen);
    box.setFileMode(QFileDialog::AnyFile);  // the typed file need not exist
    box.setSizeGripEnabled(dialog.EnableSizing);
    if (!dialog.Title.empty()) box.setWindowTitle(QString::fromStdString(dialog.Title));
    if (!dialog.InitialDir.empty()) box.setDirectory(QString::fromStdString(dialog.InitialDir));
    const QStringList filters = name_filters(dialog.Filter);
    if (!filters.isEmpty()) box.setNameFilters(filters);
    if (!dialog.FileName.empty()) box.selectFile(QString::fromStdString(dialog.FileName));
    if (box.exec() != QDialog::Accepted) return false;
    const QStringList chosen = box.selectedFiles();
    if (chosen.isEmpty()) return false;
    dialog.FileName = chosen.first().toStdString();
    return true;
}

bool run_choose_folder(QWidget* parent, TFolderDialog& dialog) {
    QFileDialog box(parent);
    box.setObjectName("FolderDialog");
    box.setOption(QFileDialog::DontUseNativeDialog);
    box.setOption(QFileDialog::ShowDirsOnly);
    box.setAcceptMode(QFileDialog::AcceptOpen);
    box.setFileMode(QFileDialog::Directory);
    if (!dialog.Title.empty()) box.setWindowTitle(QString::fromStdString(dialog.Title));
    if (!dialog.Directory.empty()) box.setDirectory(QString::fromStdString(dialog.Directory));
    if (box.exec() != QDialog::Accepted) return false;
    const QStringList chosen = box.selectedFiles();
    if (chosen.isEmpty()) return false;
    dialog.Directory = chosen.first().toStdString();
    return true;
}

}  // namespace duduziv::qt
