#pragma once
// A list of items, each with a check box.

#include <QListWidget>

namespace platform {

class CheckListBox : public QListWidget {
    Q_OBJECT
public:
    explicit CheckListBox(QWidget* parent = nullptr);

    bool checked(int index) const;
    void setChecked(int index, bool checked);
};

} // namespace platform
