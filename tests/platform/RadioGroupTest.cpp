/*
 * Tests three Qt helper widgets: RadioGroup counts and indexes only its QRadioButton children, in
 * creation order, with -1 when none is checked; CheckListBox reads and sets check states by row,
 * answering false for a row that does not exist; UpDown writes its position into an associated
 * QLineEdit and steps that number within its range.
 */
#include "platform/gui/CheckListBox.h"
#include "platform/gui/RadioGroup.h"
#include "platform/gui/UpDown.h"

#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

TEST(RadioGroup, ItsRadioButtonsAreTheItemsInOrder)
{
    platform::RadioGroup group;
    auto* all = new QRadioButton(QStringLiteral("Alle"), &group);
    new QLineEdit(&group);   // other controls in the box are no items
    auto* one = new QRadioButton(QStringLiteral("Vereniging"), &group);
    EXPECT_EQ(group.count(), 2);
    EXPECT_EQ(group.itemIndex(), -1);
    group.setItemIndex(0);
    EXPECT_TRUE(all->isChecked());
    one->setChecked(true);
    EXPECT_EQ(group.itemIndex(), 1);
    EXPECT_FALSE(all->isChecked());
    // The group must be able to clear the choice: after -1 no button is checked and the index
    // reads -1 again.
    group.setItemIndex(-1);
    EXPECT_EQ(group.itemIndex(), -1);
}

TEST(CheckListBox, ChecksItemsByIndex)
{
    platform::CheckListBox list;
    for (const char* text : {"Naam", "Adres"}) {
        auto* item = new QListWidgetItem(QString::fromLatin1(text), &list);
        item->setCheckState(Qt::Unchecked);
    }
    list.setChecked(1, true);
    EXPECT_FALSE(list.checked(0));
    EXPECT_TRUE(list.checked(1));
    // Row 7 does not exist; checked answers false rather than failing.
    EXPECT_FALSE(list.checked(7));
}

TEST(UpDown, StepsTheEditsNumberWithinItsRangeButLeavesTypedTextAlone)
{
    QLineEdit edit;
    platform::UpDown arrows;
    arrows.setAssociate(&edit);
    arrows.setRange(6, 15);
    // setPosition writes the number into the edit at once, so the edit shows 11 before any step.
    arrows.setPosition(11);
    EXPECT_EQ(edit.text(), QStringLiteral("11"));
    arrows.step(+1);
    EXPECT_EQ(edit.text(), QStringLiteral("12"));
    edit.setText(QStringLiteral("40"));       // typed beyond the range: kept as typed
    EXPECT_EQ(edit.text(), QStringLiteral("40"));
    arrows.step(+1);                          // the next step brings it back into the range
    EXPECT_EQ(edit.text(), QStringLiteral("15"));
    edit.setText(QStringLiteral("abc"));
    arrows.step(-1);                          // no number in the edit: from the position
    EXPECT_EQ(edit.text(), QStringLiteral("14"));
    edit.setText(QStringLiteral("6"));
    arrows.step(-1);                          // no wrap
    EXPECT_EQ(edit.text(), QStringLiteral("6"));
}
