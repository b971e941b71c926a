#pragma once
// The label printer as its main() makes it, in a temporary club folder, printing to a recorder
// that lists three printers, with the user's settings in a temporary config folder.

#include "labels/Tessik.h"
#include "platform/print/SystemFonts.h"
#include "tests/support/Files.h"
#include "tests/support/ModalWatcher.h"
#include "tests/support/RecordingCanvas.h"
#include "tests/support/TempDir.h"
#include "ui_Hoofd.h"
#include "ui_Instel.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace labels_testing {

// Thirteen lines in the fixed columns of the address file.
inline std::string addressLines(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i) {
        std::string line = "0012" + std::to_string(1000 + i) + "Lid" + std::to_string(i);
        line.resize(91, ' ');
        text += line + "\r\n";
    }
    return text;
}

inline const std::string kConfiguration =
    "AantalEtikettenHorizontaal=3\r\nAantalEtikettenVerticaal=4\r\nLetterGrootte=10\r\nRegelAfstand=400\r\n"
    "PaginaBovenMarge=1200\r\nPaginaLinkerMarge=0\r\nEtiketHoogte=6750\r\nEtiketBreedte=6970\r\n"
    "EtiketBovenMarge=0\r\nEtiketLinkerMarge=500\r\nLetterType=Courier New\r\nLayoutBestand=Label.txt\r\n"
    "AdressenBestand=Adressen.txt\r\n";

class TessikTest : public testing::Test {
protected:
    TessikTest()
        : here(club.path())
    {
        setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
        // What main() does before it makes the program's objects.
        platform::substituteMissingFixedPitchFamilies();
    }
    ~TessikTest() override { unsetenv("XDG_CONFIG_HOME"); }

    // Makes the program's objects and shows the main window, as main() does.
    void start(const std::string& commandLine = "")
    {
        program.emplace(platform::PrintTarget::output(recorder, {"Kantoor", "Etiketten", "Laser"}, 1));
        program->fmHoofd.Opdrachtregel = commandLine;
        program->fmHoofd.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&program->fmHoofd));
    }
    // A configuration, layout and address file in the club folder, ready to print.
    void writeClub(int addresses = 13)
    {
        testing_support::writeFile(club / "Tessik.cfg", kConfiguration);
        testing_support::writeFile(club / "Label.txt", "<9-29>\r\nLid <5-8>\r\n");
        testing_support::writeFile(club / "Adressen.txt", addressLines(addresses));
    }

    labels::TfmHoofd& form() { return program->fmHoofd; }
    Ui::TfmHoofd& mainControls() { return program->fmHoofd.controls(); }
    Ui::TfmInstellingen& dialogControls() { return program->fmInstellingen.controls(); }
    std::vector<std::string> shownTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& box : watcher.shown())
            texts.push_back(box.text.toStdString());
        return texts;
    }

    testing_support::TempDir club;
    testing_support::CurrentDirectory here;
    testing_support::TempDir config;
    testing_support::RecordingCanvas recorder{2050, 2900};
    testing_support::ModalWatcher watcher;
    std::optional<labels::Tessik> program;
};

} // namespace labels_testing
