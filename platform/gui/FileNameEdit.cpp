/*
 * Keeps a file name's bytes as a dynamic property of the edit and shows their decoded form.
 * Reading back compares the edit's text with that form again.
 */
#include "platform/gui/FileNameEdit.h"

#include "platform/files/FileNameText.h"

#include <QByteArray>
#include <QLineEdit>
#include <QVariant>

namespace platform {

namespace {

// The dynamic property of the edit that holds the bytes.
constexpr const char* kFileNameBytes = "fileNameBytes";

} // namespace

void showFileName(QLineEdit& edit, std::string_view name)
{
    edit.setProperty(kFileNameBytes, QByteArray(name.data(), static_cast<qsizetype>(name.size())));
    edit.setText(shownFileName(name));
}

std::string fileNameIn(const QLineEdit& edit)
{
    const QByteArray kept = edit.property(kFileNameBytes).toByteArray();
    const std::string name(kept.constData(), static_cast<std::size_t>(kept.size()));
    const QString shown = edit.text();
    // Any change to the text, by the user or by setText, makes it differ from the kept bytes'
    // form, so the text itself is encoded again.
    return shown == shownFileName(name) ? name : systemFileName(shown);
}

} // namespace platform
