// The printer list of a form, on a recording output: the printers shown with the current one
// selected, and a pick that switches the printer and is remembered under the form's key.
#include "platform/print/PrinterChoice.h"
#include "platform/print/Printer.h"
#include "platform/print/PrinterError.h"
#include "platform/settings/RegistryKey.h"
#include "tests/support/RecordingCanvas.h"
#include "tests/support/TempDir.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <cstdlib>

using platform::Printer;
using platform::PrinterChoice;
using platform::PrintTarget;
using platform::RegistryKey;
using testing_support::RecordingCanvas;

namespace {

constexpr const char* kKey = "Software\\Welmor\\Proef";

struct PrinterChoiceTest : testing::Test {
    PrinterChoiceTest() { setenv("XDG_CONFIG_HOME", config.path().c_str(), 1); }
    ~PrinterChoiceTest() override { unsetenv("XDG_CONFIG_HOME"); }

    testing_support::TempDir config;
    RecordingCanvas recorder;
    QComboBox list;
};

} // namespace

TEST_F(PrinterChoiceTest, ShowsThePrintersWithTheCurrentOneAndAPickIsTakenAndRemembered)
{
    Printer printer(PrintTarget::output(recorder, {"Kantoor", "Caf\xe9", "Laser"}, 1));
    PrinterChoice choice(list, printer, kKey);
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.itemText(1), QStringLiteral("Caf\u00e9"));
    EXPECT_EQ(list.currentIndex(), 1);
    EXPECT_FALSE(RegistryKey(kKey).readInteger("PrinterIndex"));   // filling the list writes nothing

    list.setCurrentIndex(2);
    choice.takeSelected();
    EXPECT_EQ(printer.printerIndex(), 2);
    EXPECT_EQ(RegistryKey(kKey).readInteger("PrinterIndex"), 2);

    // While a job runs the pick is refused, and nothing is remembered.
    printer.beginDoc();
    list.setCurrentIndex(0);
    EXPECT_THROW(choice.takeSelected(), platform::PrinterError);
    EXPECT_EQ(RegistryKey(kKey).readInteger("PrinterIndex"), 2);
    printer.endDoc();
}

TEST_F(PrinterChoiceTest, WithoutPrintersTheListIsEmptyAndNothingIsSelected)
{
    Printer printer(PrintTarget::output(recorder, {}, -1));
    PrinterChoice choice(list, printer, kKey);
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.currentIndex(), -1);
}
