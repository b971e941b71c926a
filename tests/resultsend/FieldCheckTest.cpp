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
