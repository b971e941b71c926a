#include "tests/support/ModalWatcher.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace testing_support {

ModalWatcher::ModalWatcher()
{
    timer_.setInterval(10);
    connect(&timer_, &QTimer::timeout, this, &ModalWatcher::poll);
    timer_.start();
}

void ModalWatcher::poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    // A box is answered once; the next box may well be built at the same address.
    if (modal == nullptr || !modal->isVisible() || modal->property("welmorAnswered").toBool())
        return;
    modal->setProperty("welmorAnswered", true);
    // A dialog that is kept and shown again (exec() once more) is answered again then.
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        connect(dialog, &QDialog::finished, dialog, [dialog] { dialog->setProperty("welmorAnswered", false); },
                Qt::SingleShotConnection);
    ShownBox box{modal->windowTitle(), {}, {}, QString::fromLatin1(modal->metaObject()->className())};
    if (auto* message = qobject_cast<QMessageBox*>(modal)) {
        box.text = message->text();
        switch (message->icon()) {
        case QMessageBox::NoIcon: box.icon = QStringLiteral("none"); break;
        case QMessageBox::Information: box.icon = QStringLiteral("information"); break;
        case QMessageBox::Warning: box.icon = QStringLiteral("warning"); break;
        case QMessageBox::Question: box.icon = QStringLiteral("question"); break;
        case QMessageBox::Critical: box.icon = QStringLiteral("error"); break;
        }
    }
    shown_.push_back(box);
    // Answer from the event loop, not from inside the poll, so that the dialog's exec() is settled.
    Answer answer = next_ < answers_.size() ? answers_[next_++] : Answer([](QWidget* w) {
        if (auto* dialog = qobject_cast<QDialog*>(w))
            dialog->reject();
        else
            w->close();
    });
    QTimer::singleShot(0, modal, [answer, modal] { answer(modal); });
}

namespace {
ModalWatcher::Answer clickButton(QMessageBox::StandardButton which)
{
    return [which](QWidget* w) {
        if (auto* message = qobject_cast<QMessageBox*>(w)) {
            if (QAbstractButton* button = message->button(which)) {
                button->click();
                return;
            }
        }
        w->close();
    };
}
} // namespace

ModalWatcher::Answer ModalWatcher::clickYes() { return clickButton(QMessageBox::Yes); }
ModalWatcher::Answer ModalWatcher::clickNo() { return clickButton(QMessageBox::No); }
ModalWatcher::Answer ModalWatcher::clickOk() { return clickButton(QMessageBox::Ok); }

} // namespace testing_support

namespace testing_support {

ModalWatcher::Answer ModalWatcher::chooseFile(const std::filesystem::path& file)
{
    return [file](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (dialog == nullptr) {
            ADD_FAILURE() << "expected a file dialog, got " << w->metaObject()->className();
            w->close();
            return;
        }
        // Typed into the name field, as a user does: selectFile() alone does not take a file
        // that does not exist yet.
        dialog->setDirectory(QString::fromStdString(file.parent_path().string()));
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(QString::fromStdString(file.filename().string()));
        QMetaObject::invokeMethod(dialog, "accept");
    };
}

} // namespace testing_support
