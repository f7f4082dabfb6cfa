/*
 * Evaluates a formula while parsing it, with a shift-reduce parser and no syntax tree. Parse looks
 * at the state on top of the stack and at one token ahead: Shift pushes that token and fetches the
 * next, Reduce replaces the entries of a finished rule by its value, and GotoState gives the state
 * that follows. The state and rule numbers are shared between these methods and must be changed
 * together. Syntax errors end the loop through TokenError; math errors are remembered in MathError
 * and make Parse return false at the end.
 */
#include "app/expressionparser.h"

#include "numlib/arrays.h"
#include "platform/numberformat.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

// A row's position is cast to a Function by scanName and used as an index again by applyFunction,
// so the rows must stand in the order of that enumeration.
struct FunctionName {
    const char *name;
    double low, high; // valid arguments, ends included
};
// In the order the scanner tries them.
constexpr std::array<FunctionName, 11> functionNames = {{
    {"ABS", -HUGE_VAL, HUGE_VAL},
    {"ATAN", -HUGE_VAL, HUGE_VAL},
    {"ASIN", -1, 1},
    {"COS", -9e18, 9e18},
    {"EXP", -11356, 11356},
    {"LN", 0, HUGE_VAL}, // 0 itself is refused below
    {"ROUND", -1e9, 1e9},
    {"SIN", -9e18, 9e18},
    {"SQRT", 0, HUGE_VAL},
    {"SQR", -HUGE_VAL, HUGE_VAL},
    {"TRUNC", -1e9, 1e9},
}};

bool isAsciiLetter(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isNameChar(QChar c) { return isAsciiLetter(c) || isDigit(c) || c == u'_'; }

// The name must be in capitals. The final test demands equal lengths: for "SQRT" against "SQR" the
// loop matches three characters, but the run has four.
bool equalsUpper(QStringView run, const char *name)
{
    qsizetype k = 0;
    for (; name[k]; ++k)
        if (k >= run.size() || run[k].toUpper() != QLatin1Char(name[k]))
            return false;
    return k == run.size();
}

// The general real power: x^0 is 1, 0^y is 0 for y > 0; integral exponents
// allow a negative base. Undefined or overflowing powers give a non-finite
// value, which the caller reports.
double realpower(double base, double exponent)
{
    if (exponent == 0)
        return 1;
    if (base == 0 && exponent > 0)
        return 0;
    // (-2)^3 gives -8, while (-8)^0.5 gives NaN and 0^-1 infinity, both caught by the test in
    // Reduce.
    return std::pow(base, exponent);
}

QString syntaxMessage(int code)
{
    switch (code) {
    case 1: return QStringLiteral("Parser stack overflow");
    case 3: return QStringLiteral("Expected expression");
    case 4: return QStringLiteral("Expected operator");
    case 5: return QStringLiteral("Expected opening parenthesis");
    case 6: return QStringLiteral("Expected operator or closing parenthesis.");
    default: return QStringLiteral("Malformed number");
    }
}

} // namespace

QString ExpressionParser::message() const
{
    if (TokenError != 0)
        return syntaxMessage(TokenError);
    return mathCause;
}

void ExpressionParser::setMathError(const QString &cause)
{
    // The first cause is kept, as later ones may just follow from the value carried on after it.
    if (!MathError)
        mathCause = cause;
    MathError = true;
}

// ---- Scanner ----

ExpressionParser::TokenTypes ExpressionParser::NextToken()
{
    while (Position < FInput.size() && FInput[Position] == u' ')
        ++Position;
    if (Position >= FInput.size())
        return TokenTypes::EOL;
    const QChar c = FInput[Position];
    if (c == u'!')
        return TokenTypes::ERR;
    if (c == u'.' || isDigit(c))
        return scanNumber();
    if (c == u'%' || isAsciiLetter(c))
        return scanName();
    ++Position;
    switch (c.unicode()) {
    case u'(': return TokenTypes::OParen;
    case u')': return TokenTypes::CParen;
    case u'*': return TokenTypes::Times;
    case u'+': return TokenTypes::Plus;
    case u'-': return TokenTypes::Minus;
    case u'/': return TokenTypes::Divide;
    case u'^': return TokenTypes::Expo;
    default: return TokenTypes::Bad;
    }
}

// Digits with at most one ".", then an optional exponent "E", its sign and
// at most four digits (a fifth digit starts the next token).
ExpressionParser::TokenTypes ExpressionParser::scanNumber()
{
    std::string text;
    // p runs ahead while Position stays at the start of the number until it has been read. In
    // "1.5.2" the second point ends the number, and ".2" becomes the next token.
    qsizetype p = Position;
    bool point = false;
    for (; p < FInput.size(); ++p) {
        const QChar c = FInput[p];
        if (c == u'.' && !point)
            point = true;
        else if (!isDigit(c))
            break;
        text += static_cast<char>(c.unicode());
    }
    if (text == ".")
        return TokenTypes::Bad;
    if (p < FInput.size() && (FInput[p] == u'E' || FInput[p] == u'e')) {
        text += 'E';
        ++p;
        if (p < FInput.size() && (FInput[p] == u'+' || FInput[p] == u'-'))
            text += static_cast<char>(FInput[p++].unicode());
        for (int k = 0; k < 4 && p < FInput.size() && isDigit(FInput[p]); ++k)
            text += static_cast<char>(FInput[p++].unicode());
    }
    double v = 0;
    if (!numfmt::parse(text, v, '.')) {
        // Code 7 ends the loop in Parse, so the EOL returned here is never taken for the end of
        // the formula.
        MathError = true;
        TokenError = 7;
        return TokenTypes::EOL;
    }
    CurrToken.Value = v;
    Position = p;
    return TokenTypes::Num;
}

// A function name, the operator "mod", or a variable. Function names match
// only the whole run of letters, digits and "_" (so "sqrt" is not SQR and
// "mod3" is not the operator).
ExpressionParser::TokenTypes ExpressionParser::scanName()
{
    qsizetype end = Position;
    while (end < FInput.size() && isNameChar(FInput[end]))
        ++end;
    // For a name starting with "%" this run is empty and matches no function, so the scan falls
    // through to the variable.
    const QStringView run = FInput.mid(Position, end - Position);
    for (size_t k = 0; k < functionNames.size(); ++k)
        if (equalsUpper(run, functionNames[k].name)) {
            CurrToken.FuncName = static_cast<Function>(k);
            Position = end;
            return TokenTypes::Func;
        }
    if (equalsUpper(run, "MOD")) {
        Position = end;
        return TokenTypes::Modu;
    }
    // A variable: the run of "%", letters, digits and "_".
    end = Position;
    while (end < FInput.size() && (isNameChar(FInput[end]) || FInput[end] == u'%'))
        ++end;
    const QString name = FInput.mid(Position, end - Position).toString().toUpper();
    Position = end;
    QString failure;
    double v = 0;
    // A false return means an unknown name and ends as a syntax error; a failure text means a
    // known name without a usable value, which is a math error, so parsing goes on.
    if (!lookup_(name, v, failure))
        return TokenTypes::Bad;
    if (!failure.isEmpty())
        setMathError(failure);
    CurrToken.Value = v;
    return TokenTypes::Num;
}

// ---- Parser ----

void ExpressionParser::Push(const TokenRec &token)
{
    if (StackTop == StackSize) {
        TokenError = 1;
        return;
    }
    Stack[++StackTop] = token;
}

void ExpressionParser::Shift(int state)
{
    // The token must be pushed before NextToken overwrites the value or function in CurrToken.
    CurrToken.State = state;
    Push(CurrToken);
    TokenType = NextToken();
}

int ExpressionParser::GotoState(int production) const
{
    const int s = Stack[StackTop].State;
    // The states in which an operand may begin: the start, after "(" (9, or 20 for a function),
    // and after + - * / ^ and mod (12 to 16 and 40).
    const bool operand = s == 0 || s == 9 || (s >= 12 && s <= 16) || s == 20 || s == 40;
    switch (production) {
    case 1: case 2: case 3: // E
        return s == 0 ? 1 : s == 9 ? 19 : s == 20 ? 28 : 0;
    case 4: case 5: case 6: // T
        return (s == 0 || s == 9 || s == 20) ? 2 : s == 12 ? 21 : s == 13 ? 22 : 0;
    case 7: case 8: case 100: // F
        switch (s) {
        case 0: case 9: case 12: case 13: case 20: return 3;
        case 14: return 23;
        case 15: return 24;
        case 16: return 25;
        case 40: return 80;
        default: return 0;
        }
    case 9: case 10: // G
        return operand ? 4 : 0;
    case 12: // H
        return operand ? 6 : s == 5 ? 17 : 0;
    default: // K
        return (operand || s == 5) ? 8 : 0;
    }
}

double ExpressionParser::applyFunction(Function f, double arg)
{
    const FunctionName &fn = functionNames[static_cast<size_t>(f)];
    // Returning the argument lets parsing go on; MathError already makes Parse fail. Exp(1000)
    // passes this range test but overflows to infinity, which Reduce reports.
    if (arg < fn.low || arg > fn.high || (f == Function::Ln && arg == 0)) {
        setMathError(QStringLiteral("Argument out of range in %1(%2)")
                         .arg(QLatin1String(fn.name), numfmt::floattostr(arg)));
        return arg;
    }
    switch (f) {
    case Function::Abs: return std::fabs(arg);
    case Function::Atan: return std::atan(arg);
    case Function::Asin: return std::asin(arg);
    case Function::Cos: return std::cos(arg);
    case Function::Exp: return std::exp(arg);
    case Function::Ln: return std::log(arg);
    case Function::Round: return std::nearbyint(arg); // halves to the even neighbour
    case Function::Sin: return std::sin(arg);
    case Function::Sqrt: return std::sqrt(arg);
    case Function::Sqr: return arg * arg;
    case Function::Trunc: return std::trunc(arg);
    }
    return arg;
}

void ExpressionParser::Reduce(int production)
{
    // The operands of the production, counted from the top of the stack.
    auto at = [this](int below) -> const TokenRec & { return Stack[StackTop - below]; };
    int entries = 1;
    double v = at(0).Value;
    switch (production) {
    case 1: case 2: case 4: case 5: case 7: case 100: {
        entries = 3;
        const double left = at(2).Value, right = at(0).Value;
        // A missing operand makes the result missing before any other check, so a missing value
        // divided by 0 is no error.
        if (ismissing(left) || ismissing(right)) {
            v = missingcode;
            break;
        }
        switch (production) {
        case 1: v = left + right; break;
        case 2: v = left - right; break;
        case 4: v = left * right; break;
        case 5:
            if (right == 0)
                setMathError(QStringLiteral("Division by zero"));
            else
                v = left / right;
            break;
        case 7: v = realpower(left, right); break;
        default: {
            // Both operands are rounded first: 7.6 mod 3 is 8 % 3 = 2, -7 mod 3 is -1, and 5 mod
            // 0.4 fails because 0.4 rounds to 0. The tests must come before the casts and the %,
            // which are undefined for values out of range and for a divisor of 0.
            const double a = std::nearbyint(left), b = std::nearbyint(right);
            constexpr double limit = 9.2e18; // inside the 64-bit integers
            if (std::fabs(a) > limit || std::fabs(b) > limit)
                setMathError(QStringLiteral("Operand of mod too large"));
            else if (b == 0)
                setMathError(QStringLiteral("Division by zero in mod"));
            else
                v = static_cast<double>(static_cast<std::int64_t>(a) % static_cast<std::int64_t>(b));
        }
        }
        break;
    }
    case 9:
        entries = 2;
        v = ismissing(v) ? missingcode : -v;
        break;
    case 14:
        entries = 3;
        v = at(1).Value;
        break;
    case 16:
        entries = 4;
        v = at(1).Value;
        if (!ismissing(v))
            v = applyFunction(at(3).FuncName, v);
        break;
    default: // 3, 6, 8, 10, 12, 15: the value passes unchanged
        break;
    }
    if (!std::isfinite(v))
        setMathError(QStringLiteral("Numerical overflow or undefined result"));
    // GotoState reads the entry left on top, so the operands must be popped first, and their
    // values read through at() before that.
    StackTop -= entries;
    TokenRec reduced;
    reduced.Value = v;
    reduced.State = GotoState(production);
    Push(reduced);
}

bool ExpressionParser::Parse(QStringView formula)
{
    FInput = formula;
    Position = 0;
    StackTop = 0;
    TokenError = 0;
    MathError = false;
    mathCause.clear();
    Push(TokenRec{});
    TokenType = NextToken();

    // A math error does not stop the loop, so that a later syntax error is
    // still reported.
    bool stopped = false;
    auto error = [this](int code) { TokenError = code; };
    while (!stopped && TokenError == 0) {
        const int state = Stack[StackTop].State;
        switch (state) {
        case 0: case 9: case 12: case 13: case 14: case 15: case 16: case 20: case 40:
        case 5:
            switch (TokenType) {
            case TokenTypes::Num: Shift(10); break;
            case TokenTypes::Func: Shift(11); break;
            case TokenTypes::OParen: Shift(9); break;
            case TokenTypes::Minus:
                // A second minus directly after a unary one is refused: "2--3" is 5, but "2---3"
                // is an error.
                if (state == 5)
                    error(3);
                else
                    Shift(5);
                break;
            case TokenTypes::ERR:
                if (state == 5) {
                    error(3);
                } else {
                    setMathError(QStringLiteral("Evaluation stopped by \"!\""));
                    stopped = true;
                }
                break;
            default: error(3);
            }
            break;
        case 1:
            if (TokenType == TokenTypes::EOL)
                stopped = true;
            else if (TokenType == TokenTypes::Plus)
                Shift(12);
            else if (TokenType == TokenTypes::Minus)
                Shift(13);
            else
                error(4);
            break;
        case 2: case 21: case 22:
            // A term waits while * or / follows, which gives them precedence over + and -. For
            // 1+2*3, state 21 holds 2 and shifts the "*"; rule 4 makes 6, and then rule 1 makes 7.
            if (TokenType == TokenTypes::Times)
                Shift(14);
            else if (TokenType == TokenTypes::Divide)
                Shift(15);
            else
                Reduce(state == 2 ? 3 : state == 21 ? 1 : 2);
            break;
        case 3:
            // mod groups from the left: 7 mod 4 mod 2 is 3 mod 2 = 1.
            if (TokenType == TokenTypes::Modu)
                Shift(40);
            else
                Reduce(6);
            break;
        case 4:
            // Powers group from the right: in 2^3^2 the second "^" is shifted before the first is
            // reduced, so 3^2 = 9 comes first and the result is 512. A unary minus is already
            // applied here, so -2^2 is 4.
            if (TokenType == TokenTypes::Expo)
                Shift(16);
            else
                Reduce(8);
            break;
        case 6: Reduce(10); break;
        case 8: Reduce(12); break;
        case 10: Reduce(15); break;
        case 11:
            if (TokenType == TokenTypes::OParen)
                Shift(20);
            else
                error(5);
            break;
        case 17: Reduce(9); break;
        case 19: case 28:
            // State 19 is a plain parenthesis and 28 a function's; the separate closing states 27
            // and 29 lead to rules that pop three and four entries.
            if (TokenType == TokenTypes::Plus)
                Shift(12);
            else if (TokenType == TokenTypes::Minus)
                Shift(13);
            else if (TokenType == TokenTypes::CParen)
                Shift(state == 19 ? 27 : 29);
            else
                error(6);
            break;
        // Reducing at once, whatever follows, makes * and / group from the left: 8/4/2 is 1.
        case 23: Reduce(4); break;
        case 24: Reduce(5); break;
        case 25: Reduce(7); break;
        case 27: Reduce(14); break;
        case 29: Reduce(16); break;
        case 80: Reduce(100); break;
        // A state added to Shift or GotoState needs its own case above, as reaching this line is
        // undefined behaviour.
        default: Q_UNREACHABLE();
        }
    }
    if (TokenError != 0 || MathError) {
        ParseValue = 0;
        return false;
    }
    // The loop stopped in state 1, whose entry holds the value of the whole formula.
    ParseValue = Stack[StackTop].Value;
    return true;
}
