// Both programs as the secretary runs them: Ravmoor's "Etiketten" -> "Selecteer" writes the
// address file and starts the real Tessik from the club folder with "Data\Tessik.cfg"; Tessik is
// driven through the keyboard of Qt's VNC platform (Tab to "Start afdrukken", Space), its labels
// are read back from the PDF it prints, and the test then ends it, so that Ravmoor goes on.
#include "memberlist/Hoofd.h"
#include "tests/memberlist/MemberTableFixture.h"
#include "tests/support/ChildProcesses.h"
#include "tests/support/CupsServer.h"
#include "tests/support/Files.h"
#include "tests/support/ModalWatcher.h"
#include "tests/support/PdfOutput.h"
#include "tests/support/TempDir.h"
#include "tests/support/VncKeyboard.h"
#include "ui_Hoofd.h"

#include <QFontDatabase>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <optional>
#include <thread>

using namespace std::chrono_literals;
using testing_support::TempDir;
using testing_support::VncKeyboard;

namespace {

// Sets an environment variable for its lifetime; the programs this process starts inherit it.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const std::string& value)
        : name_(name)
    {
        if (const char* previous = std::getenv(name))
            previous_ = previous;
        setenv(name, value.c_str(), 1);
    }
    ~EnvironmentVariable()
    {
        if (previous_)
            setenv(name_, previous_->c_str(), 1);
        else
            unsetenv(name_);
    }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> previous_;
};

const std::vector<std::string> kNames = {"Jansen", "De Vries", "Bakker", "Visser", "Smit", "Meijer", "Mulder",
                                         "Bos", "Vos", "Peters", "Hendriks", "Dekker", "Brouwer"};

// 3 across, 4 down, labels of 69.7 x 67.5 mm from 12 mm down; the text 5 mm in and 3 mm down.
const std::string kConfiguration =
    "AantalEtikettenHorizontaal=3\r\nAantalEtikettenVerticaal=4\r\nLetterGrootte=10\r\nRegelAfstand=450\r\n"
    "PaginaBovenMarge=1200\r\nPaginaLinkerMarge=0\r\nEtiketHoogte=6750\r\nEtiketBreedte=6970\r\n"
    "EtiketBovenMarge=300\r\nEtiketLinkerMarge=500\r\nLetterType=Courier New\r\nLayoutBestand=Label.txt\r\n"
    "AdressenBestand=Adressen.txt\r\n";

class EndToEnd : public testing::Test {
protected:
    EndToEnd()
        : here(club.path())
        , settings("XDG_CONFIG_HOME", config.path().string())
    {
        std::vector<memberlist_testing::Member> members;
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            std::string number = std::to_string(1000 + i + 1);   // in key order
            members.push_back(memberlist_testing::basicMember("0012", number, kNames[i]));
        }
        memberlist_testing::writeMemberTable(club.path(), members);
        std::filesystem::copy_file(testing_support::buildDir() / "labels" / "Tessik", club / "Tessik");
        std::filesystem::create_directory(club / "Data");
        testing_support::writeFile(club / "Data" / "Tessik.cfg", kConfiguration);
        testing_support::writeFile(club / "Label.txt", "<9-29>\r\n<30-60>\r\n<61-68> <69-91>\r\n");
    }

    // Presses "Selecteer" on Ravmoor's "Etiketten" tab, which returns when Tessik has ended.
    // Meanwhile a second thread waits for Tessik's window, presses "Start afdrukken" from the
    // keyboard, waits with `waitUntilPrinted` and ends Tessik, also when something failed.
    // Returns what went wrong in that thread, empty when nothing did.
    std::string selectAndPrint(const std::function<void()>& waitUntilPrinted)
    {
        const int port = testing_support::freeTcpPort();
        EnvironmentVariable screen("QT_QPA_PLATFORM", "vnc:size=800x600:port=" + std::to_string(port));
        std::string failure;
        std::thread driver([&] {
            try {
                VncKeyboard keyboard(port, 60s);
                // The main window is 367 x 179 pixels; a mouse cursor is far smaller.
                keyboard.waitForPaintedPixels(20000, 60s);
                keyboard.press(VncKeyboard::Tab);   // from the printer list to "Start afdrukken"
                keyboard.press(VncKeyboard::Space);
                waitUntilPrinted();
            } catch (const std::exception& error) {
                failure = error.what();
            }
            for (const pid_t tessik : testing_support::childProcesses("Tessik"))
                kill(tessik, SIGTERM);
        });

        memberlist::TfmHoofd ravmoor;
        testing_support::ModalWatcher watcher;
        ravmoor.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&ravmoor));
        ravmoor.controls().PageControl1->setCurrentWidget(ravmoor.controls().tbEtiketten);
        QTest::mouseClick(ravmoor.controls().bbSelecteerEtiketten, Qt::LeftButton);
        driver.join();
        EXPECT_TRUE(watcher.shown().empty()) << watcher.shown()[0].text.toStdString();
        return failure;
    }

    TempDir club;
    testing_support::CurrentDirectory here;
    TempDir config;
    EnvironmentVariable settings;
};

// Where a label's first line lies, in PDF points, for label `index` (from 0) of the grid above
// on an A4 page at 600 pixels an inch: the layout's scale is the page over 205 x 290 mm.
struct Expected {
    int page;
    double x, y;
};
Expected firstLineOf(std::size_t index)
{
    const int column = static_cast<int>(index % 3);
    const int row = static_cast<int>(index % 12 / 3);
    const double xMillimetres = column * 69.7 + 0 + 5;
    const double yMillimetres = row * 67.5 + 12 + 3;
    return {static_cast<int>(index / 12) + 1, testing_support::pdfPoints(static_cast<int>(xMillimetres * 4958 / 205)),
            testing_support::pdfPoints(static_cast<int>(yMillimetres * 7017 / 290))};
}

// Waits until Tessik's PDF file is there; throws when it has not come in a minute.
void waitForFile(const std::filesystem::path& pdf)
{
    for (auto waited = 0ms; !std::filesystem::exists(pdf); waited += 100ms) {
        if (waited > 60s)
            throw std::runtime_error("Tessik printed nothing");
        std::this_thread::sleep_for(100ms);
    }
}

} // namespace

TEST_F(EndToEnd, SelectedMembersEndOnLabelSheetsInAPdfFile)
{
    const auto pdf = club / "Etiketten.pdf";
    EnvironmentVariable printToPdf("WELMOR_PRINT_TO_PDF", pdf.string());
    const std::string failure = selectAndPrint([&] { waitForFile(pdf); });
    ASSERT_EQ(failure, "");

    EXPECT_EQ(testing_support::readFile(club / "Adressen.txt").size(), kNames.size() * 93);
    ASSERT_EQ(testing_support::pdfPageCount(pdf), 2);
    const auto words = testing_support::pdfWords(pdf);
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        SCOPED_TRACE(kNames[i]);
        const auto found = testing_support::findPhrase(words, kNames[i]);
        ASSERT_TRUE(found);
        const Expected expected = firstLineOf(i);
        EXPECT_EQ(found->page, expected.page);
        // A pixel is 0.12 points; the reader puts a word's top a hair off the character cell.
        EXPECT_NEAR(found->xMin, expected.x, 0.3);
        EXPECT_NEAR(found->yMin, expected.y, 0.3);
    }
    const auto street = testing_support::findPhrase(words, "Kerkstraat 1");
    ASSERT_TRUE(street);
    EXPECT_NEAR(street->yMin, firstLineOf(0).y + testing_support::pdfPoints(static_cast<int>(4.5 * 7017 / 290)), 0.3);
}

TEST_F(EndToEnd, AFixedPitchFamilyThatIsNotInstalledPrintsInLiberationMono)
{
    if (QFontDatabase::hasFamily(QStringLiteral("Lucida Console")))
        GTEST_SKIP() << "Lucida Console is installed here, and prints as itself";
    // The substitution is made by Tessik's start, which only the real program runs.
    std::string configuration = kConfiguration;
    configuration.replace(configuration.find("Courier New"), 11, "Lucida Console");
    testing_support::writeFile(club / "Data" / "Tessik.cfg", configuration);
    const auto pdf = club / "Etiketten.pdf";
    EnvironmentVariable printToPdf("WELMOR_PRINT_TO_PDF", pdf.string());
    const std::string failure = selectAndPrint([&] { waitForFile(pdf); });
    ASSERT_EQ(failure, "");
    const std::string fonts = testing_support::pdfFonts(pdf);
    EXPECT_NE(fonts.find("LiberationMono "), std::string::npos) << fonts;
    EXPECT_TRUE(testing_support::findPhrase(testing_support::pdfWords(pdf), kNames[0]));
}

TEST_F(EndToEnd, SelectedMembersEndOnLabelSheetsThroughACupsQueue)
{
    if (const auto reason = testing_support::CupsServer::unavailable())
        GTEST_SKIP() << *reason;
    testing_support::CupsServer cups("Welmor-Etiketten");
    std::vector<std::filesystem::path> printed;
    const std::string failure = selectAndPrint([&] { printed = cups.waitForPdfFiles(1); });
    ASSERT_EQ(failure, "");
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(testing_support::pdfPageCount(printed[0]), 2);
    // The print system's PDF keeps the glyphs but not their letters; page 2 holds label 13 alone.
    const auto words = testing_support::pdfWords(printed[0]);
    const auto onPage = [&](int page) {
        return std::count_if(words.begin(), words.end(), [page](const auto& word) { return word.page == page; });
    };
    EXPECT_GT(onPage(2), 0);
    EXPECT_GT(onPage(1), 10 * onPage(2));
}
