#include "platform/gui/SingleLineEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct PasteCase {
    const char* name;
    QString before;
    int selectionStart;    // the cursor when the selection is empty
    int selectionLength;
    QString pasted;
    QString after;
    int cursor;
};

// What a user inserts: a paste from the keyboard, from the context menu (the slot), and text
// inserted at the cursor as a drop or a middle-click does.
enum class Way { Keyboard, ContextMenu, Insert };

void insertAsUser(QLineEdit& edit, Way way, const QString& text)
{
    switch (way) {
    case Way::Keyboard:
        QApplication::clipboard()->setText(text);
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        break;
    case Way::ContextMenu:
        QApplication::clipboard()->setText(text);
        edit.paste();
        break;
    case Way::Insert:
        edit.insert(text);
        break;
    }
}

} // namespace

TEST(SingleLineEdit, LineEndsAtTheEndOfWhatIsPastedAreDroppedAndEveryOtherCharacterStays)
{
    const PasteCase cases[] = {
        {"an address copied with its CR LF", "", 0, 0, "tim@example.org\r\n", "tim@example.org", 15},
        {"a lone LF, a lone CR", "", 0, 0, "smtp.example.org\n\r\n\r", "smtp.example.org", 16},
        {"into the middle", "abcd", 2, 0, "XY\n", "abXYcd", 4},
        {"over a selection", "abcd", 1, 2, "Z\r\n", "aZd", 2},
        {"a line end inside stays", "", 0, 0, "tim@example.org\nBcc: x@y.z", "tim@example.org\nBcc: x@y.z", 26},
        {"a line end in front stays", "", 0, 0, "\ntim", "\ntim", 4},
        {"a tab stays", "", 0, 0, "tim\t\n", "tim\t", 4},
        {"nothing but a line end", "tim", 3, 0, "\r\n", "tim", 3},
        {"blanks before the line end stay", "", 0, 0, "tim \n", "tim ", 4},
    };
    for (const Way way : {Way::Keyboard, Way::ContextMenu, Way::Insert}) {
        for (const PasteCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", way " + std::to_string(static_cast<int>(way)));
            QLineEdit edit;
            platform::dropInsertedLineEnds(edit);
            edit.setText(c.before);
            edit.setSelection(c.selectionStart, c.selectionLength);
            if (c.selectionLength == 0)
                edit.setCursorPosition(c.selectionStart);
            insertAsUser(edit, way, c.pasted);
            EXPECT_EQ(edit.text(), c.after);
            EXPECT_EQ(edit.cursorPosition(), c.cursor);
        }
    }
}

TEST(SingleLineEdit, TypingTheLimitAndTheEditsSignalsAreAsBefore)
{
    QLineEdit edit;
    platform::dropInsertedLineEnds(edit);
    edit.setMaxLength(4);
    std::vector<QString> edited;
    QObject::connect(&edit, &QLineEdit::textEdited, [&](const QString& text) { edited.push_back(text); });

    // The limit cuts the paste first; the line end that is left goes.
    QApplication::clipboard()->setText(QStringLiteral("12\r\n"));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), QStringLiteral("12"));
    // Listeners hear the text as it stands, not the one with the line end.
    ASSERT_FALSE(edited.empty());
    EXPECT_EQ(edited.back(), QStringLiteral("12"));

    QTest::keyClicks(&edit, "345");
    EXPECT_EQ(edit.text(), QStringLiteral("1234"));
    EXPECT_TRUE(edit.hasAcceptableInput());   // Enter still presses a dialog's default button
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("123"));
}
