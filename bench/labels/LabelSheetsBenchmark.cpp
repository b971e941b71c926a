// Prints one label for every line of an address file into a PDF file, as the label printer does
// on "Start afdrukken" with its start values (3 across, 4 down, labels of 69.7 x 67.5 mm), and
// says how long the print took.
//
//   bench_labels <address file> <layout file> <pdf file> [font]
#include "labels/LabelPrinting.h"
#include "platform/files/TextFiles.h"
#include "platform/print/SystemFonts.h"

#include <QGuiApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <address file> <layout file> <pdf file> [font]\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    platform::substituteMissingFixedPitchFamilies();   // as Tessik does at its start
    try {
        labels::LabelSettings settings;
        labels::ZetStandaardWaarden(settings);
        settings.LetterType = argc > 4 ? argv[4] : "Courier New";
        platform::StringList layout;
        layout = platform::readStringList(argv[2]);
        platform::Printer printer(platform::PrintTarget::pdfFile(argv[3]));

        const auto start = std::chrono::steady_clock::now();
        labels::printLabelSheets(printer, settings, layout, argv[1]);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        std::printf("labels printed in %.3f s\n", took.count());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
