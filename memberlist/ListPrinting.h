#pragma once
// Printing the member list: line by line on the printer canvas, in millimetre positions on a
// printable area taken to be 196 x 290 mm (290 x 196 mm in landscape), 55 lines a page (38 in
// landscape). A line that begins with "+------" is not printed but starts a new page.

#include "platform/print/Printer.h"

#include <string>
#include <string_view>
#include <vector>

namespace memberlist {

inline constexpr const char* kListJobTitle = "Welmor verenigingsprogramma";

// The scale of one job, from the page size the printer reports once the job has begun.
struct ListScale {
    float SchaalX = 0;      // device pixels per millimetre across
    float SchaalY = 0;      // device pixels per millimetre down
    float Regelhoogte = 0;  // 4.5 mm in device pixels
    int linesPerPage = 0;
};
ListScale listScale(int pageWidth, int pageHeight, platform::Orientation orientation);

// True for the separator line between associations, where a printed list starts a new page.
bool startsNewPage(std::string_view line);

// Prints `lines` as one job on the printer's current printer. The body font ("Courier New", not
// bold) is set when line `EersteRegel` is drawn, at the size `fontSizeText` converts to (8 when it
// does not); until then the heading font "Courier New" 12 points bold is in force. Errors of the
// printer go to the caller.
void DrukLijstAf(platform::Printer& printer, const std::vector<std::string>& lines,
                 platform::Orientation orientation, std::string_view fontSizeText, int EersteRegel = 0);

// The number of copies the dialog's text asks for: 1 when it does not convert.
int copiesRequested(std::string_view copiesText);

} // namespace memberlist
