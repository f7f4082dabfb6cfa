/*
 * Reads the text of a saved transfer function and applies it to new samples. takefunction walks
 * the lines strictly in order: the four sizes, the matrices S and A, the number of coefficients,
 * then the coefficients. A malformed line throws a Transferfault, which readtransferfunction turns
 * into a message with the line number. transferestimates rebuilds the factor model from the
 * matrices, puts in the stored coefficients and predicts row by row.
 */
#include "multivariate/transferfile.h"

#include "ordination/cabfac.h"
#include "platform/numberformat.h"

#include <QStringList>
#include <algorithm>
#include <vector>

namespace transferfile {

// The lines of the text, each without its line end.
class Transferlines {
public:
    explicit Transferlines(const QString &text) : lines_(text.split(QLatin1Char('\n')))
    {
        // Removes the carriage return of Windows line ends.
        for (QString &l : lines_)
            if (l.endsWith(QLatin1Char('\r')))
                l.chop(1);
        // A final line end leaves one empty piece after the split, which is not a line of its own.
        // Further blank lines at the end stay.
        if (!lines_.isEmpty() && lines_.back().isEmpty())
            lines_.removeLast();
    }
    int left() const { return int(lines_.size()) - next_; }
    int number() const { return next_; } // of the line last taken, from 1
    // Past the end this gives an empty string and still counts on, so a fault there names a line
    // after the last.
    QString take() { return lines_.value(next_++); }

private:
    QStringList lines_;
    int next_ = 0;
};

struct Transferfault {
    int line;
};

bool transfernumber(const QString &text, double &v) { return numfmt::parse(text.toStdString(), v, '.', ','); }

// An integer alone at the start of its line; the rest of the line is skipped.
int takeinteger(Transferlines &lines)
{
    // "12 species" gives 12, while "12species" is a fault.
    const QString line = lines.take().trimmed();
    qsizetype end = 0;
    while (end < line.size() && !line[end].isSpace())
        ++end;
    bool ok = false;
    const int v = line.left(end).toInt(&ok);
    if (!ok)
        throw Transferfault{lines.number()};
    return v;
}

// count lines of exactly width values each, separated by single TABs with
// an optional final TAB, into a (count + 1) x (width + 1) matrix from 1.
TarrayDD takematrix(Transferlines &lines, int count, int width)
{
    std::vector<double> values;
    for (int i = 1; i <= count; ++i) {
        QStringList parts = lines.take().split(QLatin1Char('\t'));
        // With width 3, a line ending in a TAB splits into 4 parts, the last one empty.
        if (parts.size() == width + 1 && parts.back().isEmpty())
            parts.removeLast();
        if (int(parts.size()) != width)
            throw Transferfault{lines.number()};
        for (const QString &p : parts) {
            double v = 0;
            if (!transfernumber(p, v))
                throw Transferfault{lines.number()};
            values.push_back(v);
        }
    }
    TarrayDD m(count + 1, width + 1, 0.0);
    // Row i starts at i * (width + 1), and the + 1 skips column 0: for width 3, row 2 goes from
    // values[3..5] to offsets 9..11.
    for (int i = 1; i <= count; ++i)
        std::copy_n(values.begin() + size_t(i - 1) * width, width, m.data() + size_t(i) * (width + 1) + 1);
    return m;
}

void needlines(const Transferlines &lines, long long count)
{
    if (count > lines.left())
        throw Transferfault{lines.number() + 1};
}

Transferfunction takefunction(Transferlines &lines, int columns, QString &unequal)
{
    Transferfunction tf;
    tf.N = takeinteger(lines);
    // Not a fault of the file: the function returns with only N set, and the error carries no line
    // number.
    if (tf.N != columns) {
        unequal = QStringLiteral("Unequal number of species in spreadsheet and transfer function");
        return tf;
    }
    tf.M = takeinteger(lines);
    if (tf.M < 1)
        throw Transferfault{lines.number()};
    tf.K = takeinteger(lines);
    if (tf.K < 1 || tf.K > tf.N)
        throw Transferfault{lines.number()};
    tf.F = takeinteger(lines);
    if (tf.F < 1 || tf.F > tf.K)
        throw Transferfault{lines.number()};
    // Checked before the matrices are read, in long long because N + M from the file could
    // overflow an int. The 1 is the line with the number of coefficients.
    needlines(lines, (long long)tf.N + tf.M + 1);
    tf.S = takematrix(lines, tf.N, tf.K);
    tf.A = takematrix(lines, tf.M, tf.N);
    const int Kb = takeinteger(lines);
    // The count must agree with F; F = 2 takes 1 + (4 + 6) / 2 = 6.
    if (Kb != cabfaccoefficients(tf.F))
        throw Transferfault{lines.number()};
    needlines(lines, Kb);
    tf.b.assign(Kb + 1, 0);
    for (int a = 1; a <= Kb; ++a)
        if (!transfernumber(lines.take(), tf.b[a]))
            throw Transferfault{lines.number()};
    return tf;
}

} // namespace transferfile

using namespace transferfile;

Transferread readtransferfunction(const QString &text, int columns)
{
    Transferread r;
    Transferlines lines(text);
    try {
        r.tf = takefunction(lines, columns, r.error);
    } catch (const Transferfault &fault) {
        // Drops whatever was read before the fault, so no half-filled function gets out.
        r.tf = {};
        r.line = fault.line;
        r.error = QStringLiteral("Invalid transfer function file (line %1)").arg(fault.line);
    }
    return r;
}

TarrayD transferestimates(const Transferfunction &tf, const Tmyarray &a)
{
    Cabfacaxes axes;
    axes.M = tf.M;
    axes.N = tf.N;
    axes.abund = tf.A;
    axes.Fpca = tf.S;
    axes.eigensretain = tf.K;
    Cabfacmodel model = cabfacmodel(axes, tf.F, {}, true);
    model.b = tf.b;
    TarrayD y(a.numrows + 1, NaN);
    for (int i = 1; i <= a.numrows; ++i) {
        const double *x = a.arr.data() + size_t(i) * size_t(a.arr.cols());
        // Reads columns 1..N, so the selection must have at least N columns; readtransferfunction
        // has matched N to the count it was given. A row of zeros keeps its NaN.
        if (std::any_of(x + 1, x + tf.N + 1, [](double v) { return v != 0; }))
            y[i] = cabfacpredict(axes, model, x);
    }
    return y;
}
