#pragma once
// The dialog in which the user picks the race file: a file-open dialog with the three filters of
// race files, that opens on the file chosen or given last, or else in its initial folder.

#include <QString>

class QWidget;

namespace resultsend {

class OpenDialog {
public:
    // The path last given or chosen; the dialog opens on it.
    QString FileName;
    // Where the dialog opens while FileName names no folder. A folder that does not exist here
    // (such as "a:\") leaves the choice to the dialog, which then opens where it opened last or
    // in the current directory.
    QString InitialDir;

    // Shows the dialog (Qt's own, not the desktop's, so that it looks the same everywhere). True
    // with FileName set to the chosen path; false when the user cancelled, FileName unchanged.
    // The current directory is not changed.
    bool Execute(QWidget* parent);

    // The filters as the dialog shows them, the first selected when it opens.
    static QStringList filters();
};

} // namespace resultsend
