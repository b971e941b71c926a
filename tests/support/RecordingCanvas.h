#pragma once
// A print output and canvas that records every call, in order and with its exact values, so that
// a test checks a layout position by position. Use it directly as a Canvas, or give it to a
// Printer (platform::PrintTarget::output(recorder, ...)) to record whole jobs as a program prints
// them, with their begin, end and abort.

#include "platform/print/Canvas.h"
#include "platform/print/PrintOutput.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace testing_support {

struct CanvasCall {
    enum class Kind { BeginJob, EndJob, AbortJob, SetFont, TextWidth, TextOut, NewPage };

    Kind kind = Kind::NewPage;
    platform::JobSettings job; // BeginJob
    platform::Font font;       // SetFont
    std::string text;          // TextOut, TextWidth
    int x = 0;                 // TextOut; TextWidth: the width answered
    int y = 0;                 // TextOut

    static CanvasCall beginJob(platform::JobSettings job);
    static CanvasCall endJob();
    static CanvasCall abortJob();
    static CanvasCall setFont(platform::Font font);
    static CanvasCall textWidth(std::string text, int width);
    static CanvasCall textOut(int x, int y, std::string text);
    static CanvasCall newPage();

    bool operator==(const CanvasCall&) const = default;
};

// One line such as `textOut(236, 362, "Jansen")` or `setFont("Courier New", 12, bold)`.
std::string describe(const CanvasCall& call);
// Lets GoogleTest print calls in its messages.
void PrintTo(const CanvasCall& call, std::ostream* out);

class RecordingCanvas : public platform::Canvas, public platform::PrintOutput {
public:
    // The page size reported for portrait jobs (and when used without jobs); a landscape job
    // reports it turned, `height` across and `width` down. The default is A4 at 600 dpi.
    explicit RecordingCanvas(int width = 4958, int height = 7017);

    // Every character is `pixels` wide unless setTextWidth replaces the rule (default 10).
    void setCharacterWidth(int pixels);
    void setTextWidth(std::function<int(const platform::Font&, std::string_view)> measure);
    // What fonts() answers (default: "Arial", "Courier New", "Lucida Console", "Times New Roman").
    void setFonts(std::vector<std::string> fonts) { fonts_ = std::move(fonts); }

    const std::vector<CanvasCall>& calls() const { return calls_; }
    // The calls of one kind, in order.
    std::vector<CanvasCall> calls(CanvasCall::Kind kind) const;
    // Every call, one describe() line each.
    std::vector<std::string> log() const;
    int count(CanvasCall::Kind kind) const;
    void clear() { calls_.clear(); }
    // Whether a job has begun and not yet ended or been dropped.
    bool inJob() const { return inJob_; }

    // Canvas
    int pageWidth() const override;
    int pageHeight() const override;
    platform::Font font() const override { return font_; }
    void setFont(const platform::Font& font) override;
    int textWidth(std::string_view text) override;
    // The measured width of the lone character, not recorded: a lower bound for every rule whose
    // width of a text is the sum of its characters'.
    double leastCharacterWidth(char c) override;
    void textOut(int x, int y, std::string_view text) override;
    void newPage() override;

    // PrintOutput
    platform::Canvas& beginJob(const platform::JobSettings& settings) override;
    void endJob() override;
    void abortJob() noexcept override;
    std::vector<std::string> fonts() const override { return fonts_; }

private:
    int width_;
    int height_;
    platform::Orientation orientation_ = platform::Orientation::Portrait;
    platform::Font font_;
    std::function<int(const platform::Font&, std::string_view)> measure_;
    std::vector<std::string> fonts_{"Arial", "Courier New", "Lucida Console", "Times New Roman"};
    std::vector<CanvasCall> calls_;
    bool inJob_ = false;
};

} // namespace testing_support
