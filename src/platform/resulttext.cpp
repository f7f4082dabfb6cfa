/*
 * Turns a result grid or result markup into plain text with CR LF line ends, and weighs the memory
 * a copy needs; neither conversion checks that itself, so copyallowed has to be asked before the
 * text is built.
 */
#include "platform/resulttext.h"

#include "platform/cellstore.h"
#include "platform/entries.h"
#include "platform/modal.h"

namespace platform {

// A copied character takes two bytes in the text and one in the
// clipboard's UTF-8 of it.
bool copyallowed(double chars, double cells)
{
    return storeallowed(chars * (sizeof(QChar) + 1), QStringLiteral("a copy of ") + counted(qsizetype(cells), "cell"));
}

} // namespace platform

QString gridtotext(const CellStore &cells)
{
    QString t;
    const int cols = cells.colCount();
    // Without columns no row end is written either, so the text is empty however many rows there
    // are.
    if (cols == 0)
        return t;
    for (int r = 0; r < cells.rowCount(); ++r)
        for (int c = 0; c < cols; ++c) {
            t += cells.text(c, r);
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
            // A tag still open at the end is dropped, and the text before it is returned.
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
    // Decoding waits until the tags are gone, so "&lt;br>" ends as the text "<br>" and not as a
    // line break.
    return t.replace(QLatin1String("&lt;"), QLatin1String("<"), Qt::CaseInsensitive);
}
