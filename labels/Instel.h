#pragma once
// The settings dialog "Instellingen voor etiketten": every measure, the font and the files of the
// label configuration, the choice of another configuration file, and OK, which writes the file.
// The main window's configuration reader fills the controls; the dialog never reads them back
// itself.

#include "labels/ConfigurationFile.h"
#include "platform/text/StringList.h"

#include <QDialog>

#include <memory>
#include <string>
#include <utility>

class QLineEdit;

namespace Ui {
class TfmInstellingen;
}
namespace platform {
class Printer;
}

namespace labels {

class TfmHoofd;

class TfmInstellingen : public QDialog {
    Q_OBJECT
public:
    // Fills the font list with the fonts of the printer that is current now; it is never
    // refreshed.
    TfmInstellingen(platform::Printer& printer, TfmHoofd& fmHoofd, QWidget* parent = nullptr);
    ~TfmInstellingen() override;

    // The lines OK writes.
    platform::StringList SchrijfRegels;

    // Selects the font `name` in the font list, compared case-blind. A name the list does not
    // hold is added to it and selected, so that it is shown and written back as the file has it;
    // an empty name leaves no font selected.
    void KiesLettertype(const std::string& name);

    // Shows the text of one setting as the configuration file has it.
    void showSetting(Setting setting, const std::string& value);
    // The path of the configuration file (in the system's encoding), shown in edConfiguratieBestand.
    std::string configurationFile() const;
    void setConfigurationFile(const std::string& path);
    // The thirteen texts in the order the file holds them: the controls' texts unchanged, the
    // selected font's name (empty when none is selected). Raises FileError when a file name holds
    // a character that Windows-1252 lacks.
    std::array<std::string, kSettingCount> settingTexts() const;

    Ui::TfmInstellingen& controls() { return *ui; }

public slots:
    // Writes the file, unless an edit holds a control character or a character that Windows-1252
    // lacks: that is refused, naming the field (and the character), and the dialog stays open.
    void bbOKClick();
    void bbOpenBestandClick();

protected:
    void showEvent(QShowEvent* event) override;
    // The dialog has no cancel button: Escape does not close it.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLineEdit* settingEdit(Setting setting) const;
    // The first edit the user can change that holds a control character or a character that
    // Windows-1252 lacks, with the message that refuses it (platform::entryRefusal); nullptr when
    // none does.
    std::pair<QLineEdit*, QString> refusedEdit() const;
    // The text of the label that names `edit`.
    QString labelOf(const QLineEdit& edit) const;

    TfmHoofd& fmHoofd_;
    std::unique_ptr<Ui::TfmInstellingen> ui;
    int unlistedFont_ = -1; // the entry KiesLettertype added for a font the list lacks, or -1
};

} // namespace labels
