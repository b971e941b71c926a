/*
 * Checks the two field checks that guard sending and saving. `missingFieldsList` turns empty
 * required `SenderSettings` fields plus an empty file name into a list in a fixed order, and
 * `missingFieldsMessage` puts a heading before it. `refusedEntry` walks the `ShownEntries` in the
 * form's order and returns the refusal for the first entry that holds a control character or a
 * character outside Windows-1252, or a null `QString` when every entry passes. `filled()` gives
 * settings whose four required fields are set, so a case can clear just one.
 */
#include "resultsend/FieldCheck.h"

#include <gtest/gtest.h>

using namespace resultsend;

namespace {
SenderSettings filled()
{
    SenderSettings s;
    s.smtpServer = "smtp.example.org";
    s.accountName = "tim";
    s.senderName = "Tim";
    s.senderAddress = "tim@example.org";
    return s;
}
} // namespace

TEST(FieldCheck, ListsTheEmptyRequiredFieldsInTheirOrderSeparatedByLoneCarriageReturns)
{
    // Default settings with an empty file name miss all five: server, account, name, sender
    // address, file name, in that order, each after a lone `\r`.
    EXPECT_EQ(missingFieldsList(SenderSettings{}, ""),
              "\r- SMTP-server\r- Accountnaam\r- Naam\r- Emailadres verzender\r- Bestandsnaam");

    SenderSettings s = filled();
    s.smtpServer.clear();
    // The heading ends in `\r` and the list starts with its own `\r`, so one cleared field gives
    // `": \r\r- SMTP-server"`, a blank line before the first item.
    EXPECT_EQ(missingFieldsMessage(missingFieldsList(s, "")),
              "De volgende velden zijn nog niet ingevuld: \r\r- SMTP-server\r- Bestandsnaam");
}

TEST(FieldCheck, ABlankFillsAFieldAndPortAndPasswordAreNeverRequired)
{
    SenderSettings s;
    // A single blank counts as filled, so no trimming is done before the emptiness check.
    s.smtpServer = s.accountName = s.senderName = s.senderAddress = " ";
    s.authenticationRequired = true;   // with an empty port and password
    EXPECT_EQ(missingFieldsList(s, " "), "");
    EXPECT_EQ(missingFieldsList(filled(), "/tmp/D1234567.zip"), "");
}

TEST(FieldCheck, TheFirstEntryWithAControlCharacterIsNamedInTheFormsOrder)
{
    struct Case {
        const char* name;
        // A pointer to member lets one case table set any of the six entries on the same baseline.
        QString ShownEntries::*entry;
        QString text;
        const char* field;   // empty: the entry passes
    };
    const Case cases[] = {
        {"LF in the server", &ShownEntries::smtpServer, QStringLiteral("smtp.example.org\n"), "SMTP-server"},
        {"CR in the account", &ShownEntries::accountName, QStringLiteral("t\rim"), "Accountnaam"},
        {"tab in the port", &ShownEntries::serverPort, QStringLiteral("\t25"), "Serverpoort"},
        {"NUL in the password", &ShownEntries::password, QString::fromUtf16(u"ge\0heim", 7), "Wachtwoord"},
        {"DEL in the name", &ShownEntries::senderName, QStringLiteral("Tim\x7F"), "Naam"},
        {"the C1 control U+0081 in the address", &ShownEntries::senderAddress, QStringLiteral("tim\u0081@example.org"),
         "Emailadres verzender"},
        {"blanks, accents and the euro sign pass", &ShownEntries::senderName, QStringLiteral(" Tim J\u00e9ns\u00e9n \u20ac"), ""},
        {"a non-breaking space passes", &ShownEntries::senderAddress, QStringLiteral("tim\u00a0@example.org"), ""},
    };
    const auto refusal = [](const char* field) {
        return QStringLiteral("Het veld \"%1\" bevat een regeleinde of een ander stuurteken. Verwijder dat teken en "
                              "probeer het opnieuw.").arg(QString::fromLatin1(field));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The baseline passes, and port and password stay empty, so only the entry the case sets
        // can be refused.
        ShownEntries entries{QStringLiteral("smtp.example.org"), QStringLiteral("tim"), {}, {}, QStringLiteral("Tim"),
                             QStringLiteral("tim@example.org")};
        entries.*c.entry = c.text;
        // An empty `field` means no refusal, and the expected result is a null `QString`, not one
        // holding text.
        EXPECT_EQ(refusedEntry(entries), *c.field == '\0' ? QString() : refusal(c.field));
    }

    // Two entries at fault: the one the form shows first is named.
    ShownEntries both{QStringLiteral("smtp.example.org"), QStringLiteral("tim\n"), {}, {}, QStringLiteral("Tim"),
                      QStringLiteral("tim@example.org\r\n")};
    // Account and address both hold line ends, but the account comes first in the form, so only it
    // is named.
    EXPECT_EQ(refusedEntry(both), refusal("Accountnaam"));
}

TEST(FieldCheck, TheFirstEntryAsTypedThatCannotBeSavedOrSentIsRefusedInTheFormsOrder)
{
    ShownEntries entries{QStringLiteral("smtp.example.org"), QStringLiteral("tim"), QStringLiteral("587"),
                         QStringLiteral("g\u00e9heim"), QStringLiteral("Tim J\u00e9nsen"), QStringLiteral("tim@example.org")};
    // Accented letters in the password and the name lie inside Windows-1252 and pass.
    EXPECT_EQ(refusedEntry(entries), QString());

    const QString password = QStringLiteral("Het veld \"Wachtwoord\" bevat het teken \"\u0142\", dat niet in de tekenset "
                                            "Windows-1252 staat. Vervang dat teken en probeer het opnieuw.");
    entries.password = QStringLiteral("p\u0142yta");
    EXPECT_EQ(refusedEntry(entries), password);
    entries.senderAddress = QStringLiteral("tim\n@example.org");   // after the password in the form
    EXPECT_EQ(refusedEntry(entries), password);
    entries.accountName = QStringLiteral("tim\r");                 // before it
    // Both rules are applied entry by entry in form order, not one rule over all entries first:
    // the account's CR, earlier in the form, wins over the password's `ł`.
    EXPECT_EQ(refusedEntry(entries), QStringLiteral("Het veld \"Accountnaam\" bevat een regeleinde of een ander "
                                                    "stuurteken. Verwijder dat teken en probeer het opnieuw."));
}
