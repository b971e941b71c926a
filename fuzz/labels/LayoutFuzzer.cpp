// The layout expansion on any layout line and address line: the input up to the first line feed
// is the layout line, the rest the address line. A column that is not a number may raise the
// conversion error, nothing else; every piece comes from the address line, so the result is never
// longer than the fixed text plus one address line per placeholder.
//
// Then the cut of the result to a usable width taken from the input's first byte, on a canvas
// whose characters are 0 to 6 pixels wide: it keeps what dropping the last character while the
// text is too wide keeps (on short results, where that loop is quick).
#include "labels/LabelPrinting.h"
#include "labels/Layout.h"
#include "platform/text/IntegerConversion.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

class SummingCanvas : public platform::Canvas {
public:
    static int characterWidth(char c) { return static_cast<unsigned char>(c) % 7; }

    int pageWidth() const override { return 4958; }
    int pageHeight() const override { return 7017; }
    platform::Font font() const override { return {}; }
    void setFont(const platform::Font&) override {}
    int textWidth(std::string_view text) override
    {
        int width = 0;
        for (const char c : text)
            width += characterWidth(c);
        return width;
    }
    double leastCharacterWidth(char c) override { return characterWidth(c); }
    void textOut(int, int, std::string_view) override {}
    void newPage() override {}
};

void checkCut(const std::string& text, float width)
{
    SummingCanvas canvas;
    std::string cut = text;
    labels::cutToWidth(canvas, cut, width);
    std::string dropped = text;
    while (!dropped.empty() && canvas.textWidth(dropped) > width)
        dropped.pop_back();
    if (cut != dropped)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = std::min(input.find('\n'), input.size());
    const std::string_view layout = input.substr(0, split);
    const std::string_view address = split < input.size() ? input.substr(split + 1) : std::string_view();
    try {
        const std::string result = labels::VulRegelIn(layout, address);
        const auto placeholders = static_cast<std::size_t>(std::count(layout.begin(), layout.end(), '>'));
        if (result.size() > layout.size() + placeholders * address.size())
            std::abort();
        if (result.size() <= 512) {
            // A usable width of -8 to 247 pixels, or a quarter of that when the byte is odd.
            const float width = size > 0 ? (static_cast<float>(data[0]) - 8.0f) / (data[0] % 2 == 0 ? 1.0f : 4.0f) : 0.0f;
            checkCut(result, width);
        }
    } catch (const platform::ConvertError&) {
    }
    return 0;
}
