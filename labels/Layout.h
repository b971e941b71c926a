#pragma once
// The layout of a label: fixed text and placeholders "<s-e>" that copy the characters s to e
// (counted from 1, both included) of the label's address line.

#include <string>
#include <string_view>

namespace labels {

// Expands one layout line for one address line. A placeholder still open at the end of the line
// is dropped. A column that is not a whole number raises platform::ConvertError
// ("'x' is not a valid integer value"), the start column being converted first.
std::string VulRegelIn(std::string_view layoutLine, std::string_view addressLine);

} // namespace labels
