/*
 * Turns curve texts into three parallel columns and keeps each built-in curve in a function-local
 * static, loaded by the first call. Rows stay in the order of the text; nothing here sorts them.
 */
#include "strat/calcurvesUnit.h"

#include <QFile>
#include <QList>

#include <cstdlib>

// The resources live in this static library: naming them here links them in.
static void loadcalcurveresources() { Q_INIT_RESOURCE(calcurves); }

CalCurve parsecurve(const QByteArray &text)
{
    CalCurve curve;
    for (const QByteArray &raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        QByteArray spaced = line;
        // With commas made blanks and runs of blanks collapsed, "10, 20,5" splits into three
        // fields.
        spaced.replace(',', ' ');
        const QList<QByteArray> fields = spaced.simplified().split(' ');
        if (fields.size() < 3)
            continue;
        double v[3];
        bool ok = true;
        for (int k = 0; k < 3 && ok; ++k)
            v[k] = fields[k].toDouble(&ok);
        if (!ok)
            continue;
        // Added only once all three numbers have parsed, so the columns keep equal lengths.
        curve.cal.push_back(v[0]);
        curve.c14.push_back(v[1]);
        curve.sig.push_back(v[2]);
    }
    return curve;
}

namespace {

CalCurve loadcurve(const char *name)
{
    // Goes through a function outside the namespace, because Q_INIT_RESOURCE declares the resource
    // initializer in its enclosing scope and cannot be used inside one.
    loadcalcurveresources();
    QFile file(QStringLiteral(":/calcurves/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        std::abort(); // compiled in: missing only in a broken build
    return parsecurve(file.readAll());
}

} // namespace

const CalCurve &intcal20()
{
    static const CalCurve curve = loadcurve("intcal20.14c");
    return curve;
}

const CalCurve &marine20()
{
    static const CalCurve curve = loadcurve("marine20.14c");
    return curve;
}
