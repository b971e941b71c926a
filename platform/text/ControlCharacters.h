#pragma once
// Characters that an entry the user typed cannot hold. A line end, a tab or another control in a
// text that goes into one line of a file or of a protocol breaks that line; a character that
// Windows-1252, the code page of those files and lines, lacks would reach them as "?" (a password
// "p?yta" that the server refuses). So the programs refuse both, naming the entry, before anything
// is written or sent.

#include <QString>

#include <stdexcept>

namespace platform {

// Why the entry `field` (its label as the form shows it) cannot hold `text` as a widget holds it:
// at the first character that is a control (a C0 or C1 control or DEL; the five bytes that
// Windows-1252 leaves unassigned read as C1 controls), a message that says the entry holds a line
// end or another control character; at the first that Windows-1252 lacks, a message that names
// it (by itself in quotes, or by its code, "U+200B", when it does not show as a mark of its own: a
// blank other than the plain one, a format character, a combining accent). Empty when every
// character fits.
QString entryRefusal(const QString& field, const QString& text);

// An entry refused with entryRefusal's message. The message may name a character that
// Windows-1252 lacks, so the application's error box shows message(); what() holds it in
// Windows-1252, with "?" in that place.
class EntryRefused : public std::invalid_argument {
public:
    explicit EntryRefused(const QString& message);
    const QString& message() const noexcept { return message_; }

private:
    QString message_;
};

} // namespace platform
