/*
 * Tests StringList edits (set, add, appendLine, reserve, setText and clear), each checked against
 * lines(), text() and a file written by saveStringList, which must all agree with CR LF after
 * every line. Several cases feed a list its own lines or text, which the list must copy before its
 * storage moves or is overwritten. A copy and a move must leave independent lists, and a list of
 * hundreds of thousands of lines, built with and without reserve, must keep every line through
 * text, copy, save and readStringList.
 */
#include "platform/files/TextFiles.h"
#include "platform/text/StringList.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

using platform::StringList;
using testing_support::readFile;
using testing_support::TempDir;

namespace {

// Adds each text in order; every edit case starts from such a list.
StringList listOf(std::initializer_list<const char*> texts)
{
    StringList list;
    for (const char* text : texts)
        list.add(text);
    return list;
}

struct EditCase {
    const char* name;
    std::function<void(StringList&)> edit;
    std::vector<std::string> lines;
    friend void PrintTo(const EditCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }
};

class StringListEdit : public testing::TestWithParam<EditCase> {};

} // namespace

// Every edit leaves the lines, text() and the saved file in step.
TEST_P(StringListEdit, ChangesOnlyTheLinesItNames)
{
    StringList list = listOf({"een", "twee", "drie"});
    GetParam().edit(list);
    EXPECT_EQ(list.lines(), GetParam().lines);
    std::string text;
    // The expected text is each expected line followed by CR LF, an empty last line included.
    for (const std::string& line : GetParam().lines)
        text += line + "\r\n";
    EXPECT_EQ(list.text(), text);
    TempDir dir;
    platform::saveStringList(list, dir / "out.txt");
    EXPECT_EQ(readFile(dir / "out.txt"), text);
}

INSTANTIATE_TEST_SUITE_P(Cases, StringListEdit, testing::Values(
    EditCase{"SetSameLength", [](StringList& l) { l.set(1, "TWEE"); }, {"een", "TWEE", "drie"}},
    EditCase{"SetLonger", [](StringList& l) { l.set(0, "eenendertig"); }, {"eenendertig", "twee", "drie"}},
    EditCase{"SetShorter", [](StringList& l) { l.set(1, "2"); }, {"een", "2", "drie"}},
    EditCase{"SetEmptyLast", [](StringList& l) { l.set(2, ""); }, {"een", "twee", ""}},
    EditCase{"SetFromItsOwnLine", [](StringList& l) { l.set(0, l[2]); }, {"drie", "twee", "drie"}},
    // Each add grows the buffer past where the line it copies stood.
    EditCase{"AddFromItsOwnLines", [](StringList& l) { for (int i = 0; i < 100; ++i) l.add(l[l.count() - 1]); },
             [] {
                 // The three starting lines, then the last one copied a hundred times.
                 std::vector<std::string> lines{"een", "twee", "drie"};
                 lines.insert(lines.end(), 100, "drie");
                 return lines;
             }()},
    // The new lines would overwrite the old text as they are written, were it not copied first.
    EditCase{"SetTextFromItsOwnText", [](StringList& l) { l.add("a\nb"); l.setText(l.text()); },
             {"een", "twee", "drie", "a", "b"}},
    EditCase{"SetFromPartsOfItsOwnLines", [](StringList& l) { l.set(1, l[1].substr(1)); l.set(2, l[0]); },
             {"een", "wee", "een"}},
    // A line end inside a line added or set is part of that line; only loading splits.
    EditCase{"LineEndInsideALine", [](StringList& l) { l.set(1, "a\r\nb"); l.add("c\nd"); },
             {"een", "a\r\nb", "drie", "c\nd"}},
    EditCase{"AppendLineGivesBlanksToFill",
             [](StringList& l) {
                 // appendLine adds a line of the given length filled with blanks and returns a
                 // span over it to write into; bytes not written stay blanks, so "vier" in six
                 // bytes gives "vier  ".
                 const std::span<char> line = l.appendLine(6);
                 EXPECT_EQ(std::string_view(line.data(), line.size()), "      ");
                 std::memcpy(line.data(), "vier", 4);
                 l.appendLine(0);
                 l.add("vijf");
             },
             {"een", "twee", "drie", "vier  ", "", "vijf"}},
    EditCase{"ReserveKeepsTheLines", [](StringList& l) { l.reserve(1000, 91); l.add("vier"); },
             {"een", "twee", "drie", "vier"}},
    EditCase{"ClearThenAdd", [](StringList& l) { l.clear(); l.add("x"); }, {"x"}}),
    [](const testing::TestParamInfo<EditCase>& c) { return std::string(c.param.name); });

TEST(StringList, ACopyIsItsOwnAndIteratesLikeIndexing)
{
    const StringList original = listOf({"a", "bb", "ccc"});
    // The copy is changed after copying, so an original that still shows "bb" proves the two share
    // no text.
    StringList copy = original;
    copy.set(1, "x");
    EXPECT_EQ(original.lines(), (std::vector<std::string>{"a", "bb", "ccc"}));
    EXPECT_EQ(copy.lines(), (std::vector<std::string>{"a", "x", "ccc"}));
    EXPECT_EQ(std::vector<std::string>(original.begin() + 1, original.end()), (std::vector<std::string>{"bb", "ccc"}));
    StringList moved = std::move(copy);
    EXPECT_EQ(moved.count(), 3u);
    EXPECT_EQ(moved[2], "ccc");
}

// Many megabytes of lines, grown from nothing and reserved beforehand: the text is moved as it
// grows, and no line is lost or changed on the way.
TEST(StringList, ALargeListKeepsEveryLine)
{
    const std::size_t count = 300'000;
    auto lineOf = [](std::size_t i) { return "regel " + std::to_string(i) + std::string(i % 7, '-'); };
    for (const bool reserved : {false, true}) {
        StringList list;
        if (reserved)
            list.reserve(count, 20);
        std::string text;
        for (std::size_t i = 0; i < count; ++i) {
            list.add(lineOf(i));
            text += lineOf(i) + "\r\n";
        }
        ASSERT_EQ(list.count(), count);
        EXPECT_EQ(list[0], lineOf(0));
        EXPECT_EQ(list[count / 2], lineOf(count / 2));
        EXPECT_EQ(list[count - 1], lineOf(count - 1));
        // EXPECT_TRUE on == keeps a failure from printing megabytes of text.
        EXPECT_TRUE(list.text() == text);
        const StringList copy = list;
        EXPECT_TRUE(copy.text() == text);
        TempDir dir;
        platform::saveStringList(list, dir / "large.txt");
        EXPECT_TRUE(readFile(dir / "large.txt") == text);
        StringList loaded;
        // The loaded list must equal the built one line for line, closing the round trip through
        // the file.
        loaded = platform::readStringList(dir / "large.txt");
        EXPECT_TRUE(loaded.lines() == list.lines());
    }
}
