/*
 * Reads PDF output through the command-line tools pdffonts, pdfinfo and pdftotext. It returns the
 * font listing as text, the page count, and each word with its page and box. findPhrase finds a
 * run of consecutive words in that list, and pdfPoints turns device pixels into points. Any tool
 * that fails, crashes or times out throws std::runtime_error.
 */
#include "tests/support/PdfOutput.h"

#include "platform/print/PrintTarget.h"

#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace testing_support {

namespace {

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Each tool gets one minute; the message holds the command line, its standard error and Qt's
    // process error.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error((program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) + QStringLiteral(": ")
                                  + QString::fromLocal8Bit(process.readAllStandardError()) + process.errorString())
                                     .toStdString());
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString unescapeHtml(QString text)
{
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    text.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    // &amp; is replaced last, so that "&amp;lt;" becomes "&lt;" and is not decoded twice into "<".
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

std::vector<std::string> splitAtBlanks(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> parts;
    for (std::string part; in >> part;)
        parts.push_back(part);
    return parts;
}

} // namespace

std::string pdfFonts(const std::filesystem::path& pdf)
{
    return run(QStringLiteral("pdffonts"), {QString::fromStdString(pdf.string())}).toStdString();
}

int pdfPageCount(const std::filesystem::path& pdf)
{
    const QString info = run(QStringLiteral("pdfinfo"), {QString::fromStdString(pdf.string())});
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"),
                                                             QRegularExpression::MultilineOption)
                                              .match(info);
    if (!match.hasMatch())
        throw std::runtime_error("pdfinfo gave no page count for " + pdf.string());
    // The multiline option lets ^ match at any line start, so only a line beginning "Pages:"
    // counts: "Pages:   3" gives 3.
    return match.captured(1).toInt();
}

std::vector<PdfWord> pdfWords(const std::filesystem::path& pdf)
{
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QString::fromStdString(pdf.string()),
                                                           QStringLiteral("-")});
    // One pattern finds both page tags and word elements in document order. Each word gets the
    // count of page tags seen before it, so the first page is 1.
    static const QRegularExpression element(QStringLiteral(
        "<page\\b|<word xMin=\"([-\\d.]+)\" yMin=\"([-\\d.]+)\" xMax=\"([-\\d.]+)\" yMax=\"([-\\d.]+)\">([^<]*)</word>"));
    std::vector<PdfWord> words;
    int page = 0;
    for (auto it = element.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (match.captured(0).startsWith(QStringLiteral("<page"))) {
            ++page;
            continue;
        }
        words.push_back(PdfWord{page, match.captured(1).toDouble(), match.captured(2).toDouble(),
                                match.captured(3).toDouble(), match.captured(4).toDouble(),
                                unescapeHtml(match.captured(5)).toStdString()});
    }
    return words;
}

std::optional<PdfWord> findPhrase(const std::vector<PdfWord>& words, const std::string& phrase)
{
    const std::vector<std::string> parts = splitAtBlanks(phrase);
    if (parts.empty())
        return std::nullopt;
    // Each start is tried in turn: a match needs each part to equal one word, in order, all on the
    // first word's page. "Total due" matches the words "Total" and "due" and returns their joint
    // box, with the phrase as its text.
    for (std::size_t start = 0; start + parts.size() <= words.size(); ++start) {
        PdfWord box = words[start];
        bool found = true;
        for (std::size_t i = 0; i < parts.size() && found; ++i) {
            const PdfWord& word = words[start + i];
            // The box grows even on a mismatch, but it is thrown away once found is false.
            found = word.text == parts[i] && word.page == box.page;
            box.xMin = std::min(box.xMin, word.xMin);
            box.yMin = std::min(box.yMin, word.yMin);
            box.xMax = std::max(box.xMax, word.xMax);
            box.yMax = std::max(box.yMax, word.yMax);
        }
        if (found) {
            box.text = phrase;
            return box;
        }
    }
    return std::nullopt;
}

// A point is 1/72 inch: if pdfResolution were 1200, 600 pixels would give 36 points.
double pdfPoints(int devicePixels) { return devicePixels * 72.0 / platform::PrintTarget::pdfResolution; }

} // namespace testing_support
