#include "platform/gui/FileNameEdit.h"

#include <QLineEdit>

#include <gtest/gtest.h>

TEST(FileNameEdit, TheKeptBytesNameTheFileWhileTheEditStillShowsThem)
{
    QLineEdit edit;
    EXPECT_EQ(platform::fileNameIn(edit), "");

    // Not UTF-8: the edit shows U+FFFD, which does not encode back to the byte.
    const std::string latin1 = "/club/Dvl\xfc" "cht.zip";
    platform::showFileName(edit, latin1);
    EXPECT_EQ(edit.text(), QStringLiteral("/club/Dvl\uFFFDcht.zip"));
    EXPECT_EQ(platform::fileNameIn(edit), latin1);

    // Text set in another way is the name, in the system's encoding.
    edit.setText(QStringLiteral("/club/Wvl\u00fccht.zip"));
    EXPECT_EQ(platform::fileNameIn(edit), "/club/Wvl\xc3\xbc" "cht.zip");
    edit.clear();
    EXPECT_EQ(platform::fileNameIn(edit), "");
}
