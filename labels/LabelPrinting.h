#pragma once
// Printing the labels: one label for every address line, its text lines expanded from the
// layout, on the printer's current printer.

#include "labels/LabelSettings.h"
#include "labels/LabelSheet.h"
#include "platform/print/Printer.h"
#include "platform/text/StringList.h"

#include <filesystem>
#include <string>

namespace labels {

inline constexpr const char* kLabelJobTitle = "Tessik";

// Removes from the end of `text` every character below 33 (blanks and control characters).
void trimTrailingControls(std::string& text);

// Cuts `text` to its longest prefix that is not wider than `width` device pixels in the canvas
// font (the empty text when no character fits), as dropping its last character while it is not
// empty and too wide would: a prefix is never narrower than a shorter one, since the canvas lays
// characters out one after the other. Measures a few prefixes only, none much wider than `width`, so a line
// of any length is cut quickly and its widths cannot overflow.
void cutToWidth(platform::Canvas& canvas, std::string& text, float width);

// Prints one job titled "Tessik", portrait, in the font `settings.LetterType` (an empty name
// keeps the canvas font's name) at `settings.LetterGrootte` points: once the job has begun, the
// address file is opened and read a line at a time, and every line becomes a label as it is
// read, so that the address list is never held whole. A new page is begun only when a label
// needs one, so an empty address file gives one empty page.
//
// The settings and the layout are the caller's at the moment of the call: a change made while a
// page is handed over (the printer lets waiting events run then) does not reach this job, and a
// second print started then is refused before it opens anything. The address file stays the one
// opened: a program that replaces it meanwhile (by a new file renamed over it) does not change
// the labels of this job.
//
// Errors go to the caller: "Printing in progress" from the printer before anything of this job
// is set, the conversion error of a layout placeholder (platform::ConvertError), the file error
// of an address file that cannot be opened or read (platform::FileError), the printer's own
// errors. An error after the job has begun drops the job, so that nothing half-done is printed
// and the next print can start.
//
// Returns the scale the job was laid out at.
LabelScale printLabelSheets(platform::Printer& printer, LabelSettings settings, platform::StringList layout,
                            const std::filesystem::path& addressFile);

} // namespace labels
