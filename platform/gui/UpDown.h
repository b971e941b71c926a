#pragma once
// Up and down arrows beside an edit: they step the number in the edit within a range, while the
// edit itself still takes any text the user types.

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace platform {

class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);

    // The edit whose number the arrows step; its Up and Down keys step it too.
    void setAssociate(QLineEdit* edit);
    void setRange(int minimum, int maximum);
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    // The arrows' own value, which the edit shows after each step.
    int position() const { return position_; }
    void setPosition(int position);

    // One step up (+1) or down (-1) from the edit's number, or from the position when the edit
    // holds no number; it stops at the ends of the range.
    void step(int direction);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* associate_ = nullptr;
    QToolButton* up_;
    QToolButton* down_;
    int minimum_ = 0;
    int maximum_ = 100;
    int position_ = 0;
};

} // namespace platform
