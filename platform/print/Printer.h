#pragma once
// The printer object of a program: the installed printers and the current one, the settings of
// the next job (title, orientation, canvas font), and the job itself (begin, pages, end).
//
// A program has one Printer, made by its main() with the target it prints to, and hands it to
// the forms that print. Everything runs on the GUI thread.
//
// While a finished page is handed over (at newPage and endDoc) the Printer lets the message loop
// handle waiting events, so that windows repaint during a long job. A job started from such an
// event, while the first one runs, is refused with PrinterError "Printing in progress", and the
// running job goes on.

#include "platform/print/Canvas.h"
#include "platform/print/PrintOutput.h"
#include "platform/print/PrintTarget.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

class Printer {
public:
    explicit Printer(PrintTarget target = PrintTarget::installedPrinters());
    // A job that is still running is dropped.
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // The installed printers, read once when the Printer is made (Windows-1252 names).
    const std::vector<std::string>& printers() const { return printers_; }

    // The printer the system has as its default, or -1 when none is.
    int systemDefaultIndex() const { return systemDefault_; }
    // The current printer: until one is chosen, the system's default printer, or the first
    // printer when none is the default; -1 only when no printer is installed.
    int printerIndex() const { return index_; }
    // Makes printer `index` current; -1 makes the default (as above) current again. Throws
    // PrinterError "Printer index out of range" for any other index outside the list, and
    // "Printing in progress" while a job runs.
    void setPrinterIndex(int index);

    // The title of the next job (its name in the queue, the title of a PDF).
    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }

    Orientation orientation() const { return orientation_; }
    // Throws PrinterError "Printing in progress" while a job runs.
    void setOrientation(Orientation orientation);

    // Starts a job on the current printer with its first page open; the canvas keeps its font.
    // Throws PrinterError: "Printing in progress" while a job runs, "There is no default printer
    // currently selected" when no printer is installed, or the output's own error.
    void beginDoc();
    // Ends the job and hands it over. Throws PrinterError "Printer is not currently printing"
    // without a job, or the output's error when the job cannot be handed over (the job is over
    // then all the same).
    void endDoc();
    // Drops the running job: nothing of it is printed. Throws "Printer is not currently printing"
    // without a job.
    void abort();
    // Ends the page and opens the next one. Throws "Printer is not currently printing" without a
    // job.
    void newPage();

    bool printing() const { return printing_; }
    // Whether the last job was dropped by abort(); false again once the next job begins.
    bool aborted() const { return aborted_; }
    // The page being drawn, from 1; 0 before the first job.
    int pageNumber() const { return pageNumber_; }

    // The printable area of the page, in device pixels, while a job runs. Throws "Printer is not
    // currently printing" without a job.
    int pageWidth() const;
    int pageHeight() const;

    // The canvas of the job. Its font may be set at any time and is kept from job to job;
    // measuring and drawing need a running job ("Printer is not currently printing").
    Canvas& canvas() { return canvas_; }

    // The font families the current printer can print with, in its own order.
    std::vector<std::string> fonts() const;

private:
    // The canvas the programs hold: it keeps the font between jobs and passes everything else to
    // the running job's canvas.
    class JobCanvas : public Canvas {
    public:
        explicit JobCanvas(Printer& printer) : printer_(printer) {}
        int pageWidth() const override;
        int pageHeight() const override;
        Font font() const override { return font_; }
        void setFont(const Font& font) override;
        int textWidth(std::string_view text) override;
        double leastCharacterWidth(char c) override;
        void textOut(int x, int y, std::string_view text) override;
        void newPage() override { printer_.newPage(); }

    private:
        Printer& printer_;
        Font font_;
    };

    Canvas& job() const;
    void refuseWhilePrinting() const;
    int defaultPrinterIndex() const;
    void letWaitingEventsRun();

    std::unique_ptr<PrintOutput> ownOutput_;
    PrintOutput* output_ = nullptr;
    std::vector<std::string> printers_;
    int systemDefault_ = -1;
    int index_ = -1;
    std::string title_;
    Orientation orientation_ = Orientation::Portrait;
    Canvas* job_ = nullptr; // the running job's canvas; null while its end is handed over
    bool printing_ = false;
    bool aborted_ = false;
    int pageNumber_ = 0;
    JobCanvas canvas_{*this};
};

} // namespace platform
