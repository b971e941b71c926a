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
    EXPECT_EQ(missingFieldsList(SenderSettings{}, ""),
              "\r- SMTP-server\r- Accountnaam\r- Naam\r- Emailadres verzender\r- Bestandsnaam");

    SenderSettings s = filled();
    s.smtpServer.clear();
    EXPECT_EQ(missingFieldsMessage(missingFieldsList(s, "")),
              "De volgende velden zijn nog niet ingevuld: \r\r- SMTP-server\r- Bestandsnaam");
}

TEST(FieldCheck, ABlankFillsAFieldAndPortAndPasswordAreNeverRequired)
{
    SenderSettings s;
    s.smtpServer = s.accountName = s.senderName = s.senderAddress = " ";
    s.authenticationRequired = true;   // with an empty port and password
    EXPECT_EQ(missingFieldsList(s, " "), "");
    EXPECT_EQ(missingFieldsList(filled(), "/tmp/D1234567.zip"), "");
}

TEST(FieldCheck, TheFirstEntryWithAControlCharacterIsNamedInTheFormsOrder)
{
    struct Case {
        const char* name;
        std::string SenderSettings::*entry;
        std::string text;
        std::string_view field;   // empty: the entry passes
    };
    const Case cases[] = {
        {"LF in the server", &SenderSettings::smtpServer, "smtp.example.org\n", "SMTP-server"},
        {"CR in the account", &SenderSettings::accountName, "t\rim", "Accountnaam"},
        {"tab in the port", &SenderSettings::serverPort, "\t25", "Serverpoort"},
        {"NUL in the password", &SenderSettings::password, std::string("ge\0heim", 7), "Wachtwoord"},
        {"DEL in the name", &SenderSettings::senderName, "Tim\x7F", "Naam"},
        {"unassigned byte 0x81 in the address", &SenderSettings::senderAddress, "tim\x81@example.org",
         "Emailadres verzender"},
        {"blanks, accents and the euro sign pass", &SenderSettings::senderName, " Tim J\xE9ns\xE9n \x80", ""},
        {"a non-breaking space passes", &SenderSettings::senderAddress, "tim\xA0@example.org", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SenderSettings s = filled();
        s.*c.entry = c.text;
        EXPECT_EQ(fieldWithControlCharacter(s), c.field);
    }

    // Two entries at fault: the one the form shows first is named.
    SenderSettings both = filled();
    both.senderAddress = "tim@example.org\r\n";
    both.accountName = "tim\n";
    EXPECT_EQ(fieldWithControlCharacter(both), "Accountnaam");
}

TEST(FieldCheck, TheFirstEntryAsTypedThatCannotBeSavedOrSentIsRefusedInTheFormsOrder)
{
    ShownEntries entries{QStringLiteral("smtp.example.org"), QStringLiteral("tim"), QStringLiteral("587"),
                         QStringLiteral("g\u00e9heim"), QStringLiteral("Tim J\u00e9nsen"), QStringLiteral("tim@example.org")};
    EXPECT_EQ(refusedEntry(entries), QString());

    const QString password = QStringLiteral("Het veld \"Wachtwoord\" bevat het teken \"\u0142\", dat niet in de tekenset "
                                            "Windows-1252 staat. Vervang dat teken en probeer het opnieuw.");
    entries.password = QStringLiteral("p\u0142yta");
    EXPECT_EQ(refusedEntry(entries), password);
    entries.senderAddress = QStringLiteral("tim\n@example.org");   // after the password in the form
    EXPECT_EQ(refusedEntry(entries), password);
    entries.accountName = QStringLiteral("tim\r");                 // before it
    EXPECT_EQ(refusedEntry(entries), QStringLiteral("Het veld \"Accountnaam\" bevat een regeleinde of een ander "
                                                    "stuurteken. Verwijder dat teken en probeer het opnieuw."));
}
