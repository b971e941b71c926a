/*
 * Tests that applyConfiguration turns "key=value" lines into LabelSettings fields and passes each
 * recognised key's raw text to a callback, and that configurationLines writes the keys back in a
 * fixed order. readLines first fills the settings with ZetStandaardWaarden, splits the text into
 * lines with platform::StringList, and then applies them. The callback's map therefore holds one
 * entry per distinct recognised key, and a repeated key leaves only its last text. Keys match in
 * any letter case. The margin, size and spacing fields come in as hundredths, and a number that
 * does not convert takes a fixed fallback rather than the start value.
 */
#include "labels/ConfigurationFile.h"

#include <gtest/gtest.h>

#include <map>

using namespace labels;

namespace {

// Keyed by Setting, so the map's size counts distinct recognised keys rather than lines.
struct Read {
    LabelSettings settings;
    std::map<Setting, std::string> shown;
};

Read readLines(std::string_view text)
{
    Read read;
    // Start values come first, so any key the text lacks keeps its start value, as EtiketBreedte's
    // 69.7 does below.
    ZetStandaardWaarden(read.settings);
    platform::StringList lines;
    // The test texts mix "\r\n", "\n" and a lone "\r", and the first test shows that each of them
    // ends a line.
    lines.setText(text);
    // Records the text exactly as it stood after the first "=", even where the number did not
    // convert.
    applyConfiguration(lines, read.settings, [&](Setting s, const std::string& v) { read.shown[s] = v; });
    return read;
}

} // namespace

TEST(ConfigurationFile, ReadsEveryKeyInAnyCase)
{
    const Read r = readLines(
        "aantaletikettenhorizontaal=2\r\nAANTALETIKETTENVERTICAAL=7\nLetterGrootte=  12\rRegelAfstand=450\r\n"
        "PaginaBovenMarge=-100\r\nPaginaLinkerMarge=250\r\nEtiketHoogte=3810\r\nEtiketBreedte=6970\r\n"
        "EtiketBovenMarge=120\r\nEtiketLinkerMarge=300\r\nLetterType=Courier New\r\n"
        "LayoutBestand=C:\\a=b\\Label.txt\r\nAdressenBestand=Data\\Adressen.txt");
    const LabelSettings& s = r.settings;
    EXPECT_EQ(s.AantalHorizontaal, 2);
    EXPECT_EQ(s.AantalVerticaal, 7);
    EXPECT_EQ(s.LetterGrootte, 12);                 // leading blanks convert
    // 450 is read as hundredths: 450 / 100 = 4.5.
    EXPECT_EQ(s.RegelAfstand, 4.5f);
    EXPECT_EQ(s.PaginaBovenMarge, -1.0f);           // negative numbers are taken as they are
    EXPECT_EQ(s.PaginaLinkerMarge, 2.5f);
    // 3810 / 100 = 38.1.
    EXPECT_EQ(s.EtiketHoogte, 38.1f);
    EXPECT_EQ(s.EtiketBreedte, 69.7f);              // the same single-precision number as the start value
    EXPECT_EQ(s.EtiketBovenMarge, 1.2f);
    EXPECT_EQ(s.EtiketLinkerMarge, 3.0f);
    EXPECT_EQ(s.LetterType, "Courier New");
    EXPECT_EQ(s.LayoutBestand, "C:\\a=b\\Label.txt");   // everything after the first "="
    EXPECT_EQ(s.AdressenBestand, "Data\\Adressen.txt");
    // Every key was recognised once, so the map holds one entry per setting.
    EXPECT_EQ(r.shown.size(), kSettingCount);
    EXPECT_EQ(r.shown.at(Setting::LetterGrootte), "  12");   // the dialog shows the text unchanged
}

TEST(ConfigurationFile, NumbersThatDoNotConvertTakeTheirFallbackNotTheStartValue)
{
    // Each failing value shows the field's own fallback: 3, 4, 8, 4.0, 12.0, 0.0 or 67.5.
    const Read r = readLines(
        "AantalEtikettenHorizontaal=\r\nAantalEtikettenVerticaal=x\r\nLetterGrootte=10 \r\nRegelAfstand=4.5\r\n"
        "PaginaBovenMarge=12,0\r\nPaginaLinkerMarge=a\r\nEtiketHoogte=\r\nEtiketBreedte=69.7\r\n"
        "EtiketBovenMarge=-\r\nEtiketLinkerMarge=5mm\r\n");
    const LabelSettings& s = r.settings;
    // An empty value does not convert and falls back to 3.
    EXPECT_EQ(s.AantalHorizontaal, 3);
    EXPECT_EQ(s.AantalVerticaal, 4);
    EXPECT_EQ(s.LetterGrootte, 8);                 // a blank after the digits does not convert
    // "4.5" is not a whole number of hundredths, so it takes the fallback 4.0 rather than 0.045.
    EXPECT_EQ(s.RegelAfstand, 4.0f);
    // "12,0" fails and falls back to 12.0, which only looks like a converted value.
    EXPECT_EQ(s.PaginaBovenMarge, 12.0f);
    EXPECT_EQ(s.PaginaLinkerMarge, 0.0f);
    EXPECT_EQ(s.EtiketHoogte, 67.5f);
    EXPECT_EQ(s.EtiketBreedte, 67.5f);             // not the start value 69.7
    EXPECT_EQ(s.EtiketBovenMarge, 0.0f);
    EXPECT_EQ(s.EtiketLinkerMarge, 0.0f);          // not the start value 5.0
    // The raw text still reaches the callback, so the dialog shows "69.7" while the setting holds
    // 67.5.
    EXPECT_EQ(r.shown.at(Setting::EtiketBreedte), "69.7");
    EXPECT_EQ(r.shown.at(Setting::LetterGrootte), "10 ");
}

TEST(ConfigurationFile, IgnoresWhatIsNoKeyAndLetsTheLastOfARepeatedKeyDecide)
{
    // Lines with blanks around the key, an empty line, a line without "=", an unknown key and an
    // empty key are all skipped without error.
    const Read r = readLines(
        " LetterGrootte=20\r\nLetterGrootte =20\r\n\r\nzonder is-teken\r\nOnbekend=1\r\n=7\r\n"
        "AantalEtikettenVerticaal=5\r\nAantalEtikettenVerticaal=6\r\nLetterType=\r\n");
    EXPECT_EQ(r.settings.LetterGrootte, 8);           // keys with blanks are not recognised
    EXPECT_EQ(r.settings.AantalVerticaal, 6);
    // An empty text value replaces the start font with an empty string.
    EXPECT_EQ(r.settings.LetterType, "");
    EXPECT_EQ(r.settings.EtiketBreedte, 69.7f);       // absent keys keep what they held
    // Only AantalEtikettenVerticaal and LetterType were recognised.
    EXPECT_EQ(r.shown.size(), 2u);
}

TEST(ConfigurationFile, EmptyFileChangesNothing)
{
    // No lines, so the callback never runs.
    const Read r = readLines("");
    LabelSettings start;
    ZetStandaardWaarden(start);
    EXPECT_EQ(r.settings.EtiketBreedte, start.EtiketBreedte);
    EXPECT_EQ(r.settings.LetterType, start.LetterType);
    EXPECT_TRUE(r.shown.empty());
}

TEST(ConfigurationFile, WritesThirteenKeysInOrderAndReadsThemBack)
{
    std::array<std::string, kSettingCount> texts;   // all empty, as from an empty dialog
    const platform::StringList lines = configurationLines(texts);
    // The keys come in a fixed order, and every line ends in "\r\n", the last one included.
    EXPECT_EQ(lines.text(),
              "AantalEtikettenHorizontaal=\r\nAantalEtikettenVerticaal=\r\nLetterGrootte=\r\nRegelAfstand=\r\n"
              "PaginaBovenMarge=\r\nPaginaLinkerMarge=\r\nEtiketHoogte=\r\nEtiketBreedte=\r\nEtiketBovenMarge=\r\n"
              "EtiketLinkerMarge=\r\nLetterType=\r\nLayoutBestand=\r\nAdressenBestand=\r\n");
    // Round trip: the empty numbers take their fallbacks (3 and 67.5), and the text keys stay
    // empty.
    const Read r = readLines(lines.text());
    EXPECT_EQ(r.settings.AantalHorizontaal, 3);
    EXPECT_EQ(r.settings.EtiketBreedte, 67.5f);
    EXPECT_EQ(r.settings.LetterType, "");
    EXPECT_EQ(r.settings.LayoutBestand, "");
    EXPECT_EQ(r.settings.AdressenBestand, "");
}
