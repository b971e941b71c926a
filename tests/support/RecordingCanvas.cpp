/*
 * Records each Canvas and PrintOutput call as a CanvasCall value in calls_, in call order, and
 * answers a layout's queries from fixed state: the page size turned by the job's orientation, the
 * current font, and text widths from a replaceable measuring function. The static CanvasCall
 * factories build the same values a test writes as expectations, so recorded and expected calls
 * compare with operator==. describe() turns either into one readable line for logs and GoogleTest
 * messages.
 */
#include "tests/support/RecordingCanvas.h"

#include <algorithm>
#include <ostream>

namespace testing_support {

using platform::Orientation;

namespace {
// Leaves every field but the kind at its default, so two calls of one kind compare equal when the
// fields that kind uses match; any two newPage() calls are equal.
CanvasCall callOf(CanvasCall::Kind kind)
{
    CanvasCall call;
    call.kind = kind;
    return call;
}
} // namespace

CanvasCall CanvasCall::beginJob(platform::JobSettings job)
{
    CanvasCall call = callOf(CanvasCall::Kind::BeginJob);
    call.job = std::move(job);
    return call;
}

CanvasCall CanvasCall::endJob() { return callOf(CanvasCall::Kind::EndJob); }
CanvasCall CanvasCall::abortJob() { return callOf(CanvasCall::Kind::AbortJob); }

CanvasCall CanvasCall::setFont(platform::Font font)
{
    CanvasCall call = callOf(CanvasCall::Kind::SetFont);
    call.font = std::move(font);
    return call;
}

// The answered width goes into x, so a recorded measurement compares with the width the layout was
// given.
CanvasCall CanvasCall::textWidth(std::string text, int width)
{
    CanvasCall call = callOf(CanvasCall::Kind::TextWidth);
    call.text = std::move(text);
    call.x = width;
    return call;
}

CanvasCall CanvasCall::textOut(int x, int y, std::string text)
{
    CanvasCall call = callOf(CanvasCall::Kind::TextOut);
    call.x = x;
    call.y = y;
    call.text = std::move(text);
    return call;
}

CanvasCall CanvasCall::newPage() { return callOf(CanvasCall::Kind::NewPage); }

// Text is quoted without escaping; a kind outside the switch falls through to "?".
std::string describe(const CanvasCall& call)
{
    auto quoted = [](const std::string& text) { return "\"" + text + "\""; };
    switch (call.kind) {
    case CanvasCall::Kind::BeginJob:
        return "beginJob(" + quoted(call.job.printer) + ", " + quoted(call.job.title) + ", "
               + (call.job.orientation == Orientation::Landscape ? "landscape" : "portrait") + ")";
    case CanvasCall::Kind::EndJob: return "endJob()";
    case CanvasCall::Kind::AbortJob: return "abortJob()";
    case CanvasCall::Kind::SetFont:
        return "setFont(" + quoted(call.font.name) + ", " + std::to_string(call.font.size)
               + (call.font.bold ? ", bold)" : ")");
    case CanvasCall::Kind::TextWidth: return "textWidth(" + quoted(call.text) + ") = " + std::to_string(call.x);
    case CanvasCall::Kind::TextOut:
        return "textOut(" + std::to_string(call.x) + ", " + std::to_string(call.y) + ", " + quoted(call.text) + ")";
    case CanvasCall::Kind::NewPage: return "newPage()";
    }
    return "?";
}

// GoogleTest finds this through argument-dependent lookup in the type's namespace.
void PrintTo(const CanvasCall& call, std::ostream* out) { *out << describe(call); }

RecordingCanvas::RecordingCanvas(int width, int height)
    : width_(width)
    , height_(height)
{
    // At 10 pixels per character, "Jansen" measures 60 until a test sets another rule.
    setCharacterWidth(10);
}

void RecordingCanvas::setCharacterWidth(int pixels)
{
    // Counts bytes, not characters: UTF-8 "ä" is two bytes, so at 10 pixels it measures 20. The
    // font is ignored.
    measure_ = [pixels](const platform::Font&, std::string_view text) {
        return static_cast<int>(text.size()) * pixels;
    };
}

void RecordingCanvas::setTextWidth(std::function<int(const platform::Font&, std::string_view)> measure)
{
    measure_ = std::move(measure);
}

std::vector<CanvasCall> RecordingCanvas::calls(CanvasCall::Kind kind) const
{
    std::vector<CanvasCall> result;
    for (const CanvasCall& call : calls_)
        if (call.kind == kind)
            result.push_back(call);
    return result;
}

std::vector<std::string> RecordingCanvas::log() const
{
    std::vector<std::string> lines;
    for (const CanvasCall& call : calls_)
        lines.push_back(describe(call));
    return lines;
}

int RecordingCanvas::count(CanvasCall::Kind kind) const
{
    int n = 0;
    for (const CanvasCall& call : calls_)
        n += call.kind == kind ? 1 : 0;
    return n;
}

// Width and height swap for landscape: with the default 4958 by 7017, a landscape job reports 7017
// across and 4958 down.
int RecordingCanvas::pageWidth() const { return orientation_ == Orientation::Landscape ? height_ : width_; }
int RecordingCanvas::pageHeight() const { return orientation_ == Orientation::Landscape ? width_ : height_; }

void RecordingCanvas::setFont(const platform::Font& font)
{
    font_ = font;
    calls_.push_back(CanvasCall::setFont(font));
}

int RecordingCanvas::textWidth(std::string_view text)
{
    // Measured with the font last set, and recorded with the returned width, so a test sees which
    // widths the layout relied on.
    const int width = measure_(font_, text);
    calls_.push_back(CanvasCall::textWidth(std::string(text), width));
    return width;
}

double RecordingCanvas::leastCharacterWidth(char c)
{
    // A negative width from a test's rule is raised to 0.
    return std::max(0, measure_(font_, std::string_view(&c, 1)));
}

void RecordingCanvas::textOut(int x, int y, std::string_view text)
{
    calls_.push_back(CanvasCall::textOut(x, y, std::string(text)));
}

void RecordingCanvas::newPage() { calls_.push_back(CanvasCall::newPage()); }

platform::Canvas& RecordingCanvas::beginJob(const platform::JobSettings& settings)
{
    // Set before the canvas is returned, so pageWidth and pageHeight already answer turned for
    // this job; endJob and abortJob leave it as it is.
    orientation_ = settings.orientation;
    inJob_ = true;
    calls_.push_back(CanvasCall::beginJob(settings));
    return *this;
}

void RecordingCanvas::endJob()
{
    inJob_ = false;
    calls_.push_back(CanvasCall::endJob());
}

void RecordingCanvas::abortJob() noexcept
{
    inJob_ = false;
    calls_.push_back(CanvasCall::abortJob());
}

} // namespace testing_support
