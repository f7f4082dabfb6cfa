/*
 * Computes the value of an equation text at a given x by recursive descent. The entry function
 * strips the leading "y =" and the trailing clause that defines u, then hands the rest to a reader
 * whose methods call each other from the loosest binding to the tightest, sharing one position and
 * one success flag.
 */
#include "printedequation.h"

#include <cmath>
#include <limits>

namespace printedequation {

namespace {

class Reader {
public:
    Reader(const QString &text, long double x, long double u) : s(text), x(x), u(u) {}

    long double whole()
    {
        const long double v = sum();
        skip();
        // Text left unread, such as the ")" in "2x)", makes the result NaN even if the part before
        // it was read.
        return ok && i == s.size() ? v : std::numeric_limits<long double>::quiet_NaN();
    }

private:
    void skip()
    {
        while (i < s.size() && s[i].isSpace())
            ++i;
    }
    QChar peek()
    {
        skip();
        // The null character at the end equals no sign or letter the callers test for, so they
        // need no end check.
        return i < s.size() ? s[i] : QChar();
    }
    bool take(QChar c)
    {
        if (peek() != c)
            return false;
        ++i;
        return true;
    }

    long double sum()
    {
        long double v = product();
        for (;;) {
            if (take('+'))
                v += product();
            else if (take('-'))
                v -= product();
            else
                return v;
        }
    }

    long double product()
    {
        long double v = signedpower();
        // An implied product ranks with * and / and runs left to right: "1/2x" at x = 4 is (1/2)*4
        // = 2.
        for (;;) {
            const QChar c = peek();
            if (take('*'))
                v *= signedpower();
            else if (take('/'))
                v /= signedpower();
            else if (c == 'x' || c == 'u' || c == 'e' || c == '(' || c.isDigit())
                v *= signedpower(); // a product written without a sign
            else
                return v;
        }
    }

    // The sign binds looser than the power, so "-x^2" at x = 3 is -9. The exponent recurses here,
    // which allows "2^-1" and makes "2^3^2" equal 2^9 = 512.
    long double signedpower()
    {
        if (take('-'))
            return -signedpower();
        if (take('+'))
            return signedpower();
        const long double base = primary();
        return take('^') ? std::pow(base, signedpower()) : base;
    }

    long double primary()
    {
        const QChar c = peek();
        if (take('(')) {
            const long double v = sum();
            ok = ok && take(')');
            return v;
        }
        if (c == 'x' || c == 'u') {
            ++i;
            const long double v = c == 'x' ? x : u;
            // "x2": the power written right after the variable.
            const qsizetype start = i;
            // Blanks aren't skipped here: at x = 3, "x2" is 9 but "x 2" is the product 6.
            while (i < s.size() && s[i].isDigit())
                ++i;
            return i > start ? std::pow(v, s.mid(start, i - start).toInt()) : v;
        }
        if (s.mid(i, 4) == QLatin1String("exp(")) {
            i += 4;
            const long double v = std::exp(sum());
            ok = ok && take(')');
            return v;
        }
        return number();
    }

    long double number()
    {
        const qsizetype start = i;
        while (i < s.size() && (s[i].isDigit() || s[i] == '.'))
            ++i;
        if (i < s.size() && s[i] == 'E') {
            ++i;
            if (i < s.size() && (s[i] == '-' || s[i] == '+'))
                ++i;
            while (i < s.size() && s[i].isDigit())
                ++i;
        }
        bool read = false;
        const long double v = std::strtold(s.mid(start, i - start).toLatin1().constData(), nullptr);
        s.mid(start, i - start).toDouble(&read);
        ok = ok && read;
        return v;
    }

    // A reference, so the text must outlive the reader.
    const QString &s;
    long double x, u;
    qsizetype i = 0;
    bool ok = true;
};

} // namespace

long double evaluate(const QString &equation, long double x)
{
    QString text = equation.trimmed();
    if (text.startsWith(QLatin1String("y =")))
        text = text.mid(3);
    long double u = x;
    const qsizetype said = text.indexOf(QLatin1String(", u = x"));
    if (said >= 0) {
        bool read = false;
        // The 7 skips ", u = x"; blanks go so that "- 13" reads as -13. At x = 20, u is then 7.
        const QString centre = text.mid(said + 7).remove(' ');
        const long double c = std::strtold(centre.toLatin1().constData(), nullptr);
        centre.toDouble(&read);
        if (!read)
            return std::numeric_limits<long double>::quiet_NaN();
        u = x + c; // "x-13" adds -13
        text = text.left(said);
    }
    return Reader(text, x, u).whole();
}

} // namespace printedequation
