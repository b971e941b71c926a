/*
 * Table tests for the two helpers that handle a race-file path. isRaceFileName judges only the
 * last path component. withoutQuotes strips a pair of surrounding double quotes. Each row is
 * checked in a loop that streams its input, so a failure names the row.
 */
#include "resultsend/RaceFile.h"

#include <gtest/gtest.h>

using resultsend::isRaceFileName;
using resultsend::withoutQuotes;

TEST(RaceFile, TheNameRuleTakesEightCharactersBeginningWithDOrWAndTheExtensionZip)
{
    struct Case {
        const char* path;
        bool accepted;
    };
    // Accepted names have exactly eight characters before the last dot, a first letter D or W in
    // either case, and the extension zip in any case. Slash, backslash and the colon after a drive
    // letter all end a folder part, which is why "a:D1234567.zip" passes.
    const Case cases[] = {
        {"Dvlucht1.zip", true},
        {"dvlucht1.ZIP", true},
        {"W vlucht.Zip", true},
        {"Dvl.ucht.zip", true},   // the name is "Dvl.ucht": the extension runs from the last dot
        {"/home/tim/Uitslagen/D1234567.zip", true},
        {"C:\\Uitslagen.oud\\Wvlucht1.zip", true},   // a dot in a folder does not count
        {"/home/tim/uitslagen.oud/Wvlucht1.zip", true},
        {"a:D1234567.zip", true},
        {"Dvlucht.zip", false},    // 7 characters
        {"Dvluchtje.zip", false},  // 9 characters
        {"Xvlucht1.zip", false},
        {"Dvlucht1", false},       // no extension
        {"Dvlucht1.zip.bak", false},
        {"Dvlucht1.zp", false},
        {"Dvlucht1.zipx", false},
        {"/Dvlucht1/", false},     // no name at all in the last component
        {"", false},
        {".zip", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isRaceFileName(c.path), c.accepted) << c.path;
}

TEST(RaceFile, SurroundingDoubleQuotesAreRemovedAndWhatFollowsTheClosingOneDropped)
{
    struct Case {
        const char* text;
        const char* result;
    };
    // Only a leading quote counts. When it has a closing partner, the text between them is kept
    // and anything after is dropped. Without a partner, as in "\"zonder einde.zip" or a lone
    // quote, the text comes back unchanged. A quote that is not first, as in "x\"y\"", changes
    // nothing.
    const Case cases[] = {
        {"\"C:\\Mijn uitslagen\\Dvlucht1.zip\"", "C:\\Mijn uitslagen\\Dvlucht1.zip"},
        {"\"/tmp/Mijn uitslagen/D1234567.zip\" en meer", "/tmp/Mijn uitslagen/D1234567.zip"},
        {"C:\\Mijn uitslagen\\Dvlucht1.zip", "C:\\Mijn uitslagen\\Dvlucht1.zip"},
        {"a.zip b.zip", "a.zip b.zip"},
        {"\"zonder einde.zip", "\"zonder einde.zip"},
        {"\"\"", ""},
        {"x\"y\"", "x\"y\""},
        {"\"", "\""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(withoutQuotes(c.text), c.result) << c.text;
}
