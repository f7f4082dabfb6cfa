/*
 * Builds the markup that opens a two-sample result, placing both names and sizes at horizontal
 * positions through ind.
 */
#include "univariate/testmarkup.h"

#include "platform/numberformat.h"

namespace testmarkup {

QString name(const QString &text)
{
    // QString::replace edits in place, so it works on a copy.
    QString escaped = text;
    return escaped.replace(QLatin1Char('<'), QLatin1String("&lt;"));
}

QString ind(int x) { return QStringLiteral("<ind x=\"%1\">").arg(x); }

QString headingblock(const QString &title, const QString &name1, const QString &name2, int n1, int n2,
                     HeadingTabs tabs)
{
    // The title goes in unescaped, so it may carry markup; only the names pass through name().
    return QStringLiteral("<b>") + title + QStringLiteral("</b><br><br><i><b>") + name(name1) +
           QStringLiteral("</b></i>") + ind(tabs.secondColumn) + QStringLiteral("<i><b>") + name(name2) +
           QStringLiteral("</b></i><br><b>N:</b>") + ind(100) + QString::number(n1) + ind(tabs.secondColumn) +
           QStringLiteral("<b>N:</b>") + ind(tabs.secondValue) + QString::number(n2) + QStringLiteral("<br>");
}

} // namespace testmarkup
