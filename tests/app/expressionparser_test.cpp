/*
 * Checks the formula parser apart from any table. A case in the value tables goes through check,
 * which parses one formula and compares either the value or the full message, while lookup
 * supplies a fixed set of variables, so the outcome depends on the formula text alone. The tests
 * group the rules: precedence, syntax, function domains, missing values, and the depth of nesting
 * the parser's stack allows.
 */
#include "app/expressionparser.h"
#include "numlib/arrays.h"
#include "testsupport.h"

#include <cmath>
#include <gtest/gtest.h>

namespace expressionparser_test {

namespace {

// Variables for the parser alone: X = 2, M is missing, %B = 5, %BAD cannot
// be read; every other name is unknown.
bool lookup(QStringView name, double &value, QString &failure)
{
    // Names arrive in upper case: the cases write x, m and %b in lower case and still get these
    // values. The return value only says whether the name is known, so %BAD returns true with a
    // failure text, which becomes the parser's message; an unknown name gives "Expected
    // expression" instead.
    if (name == u"X")
        value = 2;
    else if (name == u"M")
        value = missingcode;
    else if (name == u"%B")
        value = 5;
    else if (name == u"%BAD")
        failure = QStringLiteral("Invalid value \"q\" in row 1 column BAD");
    else
        return false;
    return true;
}

struct Case {
    const char *formula;
    double value;        // expected value when message is empty
    const char *message; // expected failure
};

void check(const Case &c)
{
    ExpressionParser p(lookup);
    const bool ok = p.Parse(QString::fromUtf8(c.formula));
    SCOPED_TRACE(c.formula);
    if (*c.message) {
        EXPECT_FALSE(ok);
        EXPECT_EQ(p.message(), QString::fromUtf8(c.message));
    } else {
        // Leaves check only, so the caller's loop goes on with the next case.
        ASSERT_TRUE(ok) << p.message().toStdString();
        // The tolerance is absolute up to 1 and relative above: 512 may be off by 5.12e-11.
        EXPECT_NEAR(p.value(), c.value, 1e-13 * std::max(1.0, std::fabs(c.value)));
    }
}

const double pi = 3.14159265358979323846;
const double M = missingcode;

} // namespace

TEST(ExpressionParser, PrecedenceAndAssociativity)
{
    // A sign belongs to its operand and binds tighter than ^, so -2^2 is 4. Powers group from the
    // right, 2^3^2 = 2^9 = 512; mod groups from the left, 17 mod 7 mod 2 = 3 mod 2 = 1, and takes
    // the sign of its left operand. Mod rounds its operands first, halves to even: 7.5 mod 2 = 8
    // mod 2 = 0 and 6.5 mod 4 = 6 mod 4 = 2.
    const Case cases[] = {
        {"2+3*4", 14, ""},        {"(2+3)*4", 20, ""},     {"10 - 2 - 3", 5, ""},    {"64/4/2", 8, ""},
        {"-2^2", 4, ""},          {"2^3^2", 512, ""},      {"2^-1", 0.5, ""},        {"-3*2", -6, ""},
        {"2--3", 5, ""},          {"2*-3", -6, ""},        {"2+-3", -1, ""},         {"-(2+3)", -5, ""},
        {"7 mod 3 * 2", 2, ""},   {"2 + 7 mod 3", 3, ""},  {"2^3 mod 5", 3, ""},     {"7 mod 2^2", 3, ""},
        {"5 mod 3", 2, ""},       {"17 mod 7 mod 2", 1, ""}, {"-7 mod 3", -1, ""},   {"7 mod -3", 1, ""},
        {"7.5 mod 2", 0, ""},     {"6.5 mod 4", 2, ""},    {"(2*7) mod 3", 2, ""},   {"(-2)^3", -8, ""},
        {"-2^3", -8, ""},         {"4^0.5", 2, ""},        {"0^2", 0, ""},           {"0^0", 1, ""},
        {"2*7 mod 3", 0, "Expected operator"},
        {"--3", 0, "Expected expression"},
        {"2^--1", 0, "Expected expression"},
    };
    for (const Case &c : cases)
        check(c);
}

TEST(ExpressionParser, NumbersAndSyntaxErrors)
{
    // A number ends where its form does, and an operator must follow: 1.2.3 stops after 1.2, and
    // 1e00002 after four exponent digits. An e straight after digits starts an exponent, so
    // 2exp(1) is a malformed number, not a missing operator.
    const Case cases[] = {
        {".5", 0.5, ""},      {".5+1", 1.5, ""},    {"2e3", 2000, ""},     {"2E-2", 0.02, ""},
        {"1.5E+2", 150, ""},  {"5.", 5, ""},        {"  7  ", 7, ""},      {"sqrt (16)", 4, ""},
        {"X*%b", 10, ""},     {"x+%B", 7, ""},
        {"", 0, "Expected expression"},
        {"   ", 0, "Expected expression"},
        {".", 0, "Expected expression"},
        {"1+.", 0, "Expected expression"},
        {"1.2.3", 0, "Expected operator"},
        {"2 3", 0, "Expected operator"},
        {"2x", 0, "Expected operator"},
        {"5mod3", 0, "Expected operator"},
        {"2)", 0, "Expected operator"},
        {"2!", 0, "Expected operator"},
        {"1,5", 0, "Expected operator"},
        {"1e00002", 0, "Expected operator"}, // at most four exponent digits
        {"foo", 0, "Expected expression"},
        {"2+foo", 0, "Expected expression"},
        {"2 foo", 0, "Expected operator"},
        {"sqrt_x", 0, "Expected expression"},
        {"2 # 3", 0, "Expected operator"},
        {"sqrt 16", 0, "Expected opening parenthesis"},
        {"(2", 0, "Expected operator or closing parenthesis."},
        {"sin(0", 0, "Expected operator or closing parenthesis."},
        {"sin(0 2)", 0, "Expected operator or closing parenthesis."},
        {"2e", 0, "Malformed number"},
        {"2E+", 0, "Malformed number"},
        {"2exp(1)", 0, "Malformed number"},
        {"1e999", 0, "Malformed number"},
        {"1/0+", 0, "Expected expression"}, // the syntax error wins over the math error
        {"!", 0, "Evaluation stopped by \"!\""},
        {"-!", 0, "Expected expression"},
    };
    for (const Case &c : cases)
        check(c);
}

TEST(ExpressionParser, FunctionsAndDomains)
{
    // round takes halves to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. exp has two
    // limits: 11357 is refused as an argument, while 800 passes that check and fails because the
    // result exceeds a double. 5 mod 0.4 divides by zero because 0.4 rounds to 0.
    const Case cases[] = {
        {"abs(-2)", 2, ""},        {"atan(1)", pi / 4, ""},    {"asin(1)", pi / 2, ""},   {"asin(-1)", -pi / 2, ""},
        {"cos(0)", 1, ""},         {"exp(1)", std::exp(1.0), ""}, {"ln(exp(2))", 2, ""},  {"round(2.5)", 2, ""},
        {"round(3.5)", 4, ""},     {"round(-2.5)", -2, ""},    {"round(2.6)", 3, ""},     {"sin(pi_is_not_a_name)", 0, "Expected expression"},
        {"sin(0)", 0, ""},         {"sqr(3)", 9, ""},          {"sqrt(2)", std::sqrt(2.0), ""}, {"sqrt(0)", 0, ""},
        {"trunc(-2.7)", -2, ""},   {"trunc(2.7)", 2, ""},      {"ABS(-1)", 1, ""},        {"Sqr(-4)", 16, ""},
        {"exp(-11356)", 0, ""},    {"round(1e9)", 1e9, ""},
        {"ln(0)", 0, "Argument out of range in LN(0)"},
        {"ln(-1)", 0, "Argument out of range in LN(-1)"},
        {"asin(2)", 0, "Argument out of range in ASIN(2)"},
        {"sqrt(-1)", 0, "Argument out of range in SQRT(-1)"},
        {"exp(11357)", 0, "Argument out of range in EXP(11357)"},
        {"round(2e9)", 0, "Argument out of range in ROUND(2000000000)"},
        {"trunc(-1e10)", 0, "Argument out of range in TRUNC(-10000000000)"},
        {"cos(1e19)", 0, "Argument out of range in COS(1E19)"},
        {"1/0", 0, "Division by zero"},
        {"5 mod 0.4", 0, "Division by zero in mod"},
        {"1e19 mod 3", 0, "Operand of mod too large"},
        {"0^-1", 0, "Numerical overflow or undefined result"},
        {"(-8)^(1/3)", 0, "Numerical overflow or undefined result"},
        {"1e300*1e300", 0, "Numerical overflow or undefined result"},
        {"exp(800)", 0, "Numerical overflow or undefined result"},
        {"ln(0)+1/0", 0, "Argument out of range in LN(0)"}, // the first math error is reported
        {"%bad+1", 0, "Invalid value \"q\" in row 1 column BAD"},
    };
    for (const Case &c : cases)
        check(c);
}

TEST(ExpressionParser, MissingValuesPropagate)
{
    // A missing operand wins over the rules of arithmetic: m*0 is not 0, m^0 is not 1, and m/0 or
    // ln(m) is no failure.
    const Case cases[] = {
        {"m", M, ""},        {"m+1", M, ""},      {"1-m", M, ""},      {"m*0", M, ""},     {"m/0", M, ""},
        {"0/m", M, ""},      {"m^0", M, ""},      {"m mod 0", M, ""},  {"-m", M, ""},      {"(m)", M, ""},
        {"sqrt(m)", M, ""},  {"ln(m)", M, ""},    {"abs(m)*2+1", M, ""},
    };
    for (const Case &c : cases)
        check(c);
}

TEST(ExpressionParser, StackLimit)
{
    auto nested = [](int depth, const QString &open, const QString &inner, const QString &close) {
        return open.repeated(depth) + inner + close.repeated(depth);
    };
    auto chain = [](int count) {
        QStringList xs;
        for (int k = 0; k < count; ++k)
            xs << QStringLiteral("1"); // x = 2 would overflow
        return xs.join(QLatin1Char('^'));
    };
    // ^ groups from the right, so a chain keeps its operands stacked until the last one is read;
    // seven fit. A function call takes more room than a plain parenthesis: six sqrt levels fit
    // against twelve.
    struct StackCase {
        QString formula;
        bool fits;
    } cases[] = {
        {nested(12, "(", "x", ")"), true},        {nested(13, "(", "x", ")"), false},
        {chain(7), true},                         {chain(8), false},
        {nested(6, "sqrt(", "x", ")"), true},     {nested(7, "sqrt(", "x", ")"), false},
    };
    for (const StackCase &c : cases) {
        SCOPED_TRACE(c.formula.toStdString());
        ExpressionParser p(lookup);
        EXPECT_EQ(p.Parse(c.formula), c.fits);
        if (!c.fits) {
            EXPECT_TRUE(p.syntaxError());
            EXPECT_EQ(p.message(), "Parser stack overflow");
        }
    }
}

} // namespace expressionparser_test
