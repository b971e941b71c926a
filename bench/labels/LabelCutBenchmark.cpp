// Cuts one label line of 100,000 characters to the usable width of a label with the start values,
// on a PDF job at 600 pixels an inch, as the label printer does for every layout line, and says
// how long the cut took in each font: the first cut (which also measures the font's characters
// once for the job) and the best of five.
//
//   bench_label_cut [characters]
#include "labels/LabelPrinting.h"
#include "platform/print/SystemFonts.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    platform::substituteMissingFixedPitchFamilies();   // as Tessik does at its start
    const std::size_t length = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100000;
    try {
        QTemporaryDir dir;
        platform::Printer printer(platform::PrintTarget::pdfFile(dir.filePath("cut.pdf").toStdString()));
        printer.beginDoc();
        labels::LabelSettings settings;
        labels::ZetStandaardWaarden(settings);
        const labels::LabelMeasures measures =
            labels::labelMeasures(settings, labels::labelScale(printer.pageWidth(), printer.pageHeight()));
        std::string line;
        for (std::size_t i = 0; i < length; ++i)
            line += static_cast<char>('a' + i % 26);
        for (const char* family : {"Lucida Console", "Courier New", "Arial"}) {
            printer.canvas().setFont({family, settings.LetterGrootte, false});
            double first = 0;
            double best = 1e9;
            std::size_t kept = 0;
            for (int run = 0; run < 5; ++run) {
                std::string text = line;
                const auto start = std::chrono::steady_clock::now();
                labels::cutToWidth(printer.canvas(), text, measures.usableTextWidth);
                const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
                first = run == 0 ? took.count() : first;
                best = std::min(best, took.count());
                kept = text.size();
            }
            std::printf("%-15s %zu characters cut to %zu: first %.3f ms, best %.3f ms\n", family, length, kept, first,
                        best);
        }
        printer.abort();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
