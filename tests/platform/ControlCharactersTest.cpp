/*
 * Tests entryRefusal, which returns an empty string for an acceptable entry. Otherwise it returns
 * a Dutch message naming the field. A control character gets one fixed message. A character
 * missing from Windows-1252 is quoted, or given by its U+ code when it cannot be shown. The first
 * fault in the text decides which message appears.
 */
#include "platform/text/ControlCharacters.h"
#include "platform/text/Cp1252.h"

#include <gtest/gtest.h>

// Covers every byte: those below 0x20, 0x7F and the five bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D are
// refused, and every other byte passes. For example, 0x0A is refused and 0x80 passes.
TEST(ControlCharacters, EveryC0ControlDelAndTheUnassignedBytesCountAndNothingElse)
{
    const QString refusal = QStringLiteral("Het veld \"Naam\" bevat een regeleinde of een ander stuurteken. Verwijder "
                                           "dat teken en probeer het opnieuw.");
    for (int byte = 0; byte < 256; ++byte) {
        const bool control = byte < 0x20 || byte == 0x7F || byte == 0x81 || byte == 0x8D || byte == 0x8F ||
                             byte == 0x90 || byte == 0x9D;
        // Each byte is decoded through fromCp1252 and set between two letters, so the check sees
        // the code page's character in mid-text.
        const QString text = platform::fromCp1252("a" + std::string(1, static_cast<char>(byte)) + "b");
        EXPECT_EQ(platform::entryRefusal(QStringLiteral("Naam"), text), control ? refusal : QString()) << "byte " << byte;
    }
    EXPECT_EQ(platform::entryRefusal(QStringLiteral("Naam"), QString()), QString());
}

TEST(ControlCharacters, AnEntryIsRefusedAtItsFirstControlOrCharacterThatWindows1252Lacks)
{
    const QString control = QStringLiteral("Het veld \"Naam\" bevat een regeleinde of een ander stuurteken. Verwijder dat "
                                           "teken en probeer het opnieuw.");
    // The named message quotes the character itself, while byCode gives its U+ code, as used below
    // for the zero-width space, the combining accent and the em space.
    const auto named = [](const QString& character) {
        return QStringLiteral("Het veld \"Naam\" bevat het teken \"%1\", dat niet in de tekenset Windows-1252 staat. "
                              "Vervang dat teken en probeer het opnieuw.").arg(character);
    };
    const auto byCode = [](const char* code) {
        return QStringLiteral("Het veld \"Naam\" bevat het teken met code %1, dat niet in de tekenset Windows-1252 "
                              "staat. Verwijder dat teken en probeer het opnieuw.").arg(QString::fromLatin1(code));
    };
    struct Case {
        const char* name;
        QString text;
        QString refusal;   // empty: the entry passes
    };
    const Case cases[] = {
        {"every character of the code page", QStringLiteral("Tim J\u00e9ns\u00e9n \u20ac \u0178\u00a0\u00ff"), {}},
        {"empty", QString(), {}},
        {"a letter the code page lacks", QStringLiteral("p\u0142yta"), named(QStringLiteral("\u0142"))},
        {"outside the basic plane, named once", QStringLiteral("Tim \U0001F600"), named(QStringLiteral("\U0001F600"))},
        {"a zero-width space, by its code", QStringLiteral("tim\u200b"), byCode("U+200B")},
        {"a combining accent, by its code", QStringLiteral("Jense\u0301n"), byCode("U+0301")},
        {"an em space, by its code", QStringLiteral("Tim\u2003Jansen"), byCode("U+2003")},
        {"a line end", QStringLiteral("Tim\n"), control},
        {"an unassigned byte's C1 control", QStringLiteral("Tim\u0081"), control},
        {"a C1 control the code page lacks", QStringLiteral("Tim\u0085Jansen"), control},
        {"the first fault decides: control", QStringLiteral("\tp\u0142"), control},
        {"the first fault decides: letter", QStringLiteral("p\u0142\t"), named(QStringLiteral("\u0142"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::entryRefusal(QStringLiteral("Naam"), c.text).toStdString(), c.refusal.toStdString());
    }

    // The exception keeps the message whole; its what() is Windows-1252.
    const platform::EntryRefused refused(platform::entryRefusal(QStringLiteral("Wachtwoord"), QStringLiteral("p\u0142yta")));
    // The message keeps ł, while what(), in Windows-1252, has "?" in its place.
    EXPECT_TRUE(refused.message().contains(QStringLiteral("\"\u0142\"")));
    EXPECT_NE(std::string(refused.what()).find("\"?\""), std::string::npos);
}
