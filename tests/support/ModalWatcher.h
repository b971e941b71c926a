#pragma once
// Answers the modal windows that a test's action opens: each time a modal dialog is up, it is
// recorded and handed to the next answer (or closed), so that a click handler that shows a box
// returns and the test can check what was shown.

#include <QObject>
#include <QString>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <vector>

class QWidget;

namespace testing_support {

struct ShownBox {
    QString title;
    QString text;
    QString icon;   // "none", "information", "warning", "question", "error", or "" for other dialogs
    QString className;
};

class ModalWatcher : public QObject {
public:
    // An answer gets the modal window and must close it (accept, reject, click a button...).
    using Answer = std::function<void(QWidget*)>;

    ModalWatcher();
    // Answers are used in order; when they run out, each further window is rejected.
    void then(Answer answer) { answers_.push_back(std::move(answer)); }
    const std::vector<ShownBox>& shown() const { return shown_; }

    // Answers that click a standard button of a QMessageBox by its role.
    static Answer clickYes();
    static Answer clickNo();
    static Answer clickOk();
    // Answers a (non-native) file dialog with `file`, as if the user typed its name and pressed
    // the dialog's accept button.
    static Answer chooseFile(const std::filesystem::path& file);

private:
    void poll();
    QTimer timer_;
    std::vector<Answer> answers_;
    std::size_t next_ = 0;
    std::vector<ShownBox> shown_;
};

} // namespace testing_support
