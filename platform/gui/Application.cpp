#include "platform/gui/Application.h"

#include "platform/gui/MessageBoxes.h"
#include "platform/text/ControlCharacters.h"
#include "platform/text/Cp1252.h"

#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform {

Application::Application(int& argc, char** argv, const QString& title)
    : QApplication(argc, argv)
{
    setApplicationName(title);
    // The forms ask for the Windows dialog font "MS Sans Serif"; Liberation Sans is its nearest
    // metric match here, where the usual substitute is a much wider face.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    // The interface is Dutch whatever the system's language; standard buttons say so too.
    QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
    auto* translator = new QTranslator(this);
    if (translator->load(QLocale(QLocale::Dutch), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(translator);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        showException(error);
    }
    return false;
}

void Application::showException(const std::exception& error)
{
    applicationMessageBox(exceptionMessage(error), QCoreApplication::applicationName(), MessageIcon::Error,
                          MessageButtons::Ok);
}

QString Application::exceptionMessage(const std::exception& error)
{
    const auto* refused = dynamic_cast<const EntryRefused*>(&error);
    QString message = refused != nullptr ? refused->message() : fromCp1252(error.what());
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        message += QLatin1Char('.');
    return message;
}

std::string Application::commandLineText(int argc, char** argv)
{
    std::string text;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            text += ' ';
        text += argv[i];
    }
    return text;
}

} // namespace platform
