/*
 * Sorts a typed text into empty, invalid or a number; an empty text or lone minus sign leaves
 * value untouched and raises no message.
 */
#include "table/typednumber.h"

#include "platform/modal.h"
#include "platform/numberformat.h"

TypedNumber readtypednumber(const QString &text, double &value)
{
    if (text.isEmpty() || text == QLatin1String("-"))
        return TypedNumber::Empty;
    if (!numfmt::parse(text, value)) {
        platform::showError(QStringLiteral("Invalid numerical value"));
        return TypedNumber::Invalid;
    }
    return TypedNumber::Number;
}
