// The layout expansion on any layout line and address line: the input up to the first line feed
// is the layout line, the rest the address line. A column that is not a number may raise the
// conversion error, nothing else; every piece comes from the address line, so the result is never
// longer than the fixed text plus one address line per placeholder.
#include "labels/Layout.h"
#include "platform/text/IntegerConversion.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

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
    } catch (const platform::ConvertError&) {
    }
    return 0;
}
