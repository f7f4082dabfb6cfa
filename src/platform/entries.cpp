#include "platform/entries.h"

#include "platform/modal.h"

#include <QLineEdit>

namespace platform {

bool toInteger(const QString &text, int &n)
{
    bool ok = false;
    n = text.trimmed().toInt(&ok, 10);
    return ok;
}

bool readinteger(const QString &text, int &n)
{
    if (toInteger(text, n))
        return true;
    showError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return false;
}

bool readinteger(const QLineEdit *edit, int &n) { return readinteger(edit->text(), n); }

} // namespace platform
