// Tessik with the files a club's Windows computers made, on a Linux disk: names in any case,
// folders whose names are not ASCII or not UTF-8, names that Windows-1252 cannot hold, a full
// disk and a named pipe where the configuration should be.
#include "labels/Hoofd.h"
#include "labels/Instel.h"
#include "tests/labels/TessikFixture.h"
#include "platform/files/FileError.h"
#include "tests/support/FileSizeLimit.h"

#include <sys/stat.h>

using labels_testing::kConfiguration;
using labels_testing::TessikTest;
using testing_support::CanvasCall;
using testing_support::ModalWatcher;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

// The configuration with other names for the layout and the address file (Windows-1252 text).
std::string configurationNaming(const std::string& layout, const std::string& addresses)
{
    std::string text = kConfiguration;
    text.replace(text.find("Label.txt"), 9, layout);
    text.replace(text.find("Adressen.txt"), 12, addresses);
    return text;
}

// Answers the file dialog with the whole path typed into its name field, as the dialog shows it.
ModalWatcher::Answer typePath(const std::filesystem::path& file)
{
    return [file](QWidget* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QFile::decodeName(file.c_str()));
        static_cast<QDialog*>(dialog)->accept();
    };
}

} // namespace

TEST_F(TessikTest, TheClubsFilesAreFoundInAnyCaseAndTheConfigurationIsReplacedNotDoubled)
{
    writeFile(club / "data" / "TESSIK.CFG", kConfiguration);
    writeFile(club / "label.txt", "<9-29>\r\n");
    writeFile(club / "ADRESSEN.TXT", labels_testing::addressLines(2));
    start("Data\\Tessik.cfg");
    EXPECT_TRUE(watcher.shown().empty()) << shownTexts()[0];
    EXPECT_EQ(dialogControls().edEtiketBreedte->text(), QStringLiteral("6970"));
    mainControls().bbAfdrukken->click();
    EXPECT_EQ(recorder.count(CanvasCall::Kind::TextOut), 2);

    dialogControls().edEtiketBreedte->setText(QStringLiteral("5000"));
    program->fmInstellingen.bbOKClick();
    EXPECT_NE(readFile(club / "data" / "TESSIK.CFG").find("EtiketBreedte=5000\r\n"), std::string::npos);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(club / "data"), {}), 1);
}

// The configuration's names are Windows-1252 text; the files lie in a folder named in UTF-8.
TEST_F(TessikTest, NamesInTheConfigurationCrossIntoTheSystemsEncoding)
{
    writeFile(club / "Tessik.cfg", configurationNaming("Ren\xE9\\Label.txt", "Ren\xE9\\Adressen.txt"));
    writeFile(club / "René" / "Label.txt", "<9-29>\r\n");
    writeFile(club / "René" / "Adressen.txt", labels_testing::addressLines(3));
    start();
    EXPECT_EQ(dialogControls().edLayoutBestand->text(), QStringLiteral("René\\Label.txt"));
    mainControls().bbAfdrukken->click();
    EXPECT_TRUE(watcher.shown().empty()) << shownTexts()[0];
    EXPECT_EQ(recorder.count(CanvasCall::Kind::TextOut), 3);

    // Written back as the same Windows-1252 text.
    program->fmInstellingen.bbOKClick();
    EXPECT_EQ(readFile(club / "Tessik.cfg"), configurationNaming("Ren\xE9\\Label.txt", "Ren\xE9\\Adressen.txt"));
}

TEST_F(TessikTest, AConfigurationInAFolderOfAnyNameIsReadAndSavedFromTheCommandLineAndTheOpenButton)
{
    writeClub();
    for (const std::string folder : {"René", "caf\xE9"}) {
        SCOPED_TRACE(folder);
        testing_support::TempDir home;
        const auto file = home / folder / "Tessik.cfg";
        writeFile(file, "EtiketBreedte=5000\r\n");

        const std::size_t before = watcher.shown().size();
        start(file.string());
        EXPECT_EQ(watcher.shown().size(), before);
        EXPECT_EQ(dialogControls().edEtiketBreedte->text(), QStringLiteral("5000"));
        EXPECT_EQ(dialogControls().edConfiguratieBestand->text(), QFile::decodeName(file.c_str()));
        program->fmInstellingen.bbOKClick();
        EXPECT_NE(readFile(file).find("EtiketBreedte=5000\r\n"), std::string::npos);

        // Chosen with the open button: read at once, and OK writes that file, not another.
        writeFile(file, "EtiketBreedte=4000\r\n");
        watcher.then(typePath(file));
        dialogControls().bbOpenBestand->click();
        EXPECT_EQ(dialogControls().edEtiketBreedte->text(), QStringLiteral("4000"));
        program->fmInstellingen.bbOKClick();
        EXPECT_NE(readFile(file).find("EtiketBreedte=4000\r\n"), std::string::npos);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home.path()), {}), 1);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1);
        EXPECT_EQ(watcher.shown().size(), before + 1);   // the file dialog only
        program.reset();
    }
}

TEST_F(TessikTest, AMissingConfigurationIsNamedAsItIsShown)
{
    start((club / "José" / "Tessik.cfg").string());
    ASSERT_EQ(watcher.shown().size(), 1u);
    EXPECT_EQ(watcher.shown()[0].text,
              QStringLiteral("Bestand %1 niet gevonden!").arg(QString::fromStdString((club / "José" / "Tessik.cfg").string())));
}

TEST_F(TessikTest, AFileNameThatWindows1252CannotHoldIsRefusedAtOkAndTheFileKept)
{
    writeClub();
    start();
    dialogControls().edLayoutBestand->setText(QStringLiteral("Łódź.txt"));
    try {
        program->fmInstellingen.bbOKClick();
        FAIL() << "saved";
    } catch (const platform::FileError& error) {
        EXPECT_STREQ(error.what(), "The file name \"?\xF3" "d?.txt\" cannot be stored in Windows-1252: it holds U+0141, "
                                   "which that code page lacks");
    }
    EXPECT_EQ(readFile(club / "Tessik.cfg"), kConfiguration);
}

TEST_F(TessikTest, AConfigurationThatDoesNotFitOnTheDiskLeavesTheOldOne)
{
    for (const rlim_t room : {rlim_t{0}, rlim_t{100}}) {
        SCOPED_TRACE(room);
        writeClub();
        start();
        dialogControls().edEtiketBreedte->setText(QStringLiteral("5000"));
        {
            testing_support::FileSizeLimit full(room);
            EXPECT_THROW(program->fmInstellingen.bbOKClick(), platform::FileError);
        }
        EXPECT_EQ(readFile(club / "Tessik.cfg"), kConfiguration);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(club.path()), {}), 3);
        program.reset();
    }
}

TEST_F(TessikTest, ANamedPipeAsConfigurationIsRefusedAtOnce)
{
    ASSERT_EQ(mkfifo((club / "Tessik.cfg").c_str(), 0600), 0);
    start();
    ASSERT_EQ(watcher.shown().size(), 1u);
    EXPECT_EQ(watcher.shown()[0].text, QStringLiteral("Tessik.cfg: not a regular file."));
}
