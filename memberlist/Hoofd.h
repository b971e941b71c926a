#pragma once
// The main window of the member-list program: the selection criteria, the member list's column
// choice and the address file for the label printer.

#include "memberlist/MemberList.h"
#include "memberlist/MemberSelection.h"
#include "memberlist/MemberTables.h"
#include "platform/files/StartDirectory.h"
#include "platform/text/StringList.h"

#include <QWidget>

#include <memory>
#include <string>

namespace Ui {
class TfmHoofd;
}

namespace memberlist {

class TfmAfdrukScherm;

class TfmHoofd : public QWidget {
    Q_OBJECT
public:
    explicit TfmHoofd(QWidget* parent = nullptr);
    ~TfmHoofd() override;

    // The command-line text: the directory of the member table; empty means the current one.
    std::string Opdrachtregel;
    // The directory and drive that were current when the window was created.
    const platform::StartDirectory StartMap;
    // The lines of the member list or the address file, whichever was built last.
    platform::StringList UitvoerRegels;

    MemberTable Leden;
    AssociationTable Verenigingen;

    // What the selection controls say now.
    SelectionCriteria selectionCriteria() const;

    // The member-list options that the column choice and "Splitsen per vereniging" say now.
    MemberListOptions memberListOptions() const;
    // Builds the member list and shows it in the preview; returns when the preview has closed.
    void MaakLedenlijst();
    // Writes "Adressen.txt" in the current directory for the selected members.
    void MaakAdressenBestand();
    // Makes the start directory current again.
    void HerstelWerkmap() const;

    Ui::TfmHoofd& controls() { return *ui; }

    // The preview the member list is shown in.
    TfmAfdrukScherm* fmAfdrukScherm = nullptr;

public slots:
    void FormShow();
    void edVernrClick();
    void bbSelecteerLedenClick();
    void bbSelecteerEtikettenClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::TfmHoofd> ui;
};

} // namespace memberlist
