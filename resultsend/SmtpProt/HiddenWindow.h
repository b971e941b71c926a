#pragma once
// The client's hidden window: a QObject that receives the client's posted messages from the
// event loop, after the event or call that posted them has returned.

#include "resultsend/SmtpProt/SmtpProt.h"

#include <QEvent>
#include <QObject>

#include <functional>

namespace smtp {

class HiddenWindow : public QObject {
public:
    using WindowProcedure = std::function<void(TMessage&)>;
    explicit HiddenWindow(WindowProcedure procedure) : procedure_(std::move(procedure)) {}

    // Posts a message; it reaches the window procedure from the event loop.
    void post(const TMessage& message);

protected:
    bool event(QEvent* e) override;

private:
    WindowProcedure procedure_;
};

} // namespace smtp
