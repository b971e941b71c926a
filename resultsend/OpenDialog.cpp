/*
 * Wraps a file-open dialog that remembers the chosen path between uses and always opens with the
 * first of the three filters selected.
 */
#include "resultsend/OpenDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace resultsend {

QStringList OpenDialog::filters()
{
    return {
        QStringLiteral("Alle verzendbestanden (d*.zip w*.zip)"),
        QStringLiteral("Deelnemersbestand (na inkorving) (d*.zip)"),
        QStringLiteral("Wedvluchtbestand (na afslaan) (w*.zip)"),
    };
}

bool OpenDialog::Execute(QWidget* parent)
{
    QFileDialog dialog(parent, QStringLiteral("Openen"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters(filters());
    dialog.selectNameFilter(filters().constFirst());

    // A remembered file wins over InitialDir. The dialog opens in that file's folder with the file
    // preselected.
    if (!FileName.isEmpty()) {
        const QFileInfo last(FileName);
        dialog.setDirectory(last.absolutePath());
        dialog.selectFile(last.fileName());
    } else if (!InitialDir.isEmpty() && QFileInfo(InitialDir).isDir()) {
        dialog.setDirectory(InitialDir);
    }
    // A cancel, or an accept that returned no file, leaves FileName as it was.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    // On Windows the path comes back with backslashes, the form the rest of the sender shows.
    FileName = QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
    return true;
}

} // namespace resultsend
