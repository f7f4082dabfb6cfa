#include "platform/resulttext.h"

#include "platform/cellstore.h"

QString gridtotext(const CellStore &cells)
{
    return gridtotext(cells.colCount(), cells.rowCount(), [&cells](int c, int r) { return cells.text(c, r); });
}

QString gridtotext(int cols, int rows, const std::function<QString(int c, int r)> &text)
{
    QString t;
    if (cols == 0)
        return t;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            t += text(c, r);
            t += c == cols - 1 ? QStringLiteral("\r\n") : QStringLiteral("\t");
        }
    return t;
}

QString htmltotext(const QString &s)
{
    QString t;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        if (s[i] != QLatin1Char('<')) {
            t += s[i++];
            continue;
        }
        // The character right after "<" always belongs to the tag.
        QString tag = QStringLiteral("<");
        ++i;
        do {
            if (i >= n)
                return t.replace(QLatin1String("&lt;"), QLatin1String("<"), Qt::CaseInsensitive);
            tag += s[i++];
        } while (i >= n || s[i] != QLatin1Char('>'));
        tag += QLatin1Char('>');
        ++i;
        if (tag == QLatin1String("<br>"))
            t += QStringLiteral("\r\n");
        else if (tag.startsWith(QLatin1String("<ind")))
            t += QLatin1Char('\t');
    }
    return t.replace(QLatin1String("&lt;"), QLatin1String("<"), Qt::CaseInsensitive);
}
