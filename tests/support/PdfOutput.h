#pragma once
// Reads a printed PDF back with poppler's tools: its page count (pdfinfo) and every word with
// its box in PDF points, origin at the top left of the page (pdftotext -bbox); its fonts (pdffonts).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

struct PdfWord {
    int page = 0; // from 1
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    std::string text; // UTF-8
};

// Throws std::runtime_error with the tool's message when the file cannot be read.
int pdfPageCount(const std::filesystem::path& pdf);
// The table pdffonts prints: one line per font the file embeds, by its PostScript name.
std::string pdfFonts(const std::filesystem::path& pdf);
std::vector<PdfWord> pdfWords(const std::filesystem::path& pdf);

// The words of `phrase` (split at blanks) found one after the other on one page, as one box;
// nothing when the phrase is not there.
std::optional<PdfWord> findPhrase(const std::vector<PdfWord>& words, const std::string& phrase);

// A length in device pixels of platform::PrintTarget::pdfFile output, in PDF points.
double pdfPoints(int devicePixels);

} // namespace testing_support
