#pragma once
// Reading the numbers of a result text: its plain text split into lines and
// the tab-separated fields of each line.

#include "platform/resulttext.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace markuprows {

// The fields of the first line of the markup whose first field is `label`;
// empty when there is none.
inline QStringList row(const QString &markup, const QString &label)
{
    for (const QString &line : htmltotext(markup).split(QStringLiteral("\r\n")))
        if (line.split(QLatin1Char('\t')).value(0).trimmed() == label)
            return line.split(QLatin1Char('\t'));
    return {};
}

// The number in field `field` of that line (NaN when it is not there).
inline double value(const QString &markup, const QString &label, int field = 1)
{
    bool ok = false;
    const double v = row(markup, label).value(field).toDouble(&ok);
    return ok ? v : std::nan("");
}

// The two numbers of "(lo hi)" in field `field`.
inline std::pair<double, double> interval(const QString &markup, const QString &label, int field = 1)
{
    QString text = row(markup, label).value(field);
    const QStringList parts = text.remove(QLatin1Char('(')).remove(QLatin1Char(')')).split(QLatin1Char(' '));
    return {parts.value(0).toDouble(), parts.value(1).toDouble()};
}

} // namespace markuprows
