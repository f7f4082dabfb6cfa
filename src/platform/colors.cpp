/*
 * Converts 32-bit colours to text and back through a table built once, at first use, from Qt's
 * colour names. Reading tries prefixed hexadecimal digits, then a name, then a decimal number, and
 * writes the result only on success.
 */
#include "platform/colors.h"

#include <QHash>
#include <algorithm>

namespace colors {

namespace {

struct Table {
    QStringList names;                  // text form, alphabetical
    QHash<QString, TAlphaColor> byName; // lower-case name -> colour
    QHash<TAlphaColor, QString> byColor; // first name in alphabetical order
};

const Table &table()
{
    static const Table t = [] {
        Table t;
        QStringList lower = QColor::colorNames();
        // Without this, the value 0 would be written as a name instead of "#00000000".
        lower.removeAll(QStringLiteral("transparent"));
        std::sort(lower.begin(), lower.end());
        for (const QString &name : lower) {
            const TAlphaColor c = QColor(name).rgba();
            const QString text = name.left(1).toUpper() + name.mid(1);
            t.names << text;
            t.byName.insert(name, c);
            // Several names can share a value: "aqua" and "cyan" are both 0xFF00FFFF, so that
            // colour is written "Aqua" though both names are read.
            if (!t.byColor.contains(c))
                t.byColor.insert(c, text);
        }
        return t;
    }();
    return t;
}

bool parseHex(QStringView digits, TAlphaColor &out)
{
    if (digits.isEmpty() || digits.size() > 8)
        return false;
    bool ok = false;
    const uint v = digits.toUInt(&ok, 16);
    if (ok)
        out = v;
    return ok;
}

} // namespace

const QStringList &names() { return table().names; }

QString toText(TAlphaColor c)
{
    const auto it = table().byColor.constFind(c);
    if (it != table().byColor.constEnd())
        return *it;
    // Padding to eight digits keeps a zero alpha visible, and the result reads back through
    // parseHex to the same value.
    return QLatin1Char('#') + QStringLiteral("%1").arg(c, 8, 16, QLatin1Char('0')).toUpper();
}

bool fromText(const QString &text, TAlphaColor &out)
{
    const QString s = text.trimmed();
    if (s.isEmpty())
        return false;
    const QChar first = s.front();
    if (first == QLatin1Char('#') || first == QLatin1Char('$') || first == QLatin1Char('x') ||
        first == QLatin1Char('X')) {
        if (parseHex(QStringView(s).mid(1), out))
            return true;
    }
    QString name = s.toLower();
    // "claRed" is looked up as "red"; a name that is itself in the table keeps its first letters.
    if (name.startsWith(QLatin1String("cla")) && !table().byName.contains(name))
        name = name.mid(3);
    const auto it = table().byName.constFind(name);
    if (it != table().byName.constEnd()) {
        out = *it;
        return true;
    }
    bool ok = false;
    const qlonglong v = s.toLongLong(&ok, 10);
    // Signed and unsigned spellings of the same 32 bits are both accepted: "-16777216" and
    // "4278190080" each give 0xFF000000.
    if (ok && v >= INT32_MIN && v <= UINT32_MAX) {
        out = static_cast<TAlphaColor>(v);
        return true;
    }
    return false;
}

TAlphaColor fromTextOrBlack(const QString &text)
{
    TAlphaColor c = Black;
    return fromText(text, c) ? c : Black;
}

} // namespace colors
