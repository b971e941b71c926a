#pragma once
// A group box whose radio buttons form one choice with an item index, as a form lays it out:
// the radio buttons that are children of the box, in their order of creation, are the items.
// Other controls may sit in the box beside them.

#include <QGroupBox>

class QButtonGroup;

namespace platform {

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit RadioGroup(QWidget* parent = nullptr);

    // The index of the checked item, or -1 when none is checked.
    int itemIndex() const;
    // Checks item `index`; -1 unchecks all.
    void setItemIndex(int index);
    int count() const;

signals:
    void itemIndexChanged(int index);

protected:
    void childEvent(QChildEvent* event) override;

private:
    void collectButtons() const;
    QButtonGroup* group_;
};

} // namespace platform
