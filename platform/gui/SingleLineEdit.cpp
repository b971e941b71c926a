#include "platform/gui/SingleLineEdit.h"

#include <QLineEdit>
#include <QValidator>

namespace platform {

namespace {

// A line edit asks its validator after every change, with the cursor where the change left it,
// and takes the text back as the validator leaves it.
class InsertedLineEnds : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& position) const override
    {
        int end = position;
        while (end > 0 && (input.at(end - 1) == QLatin1Char('\n') || input.at(end - 1) == QLatin1Char('\r')))
            --end;
        if (end < position) {
            input.remove(end, position - end);
            position = end;
        }
        return Acceptable;
    }
};

} // namespace

void dropInsertedLineEnds(QLineEdit& edit) { edit.setValidator(new InsertedLineEnds(&edit)); }

QString typedText(const QLineEdit& edit) { return edit.text().normalized(QString::NormalizationForm_C); }

} // namespace platform
