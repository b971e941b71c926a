/*
 * Reads and sets the check state of a row through QListWidget's items.
 */
#include "platform/gui/CheckListBox.h"

namespace platform {

CheckListBox::CheckListBox(QWidget* parent)
    : QListWidget(parent)
{
}

bool CheckListBox::checked(int index) const
{
    // A row out of range has no item, so it reads as unchecked, and setChecked does nothing for
    // it.
    const QListWidgetItem* entry = item(index);
    return entry != nullptr && entry->checkState() == Qt::Checked;
}

void CheckListBox::setChecked(int index, bool checked)
{
    if (QListWidgetItem* entry = item(index))
        entry->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

} // namespace platform
