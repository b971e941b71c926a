/*
 * Steps the number in an associated line edit, using two auto-repeating arrow buttons and the
 * edit's Up and Down keys caught by an event filter. Each step reads the edit's text as a number,
 * or uses the kept position when it holds none. It then clamps the result to the range and writes
 * it back to the edit as text.
 */
#include "platform/gui/UpDown.h"

#include "platform/text/Cp1252.h"
#include "platform/text/IntegerConversion.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace platform {

UpDown::UpDown(QWidget* parent)
    : QWidget(parent)
    , up_(new QToolButton(this))
    , down_(new QToolButton(this))
{
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    up_->setAccessibleName(QStringLiteral("Hoger"));
    down_->setAccessibleName(QStringLiteral("Lager"));
    for (QToolButton* button : {up_, down_}) {
        button->setAutoRepeat(true);
        // NoFocus keeps the keyboard focus in the edit while the arrows are clicked.
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(up_);
    layout->addWidget(down_);
    connect(up_, &QToolButton::clicked, this, [this] { step(+1); });
    connect(down_, &QToolButton::clicked, this, [this] { step(-1); });
}

void UpDown::setAssociate(QLineEdit* edit)
{
    // The filter moves to the new edit, so the old edit's keys no longer step here.
    if (associate_ != nullptr)
        associate_->removeEventFilter(this);
    associate_ = edit;
    if (associate_ != nullptr)
        associate_->installEventFilter(this);
}

void UpDown::setRange(int minimum, int maximum)
{
    minimum_ = minimum;
    maximum_ = maximum;
}

void UpDown::setPosition(int position)
{
    // setRange does not clamp the kept position; clamping happens only here. With the range 0 to
    // 100, 150 becomes 100. std::clamp needs minimum not above maximum.
    position_ = std::clamp(position, minimum_, maximum_);
    if (associate_ != nullptr)
        associate_->setText(QString::number(position_));
}

void UpDown::step(int direction)
{
    int current = position_;
    if (associate_ != nullptr) {
        if (const auto typed = tryStrToInt(toCp1252(associate_->text())))
            current = *typed;
    }
    // The sum is taken in long long so that stepping up from a typed 2147483647 cannot overflow;
    // it is clamped to maximum_ instead.
    const long long next = static_cast<long long>(current) + direction;
    setPosition(static_cast<int>(std::clamp<long long>(next, minimum_, maximum_)));
}

bool UpDown::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == associate_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            step(key == Qt::Key_Up ? +1 : -1);
            // Returning true keeps the Up or Down key from reaching the edit itself.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace platform
