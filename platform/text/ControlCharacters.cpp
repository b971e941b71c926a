/*
 * Builds the message that refuses a typed entry. entryRefusal walks the text a code point at a
 * time and stops at the first control or the first character Windows-1252 lacks, returning one of
 * two messages; the second either quotes the character or gives its code. EntryRefused keeps that
 * message, plus a Windows-1252 copy of it for what().
 */
#include "platform/text/ControlCharacters.h"

#include "platform/text/Cp1252.h"

#include <QChar>
#include <QList>

#include <cstdio>

namespace platform {

namespace {

bool isControl(char32_t codePoint) { return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F); }

// A letter, digit, punctuation mark or symbol shows by itself between quotes; a blank other than
// the plain one, a format character (a zero-width space from a web page) or a combining accent
// would show as nothing or cling to the quote.
bool showsByItself(char32_t codePoint)
{
    switch (QChar::category(codePoint)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
    case QChar::Symbol_Math:
    case QChar::Symbol_Currency:
    case QChar::Symbol_Modifier:
    case QChar::Symbol_Other:
        return true;
    default:
        return false;
    }
}

QString controlCharacterMessage(const QString& field)
{
    return QStringLiteral("Het veld \"%1\" bevat een regeleinde of een ander stuurteken. Verwijder dat teken en "
                          "probeer het opnieuw.")
        .arg(field);
}

QString missingCharacterMessage(const QString& field, char32_t codePoint)
{
    // The plain space never gets here, because Windows-1252 holds it, so every blank reaching this
    // test is one that the category switch sends to the code form.
    if (showsByItself(codePoint))
        return QStringLiteral("Het veld \"%1\" bevat het teken \"%2\", dat niet in de tekenset Windows-1252 staat. "
                              "Vervang dat teken en probeer het opnieuw.")
            .arg(field, QString::fromUcs4(&codePoint, 1));
    char code[16];
    // At least four hex digits: 0x200B gives "U+200B" and 0x1F600 gives "U+1F600", both well
    // within the 16 bytes.
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(codePoint));
    return QStringLiteral("Het veld \"%1\" bevat het teken met code %2, dat niet in de tekenset Windows-1252 "
                          "staat. Verwijder dat teken en probeer het opnieuw.")
        .arg(field, QString::fromLatin1(code));
}

} // namespace

QString entryRefusal(const QString& field, const QString& text)
{
    // toUcs4 joins a surrogate pair into one code point, so a character outside the Basic
    // Multilingual Plane is named whole.
    for (const char32_t codePoint : text.toUcs4()) {
        // This test comes before the code-page test because a line end or a tab is below 0x80 and
        // so has a Windows-1252 byte; it would otherwise pass.
        if (isControl(codePoint))
            return controlCharacterMessage(field);
        if (unicodeToCp1252(codePoint) < 0)
            return missingCharacterMessage(field, codePoint);
    }
    return {};
}

EntryRefused::EntryRefused(const QString& message)
    : std::invalid_argument(toCp1252(message))
    , message_(message)
{
}

} // namespace platform
