/*
 * Ties the box's direct radio-button children into one exclusive QButtonGroup whose ids are their
 * child order. The group is rebuilt lazily before each query. The box emits the id of each button
 * that becomes checked.
 */
#include "platform/gui/RadioGroup.h"

#include <QButtonGroup>
#include <QChildEvent>
#include <QRadioButton>

namespace platform {

RadioGroup::RadioGroup(QWidget* parent)
    : QGroupBox(parent)
    , group_(new QButtonGroup(this))
{
    group_->setExclusive(true);
    connect(group_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            emit itemIndexChanged(id);
    });
}

void RadioGroup::childEvent(QChildEvent* event)
{
    // A removed child leaves the group at once, so the group keeps no button that is no longer in
    // the box.
    QGroupBox::childEvent(event);
    if (event->removed()) {
        if (auto* button = qobject_cast<QRadioButton*>(event->child()))
            group_->removeButton(button);
    }
}

void RadioGroup::collectButtons() const
{
    const auto buttons = findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
    // Equal counts are taken as no change. Otherwise the buttons are renumbered 0, 1, 2 in child
    // order, so three buttons get ids 0 to 2.
    if (group_->buttons().size() == buttons.size())
        return;
    for (auto* button : group_->buttons())
        group_->removeButton(button);
    int id = 0;
    for (auto* button : buttons)
        group_->addButton(button, id++);
}

int RadioGroup::itemIndex() const
{
    collectButtons();
    return group_->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    collectButtons();
    if (auto* button = group_->button(index)) {
        button->setChecked(true);
        return;
    }
    if (auto* checked = group_->checkedButton()) {
        // An exclusive group will not let its checked button be unchecked, so exclusivity is
        // lifted for that one step.
        group_->setExclusive(false);
        checked->setChecked(false);
        group_->setExclusive(true);
    }
}

int RadioGroup::count() const
{
    collectButtons();
    return static_cast<int>(group_->buttons().size());
}

} // namespace platform
