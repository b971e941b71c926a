#pragma once
// The screen cursor: one value for the whole application, as a program sets it around long work.

namespace platform {

enum class Cursor { Default, Hourglass };

void setScreenCursor(Cursor cursor);
Cursor screenCursor();

// Sets the hourglass for its lifetime and the default cursor when it ends, also by an exception.
class HourglassCursor {
public:
    HourglassCursor() { setScreenCursor(Cursor::Hourglass); }
    ~HourglassCursor() { setScreenCursor(Cursor::Default); }
    HourglassCursor(const HourglassCursor&) = delete;
    HourglassCursor& operator=(const HourglassCursor&) = delete;
};

} // namespace platform
