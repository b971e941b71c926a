/*
 * Tests the GUI platform layer: exceptions leaving a Qt slot, joining command-line arguments,
 * message box contents and modality, and the one global screen cursor. ModalWatcher records each
 * modal box that appears (text, title and icon) and runs the reactions queued with then() in
 * order. That lets tests open boxes without blocking.
 */
#include "platform/gui/Application.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/gui/ScreenCursor.h"
#include "tests/support/ModalWatcher.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

using testing_support::ModalWatcher;

// The exception text gets a full stop and is shown in an error box titled with the application
// name; the second click still runs, so the program carries on after the first throw.
TEST(Application, AnExceptionLeavingAHandlerIsShownAndTheProgramGoesOn)
{
    QPushButton button;
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        ++clicks;
        throw std::runtime_error("Table does not exist");
    });
    button.show();
    ModalWatcher watcher;
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    // ASSERT rather than EXPECT, so the indexing below is skipped when fewer boxes were recorded.
    ASSERT_EQ(watcher.shown().size(), 2u);
    EXPECT_EQ(watcher.shown()[0].text, QStringLiteral("Table does not exist."));
    EXPECT_EQ(watcher.shown()[0].title, QCoreApplication::applicationName());
    EXPECT_EQ(watcher.shown()[0].icon, QStringLiteral("error"));
}

TEST(Application, CommandLineTextJoinsTheArgumentsWithSingleBlanks)
{
    // The second argument keeps its quotes and the third its two trailing blanks, so the joined
    // text is returned as given, without trimming.
    char name[] = "Ravmoor", a[] = "\"C:\\Data\"", b[] = "x  ", empty[] = "";
    char* argv[] = {name, a, b, nullptr};
    EXPECT_EQ(platform::Application::commandLineText(3, argv), "\"C:\\Data\" x  ");
    char* only[] = {name, nullptr};
    // With only the program name, or with one empty argument, the result is empty.
    EXPECT_EQ(platform::Application::commandLineText(1, only), "");
    char* blank[] = {name, empty, nullptr};
    EXPECT_EQ(platform::Application::commandLineText(2, blank), "");
}

TEST(MessageBoxes, ShowTitleIconButtonsAndLoneCrAsLineBreak)
{
    ModalWatcher watcher;
    // The reaction is queued before the box opens, so the watcher clicks No on it and messageBox
    // returns No.
    watcher.then(ModalWatcher::clickNo());
    const auto result = platform::messageBox(nullptr, QStringLiteral("Naam\rAdres"), QStringLiteral("Inzending niet compleet!"),
                                             platform::MessageIcon::Question, platform::MessageButtons::YesNo);
    EXPECT_EQ(result, platform::MessageResult::No);
    ASSERT_EQ(watcher.shown().size(), 1u);
    // The lone carriage return in the text becomes a line feed.
    EXPECT_EQ(watcher.shown()[0].text, QStringLiteral("Naam\nAdres"));
    EXPECT_EQ(watcher.shown()[0].title, QStringLiteral("Inzending niet compleet!"));
    EXPECT_EQ(watcher.shown()[0].icon, QStringLiteral("question"));
}

TEST(ScreenCursor, IsOneValueNotAStack)
{
    // Setting Hourglass twice and Default once leaves Default, so the calls are not counted.
    platform::setScreenCursor(platform::Cursor::Hourglass);
    platform::setScreenCursor(platform::Cursor::Hourglass);
    platform::setScreenCursor(platform::Cursor::Default);
    EXPECT_EQ(platform::screenCursor(), platform::Cursor::Default);
    {
        // HourglassCursor sets the hourglass for its scope; afterwards the cursor reads Default
        // again.
        platform::HourglassCursor busy;
        EXPECT_EQ(platform::screenCursor(), platform::Cursor::Hourglass);
    }
    EXPECT_EQ(platform::screenCursor(), platform::Cursor::Default);
}

TEST(MessageBoxes, ABoxWithoutOwnerBlocksNoWindowTheStandardBoxesBlockAll)
{
    QPushButton window;
    window.show();
    ModalWatcher watcher;
    // The flags start at the values that fail, so a reaction that never runs cannot pass the test.
    bool blockedByOwnerless = true;
    bool blockedByPlain = false;
    // The first queued reaction meets the ownerless box: the window must stay enabled, and the box
    // must be the active modal widget with WindowModal modality.
    watcher.then([&](QWidget* box) {
        blockedByOwnerless = !window.isEnabled() || QApplication::activeModalWidget() != box
                             || box->windowModality() != Qt::WindowModal;
        ModalWatcher::clickOk()(box);
    });
    // The second reaction meets the box from showMessage, which must be ApplicationModal.
    watcher.then([&](QWidget* box) {
        blockedByPlain = box->windowModality() == Qt::ApplicationModal;
        ModalWatcher::clickOk()(box);
    });
    platform::messageBox(nullptr, QStringLiteral("Inzending"), QStringLiteral("x"), platform::MessageIcon::Error,
                         platform::MessageButtons::Ok);
    platform::showMessage(QStringLiteral("Klaar"));
    EXPECT_FALSE(blockedByOwnerless);
    EXPECT_TRUE(blockedByPlain);
    EXPECT_EQ(watcher.shown().size(), 2u);
}
