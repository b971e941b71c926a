#pragma once
// The application object of every program: a QApplication that shows an exception leaving an
// event handler in the standard error box and then goes on with the message loop.

#include <QApplication>

#include <exception>

namespace platform {

class Application : public QApplication {
public:
    // `title` is the application's title: the caption of the standard error box and of plain
    // messages. Loads Qt's own Dutch texts for standard buttons and dialogs.
    Application(int& argc, char** argv, const QString& title);

    bool notify(QObject* receiver, QEvent* event) override;

    // Shows `error` in the standard error box: the message (with a full stop added when it does
    // not end in punctuation), the application's title, an error icon and an OK button.
    static void showException(const std::exception& error);
    // The text of that box for `error`: its what() in Windows-1252, or the message of an
    // EntryRefused (platform/text/ControlCharacters.h), which may hold characters the code page lacks.
    static QString exceptionMessage(const std::exception& error);

    // The command-line text: the arguments after the program's name joined by single blanks, the
    // one text the programs read their command line as.
    static std::string commandLineText(int argc, char** argv);
};

// Runs an event handler of a form. An exception that leaves it is shown in the standard error
// box, as one that leaves an event is, and the program goes on: the handler's remaining steps are
// skipped. Handlers called from Qt's signals and timers go through this, so that no exception
// has to cross Qt's own code.
template <class Handler>
void runHandler(Handler&& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        Application::showException(error);
    }
}

} // namespace platform
