#include "platform/numberformat.h"
#include "platform/resultnumber.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace numfmt {

namespace {

std::atomic<char> g_separator{'.'};

// Decimal digits of |v| rounded to `precision` significant digits, and the
// decimal exponent of the first digit (|v| ~ d1.d2d3... x 10^exp).
struct Digits {
    std::string digits; // exactly `precision` characters
    int exp = 0;
};

// Scientific digits of a >= 0 with `count` significant digits, rounded to
// nearest with ties to even on the exact binary value (std::to_chars is
// exact and, unlike printf, ignores the C locale).
Digits toCharsDigits(double a, int count)
{
    char buf[800];
    const auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, count - 1);
    Digits d;
    const char *p = buf;
    for (; p != res.ptr && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            d.digits += *p;
    if (p != res.ptr)
        std::from_chars(p + 1 + (p[1] == '+'), res.ptr, d.exp);
    return d;
}

// True when the exact value of a lies halfway between two numbers of
// `precision` significant digits.
bool isExactTie(double a, int precision)
{
    // Every double's exact expansion has fewer than 770 significant digits.
    const Digits exact = toCharsDigits(a, 770);
    if (exact.digits[precision] != '5')
        return false;
    return exact.digits.find_first_not_of('0', precision + 1) == std::string::npos;
}

// Rounds to `precision` significant digits, halves away from zero, as
// people round and as the program has always shown its numbers.
Digits roundedDigits(double v, int precision)
{
    const double a = std::fabs(v);
    Digits d = toCharsDigits(a, precision);
    // A tie can only hide behind the digits "500..." that follow.
    const Digits longer = toCharsDigits(a, precision + 3);
    if (longer.exp != d.exp || longer.digits.compare(precision, 3, "500") != 0 || !isExactTie(a, precision))
        return d;
    // Ties to even went down where we go up: add one unit in the last place.
    d.digits = longer.digits.substr(0, precision);
    int k = precision - 1;
    while (k >= 0 && d.digits[k] == '9')
        d.digits[k--] = '0';
    if (k >= 0) {
        ++d.digits[k];
    } else {
        d.digits.insert(0, 1, '1');
        d.digits.pop_back();
        ++d.exp;
    }
    return d;
}

void stripTrailingZeros(std::string &s)
{
    while (!s.empty() && s.back() == '0')
        s.pop_back();
}

std::string exponentText(int e, int expDigits, bool plusSign)
{
    std::string out = "E";
    if (e < 0)
        out += '-';
    else if (plusSign)
        out += '+';
    std::string num = std::to_string(std::abs(e));
    if (static_cast<int>(num.size()) < expDigits)
        num.insert(0, expDigits - num.size(), '0');
    return out + num;
}

std::string scientific(bool negative, const Digits &d, bool trimZeros, int expDigits, bool plusSign, char sep)
{
    std::string mant = d.digits.substr(1);
    if (trimZeros)
        stripTrailingZeros(mant);
    std::string out = negative ? "-" : "";
    out += d.digits[0];
    if (!mant.empty()) {
        out += sep;
        out += mant;
    }
    return out + exponentText(d.exp, expDigits, plusSign);
}

// The rounded digits written without exponent, trailing zeros dropped.
std::string positional(bool negative, const Digits &d, char sep)
{
    std::string intPart, fracPart;
    if (d.exp >= 0) {
        const size_t intDigits = static_cast<size_t>(d.exp) + 1;
        intPart = d.digits.substr(0, intDigits);
        if (intPart.size() < intDigits)
            intPart.append(intDigits - intPart.size(), '0');
        if (intDigits < d.digits.size())
            fracPart = d.digits.substr(intDigits);
    } else {
        intPart = "0";
        fracPart = std::string(-d.exp - 1, '0') + d.digits;
    }
    stripTrailingZeros(fracPart);
    std::string out = negative ? "-" : "";
    out += intPart;
    if (!fracPart.empty()) {
        out += sep;
        out += fracPart;
    }
    return out;
}

// Exact conversion of short decimals without the general algorithm: when the
// digits form an integer below 2^53 and the power of ten is at most 22, one
// multiplication or division rounds correctly. Returns false otherwise.
bool fastPath(const char *s, size_t n, double &out)
{
    static const double pow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    size_t i = 0;
    bool negative = false;
    if (s[i] == '+' || s[i] == '-')
        negative = s[i++] == '-';
    std::uint64_t mantissa = 0;
    int digits = 0, fraction = 0;
    bool afterPoint = false;
    for (; i < n; ++i) {
        const char c = s[i];
        if (c == '.') {
            afterPoint = true;
            continue;
        }
        if (c < '0' || c > '9')
            break;
        if (mantissa == 0 && c == '0') { // leading zeros cost no precision
            fraction += afterPoint;
            continue;
        }
        if (++digits > 15)
            return false;
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
        fraction += afterPoint;
    }
    int exponent = 0;
    if (i < n) { // 'e'
        ++i;
        bool expNegative = false;
        if (s[i] == '+' || s[i] == '-')
            expNegative = s[i++] == '-';
        for (; i < n; ++i) {
            exponent = exponent * 10 + (s[i] - '0');
            if (exponent > 400)
                return false;
        }
        if (expNegative)
            exponent = -exponent;
    }
    const int power = exponent - fraction;
    if (power < -22 || power > 22)
        return mantissa == 0 && (out = negative ? -0.0 : 0.0, true);
    const double m = static_cast<double>(mantissa);
    const double v = power < 0 ? m / pow10[-power] : m * pow10[power];
    out = negative ? -v : v;
    return true;
}

// Whether a number that std::from_chars found out of range lies below the
// smallest double rather than above the largest: the power of ten of its
// leading digit is negative. text is the normalised "d.ddde-ddd" form.
bool belowSmallest(std::string_view text)
{
    const size_t e = text.find('e');
    long power = 0;
    if (e != std::string_view::npos) {
        for (size_t i = e + 1; i < text.size(); ++i)
            if (text[i] >= '0' && text[i] <= '9')
                power = std::min(power * 10 + (text[i] - '0'), 100000L);
        if (text[e + 1] == '-')
            power = -power;
    }
    const std::string_view mantissa = text.substr(0, e);
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    const size_t lead = mantissa.find_first_of("123456789");
    if (lead == std::string_view::npos)
        return false;
    power += lead < point ? long(point - lead) - 1 : -long(lead - point);
    return power < 0;
}

// Up to the 20 significant digits that write a double near 1e15 to its
// step (1000000000000002.125: 16 before the separator, 4 for a step of 2^-4).
int clampPrecision(int precision) { return precision < 1 ? 1 : (precision > 20 ? 20 : precision); }

} // namespace

char decimalSeparator() { return g_separator.load(std::memory_order_relaxed); }
void setDecimalSeparator(char sep) { g_separator.store(sep, std::memory_order_relaxed); }

SeparatorGuard::SeparatorGuard(char sep) : saved_(decimalSeparator()) { setDecimalSeparator(sep); }
SeparatorGuard::~SeparatorGuard() { setDecimalSeparator(saved_); }

namespace {

// Values whose general form has no exponent whatever the rounding (from
// 0.0001 up to 10^(precision-1)) take one correctly rounded conversion; it
// writes the same digits as the general algorithm below, which is several
// times slower. The graph writers format millions of such numbers.
// The conversion rounds ties to even, so exact halves are left to
// roundedDigits: at a tie, v * 10^k (k the decimals kept) is an integer and
// a half below 2^53, which the product represents exactly; a product that
// only looks like a tie goes the slow way too.
bool positionalFastPath(double v, int precision, char sep, std::string &out)
{
    static const double pow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                                   1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
    // The nearest doubles to 10^-3 .. 10^14 all lie above the powers, so
    // comparing with them finds the decimal exponent exactly.
    static const double decades[] = {1e-3, 1e-2, 1e-1, 1e0,  1e1,  1e2,  1e3,  1e4,  1e5,
                                     1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14};
    const double a = std::fabs(v);
    if (precision > 15 || !(a >= 1e-4 && a < pow10[precision - 1]))
        return false;
    int e = -4; // 10^e <= a < 10^(e+1)
    while (a >= decades[e + 4])
        ++e;
    const double scaled = a * pow10[precision - 1 - e];
    if (scaled - std::floor(scaled) == 0.5)
        return false;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, precision);
    out.assign(buf, res.ptr);
    if (sep != '.') {
        const auto dot = out.find('.');
        if (dot != std::string::npos)
            out[dot] = sep;
    }
    return true;
}

// The texts of general and plain that need no digit rounding below: "NA",
// "0" and the positional ones.
bool withoutRounding(double v, int precision, char sep, std::string &out)
{
    if (!std::isfinite(v))
        out = "NA";
    else if (v == 0)
        out = "0";
    else
        return positionalFastPath(v, precision, sep, out);
    return true;
}

} // namespace

std::string general(double v, int precision, int expDigits, char sep)
{
    precision = clampPrecision(precision);
    if (std::string text; withoutRounding(v, precision, sep, text))
        return text;
    const Digits d = roundedDigits(v, precision);
    const bool negative = v < 0;
    const bool useFixed = d.exp >= -4 && d.exp < precision;
    if (!useFixed)
        return scientific(negative, d, true, expDigits, false, sep);

    return positional(negative, d, sep);
}

std::string shortest(double v, int precision, double tolerance, int expDigits, char sep)
{
    constexpr int RoundTripDigits = 17;
    precision = std::clamp(precision, 1, RoundTripDigits);
    for (;; ++precision) {
        std::string text = general(v, precision, expDigits, sep);
        double back = 0;
        if (precision == RoundTripDigits || !std::isfinite(v) ||
            (parse(text, back, sep) && std::fabs(back - v) <= tolerance))
            return text;
    }
}

std::string plain(double v, int precision, char sep)
{
    precision = clampPrecision(precision);
    if (std::string text; withoutRounding(v, precision, sep, text))
        return text;
    return positional(v < 0, roundedDigits(v, precision), sep);
}

std::string fixed(double v, int decimals, int precision, char sep)
{
    if (!std::isfinite(v))
        return "NA";
    precision = clampPrecision(precision);
    decimals = std::clamp(decimals, 0, 18);
    Digits d;
    if (v != 0) {
        const Digits sig = roundedDigits(v, precision);
        if (sig.exp >= precision)
            return scientific(v < 0, sig, false, 3, true, sep);
        // Round at the last decimal shown: keep the digits down to it.
        const Digits full = toCharsDigits(std::fabs(v), 17);
        const int keep = full.exp + 1 + decimals;
        if (keep > 0)
            d = roundedDigits(v, keep);
        else if (keep == 0 && full.digits[0] >= '5')
            d = {"1", -decimals}; // rounds up to one unit in the last decimal
    }
    // Lay the digits out with exactly `decimals` decimals.
    // Zero (no digits) and a value below one keep the integer part "0".
    std::string intPart(1, '0'), fracPart(decimals, '0');
    if (!d.digits.empty() && d.exp >= 0) {
        intPart = d.digits.substr(0, d.exp + 1);
        intPart.append(std::max(0, d.exp + 1 - static_cast<int>(d.digits.size())), '0');
        for (int k = d.exp + 1, f = 0; k < static_cast<int>(d.digits.size()) && f < decimals; ++k, ++f)
            fracPart[f] = d.digits[k];
    } else {
        for (int k = 0; k < static_cast<int>(d.digits.size()); ++k) {
            const int f = -d.exp - 1 + k;
            if (f < decimals)
                fracPart[f] = d.digits[k];
        }
    }
    const bool zero = intPart.find_first_not_of('0') == std::string::npos &&
                      fracPart.find_first_not_of('0') == std::string::npos;
    std::string out = v < 0 && !zero ? "-" : "";
    out += intPart;
    if (decimals > 0) {
        out += sep;
        out += fracPart;
    }
    return out;
}

std::string exponent(double v, int precision, int expDigits, char sep)
{
    if (!std::isfinite(v))
        return "NA";
    precision = clampPrecision(precision);
    Digits d;
    if (v == 0) {
        d.digits = std::string(precision, '0');
        d.exp = 0;
    } else {
        d = roundedDigits(v, precision);
    }
    return scientific(v < 0, d, false, expDigits, true, sep);
}

bool parse(std::string_view s, double &value, char sep, char altSep)
{
    size_t i = 0, n = s.size();
    while (i < n && s[i] == ' ')
        ++i;
    while (n > i && s[n - 1] == ' ')
        --n;
    if (i == n)
        return false;
    // The number in the form from_chars reads is never longer than the
    // text: on the stack as a rule, on the heap for a very long one.
    char small[128];
    std::unique_ptr<char[]> large;
    char *buf = small;
    if (n - i > sizeof small) {
        large.reset(new char[n - i]);
        buf = large.get();
    }
    size_t k = 0;
    auto put = [&](char c) { buf[k++] = c; };
    if (s[i] == '+' || s[i] == '-')
        put(s[i++]);
    int mantissaDigits = 0;
    bool seenSep = false;
    for (; i < n; ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            ++mantissaDigits;
            put(c);
        } else if ((c == sep || (altSep && c == altSep)) && !seenSep) {
            seenSep = true;
            put('.');
        } else {
            break;
        }
    }
    if (mantissaDigits == 0)
        return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        put('e');
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-'))
            put(s[i++]);
        int expDigits = 0;
        for (; i < n && s[i] >= '0' && s[i] <= '9'; ++i, ++expDigits)
            put(s[i]);
        if (expDigits == 0)
            return false;
    }
    if (i != n)
        return false;
    double v = 0;
    if (fastPath(buf, k, v)) {
        value = v;
        return true;
    }
    const char *begin = buf[0] == '+' ? buf + 1 : buf;
    const auto res = std::from_chars(begin, buf + k, v);
    if (res.ec == std::errc::result_out_of_range && res.ptr == buf + k && belowSmallest({begin, buf + k})) {
        value = buf[0] == '-' ? -0.0 : 0.0; // too small for a double: zero, as everywhere else
        return true;
    }
    if (res.ec != std::errc() || res.ptr != buf + k || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool parse(const QString &text, double &value, char sep)
{
    const QByteArray utf8 = text.toUtf8();
    return parse(std::string_view(utf8.constData(), utf8.size()), value, sep);
}

QString roundedToFit(const QString &text, const std::function<bool(const QString &)> &fits)
{
    const QByteArray utf8 = text.toUtf8();
    const std::string_view shown(utf8.constData(), static_cast<size_t>(utf8.size()));
    double value = 0;
    if (!parse(shown, value, '.', ',') || !std::isfinite(value))
        return {};
    const char sep = shown.find(',') != std::string_view::npos   ? ','
                     : shown.find('.') != std::string_view::npos ? '.'
                                                                 : decimalSeparator();
    for (int precision = 15; precision >= 1; --precision) {
        const QString rounded = QString::fromStdString(general(value, precision, 0, sep));
        if (fits(rounded))
            return rounded;
    }
    return QStringLiteral("#");
}

int distinctprecision(std::vector<double> values, int precision, const Digitsformat &format)
{
    const auto text = [&format](double v, int p) { return format ? format(v, p) : general(v, p, 0, '.'); };
    std::erase_if(values, [](double v) { return !std::isfinite(v); });
    if (!std::is_sorted(values.begin(), values.end()))
        std::sort(values.begin(), values.end());
    // Rounding keeps the order, so neighbours in sorted order that print
    // differently leave every pair of differing values printing differently.
    int p = precision;
    for (std::size_t i = 1; i < values.size() && p < 15; ++i) {
        const double a = values[i - 1], b = values[i], size = std::max(std::fabs(a), std::fabs(b));
        // Values within the rounding the doubles carry at their size (8
        // units in the last place, as numlib's valuerounding) are the same
        // figure; a share of the size would merge values far from 0 that
        // the doubles hold apart (2^40 + 0.5 and 2^40 + 0.75).
        if (b - a <= 8 * DBL_EPSILON * size)
            continue;
        // In the general format values more than a unit of their p-th digit
        // apart round apart: only closer ones are written out (ten units, for
        // a logarithm that rounds below a power of ten).
        if (!format && b - a > 10 * std::pow(10.0, std::floor(std::log10(size)) - p + 1))
            continue;
        while (p < 15 && text(a, p) == text(b, p))
            ++p;
    }
    return p;
}

QStringList distincttexts(const std::vector<double> &values, int precision, int expDigits, char sep)
{
    const int digits = distinctprecision(values, precision);
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(values.size()));
    for (const double v : values)
        texts << QString::fromStdString(general(v, digits, expDigits, sep));
    return texts;
}

namespace {

// The digits that write every double of |magnitude| exactly where its step
// is a fraction of 2^-4 or more (magnitudes from about 1.4e14 to 9e15): the
// whole digits and every decimal of the step; 0 elsewhere.
int exactdigits(double magnitude)
{
    magnitude = std::fabs(magnitude);
    if (!(magnitude > 0) || !std::isfinite(magnitude))
        return 0;
    const double step = std::nextafter(magnitude, HUGE_VAL) - magnitude;
    const int halvings = -std::ilogb(step); // step = 2^-halvings
    return halvings > 0 && halvings <= 4 ? static_cast<int>(std::floor(std::log10(magnitude))) + 1 + halvings : 0;
}

} // namespace

int heldprecision(double magnitude)
{
    magnitude = std::fabs(magnitude);
    if (!(magnitude > 0) || !std::isfinite(magnitude))
        return 15;
    // Up to 15 digits, or as many as reach the double's own step: every
    // decimal of it where exactdigits writes them (means 0.625 apart at 1e15
    // read 1000000000000002.125 and 1000000000000002.75), else the digits
    // down to its first.
    const double step = std::nextafter(magnitude, HUGE_VAL) - magnitude;
    const int whole = static_cast<int>(std::floor(std::log10(magnitude))) + 1;
    return std::max({15, exactdigits(magnitude), static_cast<int>(std::floor(whole - std::log10(step)))});
}

int spreadprecision(double magnitude, double spread, int precision)
{
    magnitude = std::fabs(magnitude);
    spread = std::fabs(spread);
    if (!std::isfinite(spread) || !std::isfinite(magnitude))
        return precision;
    // Without spread the figure is the data's value: all the digits they are
    // shown with.
    if (spread == 0)
        return magnitude > 0 ? std::max(precision, 15) : precision;
    if (!(magnitude > spread))
        return precision;
    const int needed = static_cast<int>(std::ceil(std::log10(magnitude / spread))) + 4;
    return std::max(precision, std::min(needed, heldprecision(magnitude)));
}

double jointspread(const std::vector<double> &spreads)
{
    double smallest = 0;
    for (const double s : spreads)
        if (s > 0 && (smallest == 0 || s < smallest))
            smallest = s;
    return smallest;
}

QString statistic(double v, int precision)
{
    // The whole digits of the value as rounded (9999.7 has five).
    while (precision < 15 && std::fabs(v) >= 1 && std::isfinite(v) && result(v, precision).contains(QLatin1Char('E')))
        ++precision;
    return result(v, precision);
}

QString spreadresult(double v, double spread, int precision, int expDigits)
{
    return gen(v, spreadprecision(v, spread, precision), expDigits);
}

// The 15 digits data are shown with, or the more a value near 1e15 holds.
QString datumresult(double v, int expDigits) { return gen(v, std::max(15, exactdigits(v)), expDigits); }

QString locationresult(double v, double spread, std::span<const double> ascending, int precision, int expDigits)
{
    return std::binary_search(ascending.begin(), ascending.end(), v) ? datumresult(v, expDigits)
                                                                     : spreadresult(v, spread, precision, expDigits);
}

double estimatespread(double spread, double standarderror)
{
    return std::isfinite(standarderror) && standarderror > 0 && !(standarderror >= spread) ? standarderror : spread;
}

QStringList spreadtexts(const std::vector<double> &values, double spread, int precision, int expDigits, char sep)
{
    return spreadtexts(values, std::vector<double>(values.size(), spread), precision, expDigits, sep);
}

QStringList spreadtexts(const std::vector<double> &values, const std::vector<double> &spreads, int precision,
                        int expDigits, char sep)
{
    const int distinct = distinctprecision(values, precision);
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        texts << QString::fromStdString(general(values[i], spreadprecision(values[i], spreads[i], distinct), expDigits, sep));
    return texts;
}

} // namespace numfmt
