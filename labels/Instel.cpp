#include "labels/Instel.h"

#include "labels/Hoofd.h"
#include "platform/files/FileNameText.h"
#include "platform/files/Paths.h"
#include "platform/files/TextFiles.h"
#include "platform/gui/Application.h"
#include "platform/gui/FileNameEdit.h"
#include "platform/gui/Placement.h"
#include "platform/gui/SingleLineEdit.h"
#include "platform/print/Printer.h"
#include "platform/text/ControlCharacters.h"
#include "platform/text/Cp1252.h"
#include "ui_Instel.h"

#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>

#include <algorithm>

namespace labels {

namespace {

// The limit of an edit binds only what the user types: a longer text from the configuration file
// is shown in full, and the user may shorten it but not lengthen it, until it fits the limit again.
constexpr const char* kTypingLimit = "typingLimit";

void keepTypingLimit(QLineEdit& edit)
{
    edit.setProperty(kTypingLimit, edit.maxLength());
    QObject::connect(&edit, &QLineEdit::textEdited, &edit, [&edit](const QString& text) {
        const int limit = edit.property(kTypingLimit).toInt();
        if (text.size() <= limit)
            edit.setMaxLength(limit);
    });
}

void showInFull(QLineEdit& edit, const QString& text)
{
    const QVariant limit = edit.property(kTypingLimit);
    if (limit.isValid())
        edit.setMaxLength(std::max(limit.toInt(), static_cast<int>(text.size())));
    edit.setText(text);
}

void setTextColour(QWidget& widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget.palette();
    palette.setColor(role, colour);
    widget.setPalette(palette);
}

} // namespace

TfmInstellingen::TfmInstellingen(platform::Printer& printer, TfmHoofd& fmHoofd, QWidget* parent)
    : QDialog(parent)
    , fmHoofd_(fmHoofd)
    , ui(std::make_unique<Ui::TfmInstellingen>())
{
    ui->setupUi(this);
    setTextColour(*ui->Label15, QPalette::WindowText, Qt::red);
    for (QLineEdit* edit : findChildren<QLineEdit*>()) {
        setTextColour(*edit, QPalette::Text, Qt::blue);
        QFont bold = edit->font();
        bold.setBold(true);
        edit->setFont(bold);
        if (edit->isReadOnly()) {
            setTextColour(*edit, QPalette::Base, edit->palette().color(QPalette::Button));
        } else {
            keepTypingLimit(*edit);
            platform::dropInsertedLineEnds(*edit);
        }
    }
    if (ui->bbOpenBestand->icon().isNull())
        ui->bbOpenBestand->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));

    for (const std::string& font : printer.fonts())
        ui->cbFonts->addItem(platform::fromCp1252(font));
    ui->cbFonts->setCurrentIndex(-1);

    connect(ui->bbOK, &QPushButton::clicked, this, &TfmInstellingen::bbOKClick);
    connect(ui->bbOpenBestand, &QPushButton::clicked, this, &TfmInstellingen::bbOpenBestandClick);
}

TfmInstellingen::~TfmInstellingen() = default;

void TfmInstellingen::showEvent(QShowEvent* event)
{
    if (!event->spontaneous())
        platform::centreOnScreen(*this);
    QDialog::showEvent(event);
}

void TfmInstellingen::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfmInstellingen::KiesLettertype(const std::string& name)
{
    if (unlistedFont_ >= 0) {
        ui->cbFonts->removeItem(unlistedFont_);
        unlistedFont_ = -1;
    }
    ui->cbFonts->setCurrentIndex(-1);
    const std::string wanted = platform::upperCaseCp1252(name);
    for (int i = 0; i < ui->cbFonts->count(); ++i) {
        if (platform::upperCaseCp1252(platform::toCp1252(ui->cbFonts->itemText(i))) == wanted) {
            ui->cbFonts->setCurrentIndex(i);
            return;
        }
    }
    // Selecting some other font here would make the next OK write its name over the configured
    // one, although the user changed nothing.
    if (name.empty())
        return;
    ui->cbFonts->addItem(platform::fromCp1252(name));
    unlistedFont_ = ui->cbFonts->count() - 1;
    ui->cbFonts->setCurrentIndex(unlistedFont_);
}

QLineEdit* TfmInstellingen::settingEdit(Setting setting) const
{
    switch (setting) {
    case Setting::AantalEtikettenHorizontaal: return ui->edAantalEtikettenHorizontaal;
    case Setting::AantalEtikettenVerticaal: return ui->edAantalEtikettenVerticaal;
    case Setting::LetterGrootte: return ui->edLetterGrootte;
    case Setting::RegelAfstand: return ui->edRegelAfstand;
    case Setting::PaginaBovenMarge: return ui->edPaginaBovenMarge;
    case Setting::PaginaLinkerMarge: return ui->edPaginaLinkerMarge;
    case Setting::EtiketHoogte: return ui->edEtiketHoogte;
    case Setting::EtiketBreedte: return ui->edEtiketBreedte;
    case Setting::EtiketBovenMarge: return ui->edEtiketBovenMarge;
    case Setting::EtiketLinkerMarge: return ui->edEtiketLinkerMarge;
    case Setting::LetterType: return nullptr;
    case Setting::LayoutBestand: return ui->edLayoutBestand;
    case Setting::AdressenBestand: return ui->edAdressenBestand;
    }
    return nullptr;
}

std::pair<QLineEdit*, QString> TfmInstellingen::refusedEdit() const
{
    // The read-only fields hold what the file or the file dialog gave; the user cannot mend them.
    for (std::size_t i = 0; i < kSettingCount; ++i) {
        QLineEdit* edit = settingEdit(static_cast<Setting>(i));
        if (edit == nullptr || edit->isReadOnly())
            continue;
        if (QString refusal = platform::entryRefusal(labelOf(*edit), platform::typedText(*edit)); !refusal.isEmpty())
            return {edit, refusal};
    }
    return {nullptr, {}};
}

QString TfmInstellingen::labelOf(const QLineEdit& edit) const
{
    for (const QLabel* label : findChildren<QLabel*>()) {
        if (label->buddy() == &edit)
            return label->text();
    }
    return edit.objectName();
}

void TfmInstellingen::showSetting(Setting setting, const std::string& value)
{
    if (setting == Setting::LetterType) {
        KiesLettertype(value);
        return;
    }
    showInFull(*settingEdit(setting), platform::fromCp1252(value));
}

std::string TfmInstellingen::configurationFile() const { return platform::fileNameIn(*ui->edConfiguratieBestand); }

void TfmInstellingen::setConfigurationFile(const std::string& path) { platform::showFileName(*ui->edConfiguratieBestand, path); }

std::array<std::string, kSettingCount> TfmInstellingen::settingTexts() const
{
    std::array<std::string, kSettingCount> texts;
    for (std::size_t i = 0; i < kSettingCount; ++i) {
        const auto setting = static_cast<Setting>(i);
        if (setting == Setting::LetterType)
            texts[i] = ui->cbFonts->currentIndex() >= 0 ? platform::toCp1252(ui->cbFonts->currentText()) : "";
        else if (setting == Setting::LayoutBestand || setting == Setting::AdressenBestand)
            texts[i] = platform::textFromShownFileName(settingEdit(setting)->text());
        else
            texts[i] = platform::toCp1252(platform::typedText(*settingEdit(setting)));
    }
    return texts;
}

void TfmInstellingen::bbOKClick()
{
    // A line end or another control character would break its line of the file, and a character
    // that the code page lacks would be written as "?": nothing is written, and the dialog stays
    // open for the user to mend the field.
    if (const auto [edit, refusal] = refusedEdit(); edit != nullptr) {
        platform::Application::showException(platform::EntryRefused(refusal));
        edit->setFocus();
        return;
    }
    // The dialog closes whatever happens below; an error writing the file is shown after it.
    accept();
    SchrijfRegels = configurationLines(settingTexts());
    const std::string path = configurationFile();
    if (!path.empty())
        platform::saveStringList(SchrijfRegels, platform::filePath(path));
}

void TfmInstellingen::bbOpenBestandClick()
{
    // The start directory is current again afterwards, also when the user cancels.
    struct BackToStart {
        const TfmHoofd& form;
        ~BackToStart() { form.HerstelWerkmap(); }
    } backToStart{fmHoofd_};

    QFileDialog OpenDialog1(this);
    OpenDialog1.setOption(QFileDialog::DontUseNativeDialog);
    OpenDialog1.setOption(QFileDialog::HideNameFilterDetails);
    OpenDialog1.setNameFilter(QStringLiteral("cfg (*.cfg)"));
    OpenDialog1.setDirectory(QStringLiteral("."));
    // A name without a file behind it is taken too: OK will create that file.
    OpenDialog1.setFileMode(QFileDialog::AnyFile);
    OpenDialog1.setAcceptMode(QFileDialog::AcceptOpen);
    if (OpenDialog1.exec() != QDialog::Accepted || OpenDialog1.selectedFiles().isEmpty())
        return;
    const std::string path = platform::chosenFileName(OpenDialog1.selectedFiles().constFirst()).string();
    setConfigurationFile(path);
    if (platform::fileExists(path))
        fmHoofd_.LeesInstellingen(path);
}

} // namespace labels
