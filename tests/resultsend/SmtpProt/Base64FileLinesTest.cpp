// The base64 lines of a file read a block at a time: around the block's edges the lines are the
// file's base64 cut every 60 characters, and the last line says so.
#include "resultsend/SmtpProt/Base64.h"
#include "resultsend/SmtpProt/Base64FileLines.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <random>

using smtp::Base64FileLines;

TEST(Base64FileLines, AreTheFilesBase64In60CharacterLinesAcrossBlocks)
{
    constexpr std::size_t block = Base64FileLines::kBytesPerLine * Base64FileLines::kLinesPerBlock;
    testing_support::TempDir dir;
    std::mt19937 random(7);
    for (const std::size_t size : {std::size_t(0), std::size_t(1), std::size_t(45), std::size_t(46), block - 1, block,
                                   block + 1, 2 * block, 2 * block + 44}) {
        SCOPED_TRACE(size);
        std::string bytes(size, '\0');
        for (char& c : bytes)
            c = static_cast<char>(random());
        const auto path = dir / ("f" + std::to_string(size));
        testing_support::writeFile(path, bytes);

        smtp::TAttachFile file;
        file.open(path.string());
        Base64FileLines lines;
        std::string all;
        std::string line;
        bool more = true;
        std::size_t count = 0;
        while (more) {
            lines.next(file, line, more);
            ++count;
            if (more) {
                EXPECT_EQ(line.size(), 60u);
            }
            all += line;
            ASSERT_LE(count, size / 45 + 1);
        }
        EXPECT_EQ(count, size == 0 ? 1 : (size + 44) / 45);
        EXPECT_EQ(all, smtp::EncodeBase64Text(bytes));
        // Asked again after its last line, the file gives one more empty line.
        lines.next(file, line, more);
        EXPECT_EQ(line, "");
        EXPECT_FALSE(more);
    }
}
