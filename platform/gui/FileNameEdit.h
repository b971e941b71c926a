#pragma once
// A line edit that shows a file name, with the name's own bytes kept beside it.
//
// A widget shows a file name decoded from the system's encoding (platform/files/FileNameText.h),
// and a name whose bytes are not in that encoding shows with U+FFFD and does not come back from
// the widget's text. So the edit keeps the bytes it was given, and they stand for the file as long
// as the edit still shows them.

#include <string>
#include <string_view>

class QLineEdit;

namespace platform {

// Shows `name` (in the system's encoding) in `edit` and keeps its bytes with the edit.
void showFileName(QLineEdit& edit, std::string_view name);

// The file that `edit` names, in the system's encoding: the bytes showFileName kept while the
// edit still shows them; otherwise (the text was set in another way) the text encoded again.
std::string fileNameIn(const QLineEdit& edit);

} // namespace platform
