/*
 * Holds the table of the script language's built-in routines and constants, and runs the routines.
 * The compiler reads builtins() to check argument kinds and find the result's type, then emits a
 * call by id; when the script runs, callBuiltin() picks the work by that id and hands what is left
 * to math(). Values that a routine refuses, such as a negative number for sqrt, are raised as an
 * Error. The message routines go through platform::ui().
 */
#include "platform/scriptbuiltins.h"

#include "platform/modal.h"
#include "platform/numberformat.h"

#include <cmath>

namespace script {

namespace {

// MessageDlg's arguments.
enum DialogKind { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
// Buttons are bits that a set ORs together, so [mbOK, mbCancel] is 3; the mr values are plain
// results that messageDlg() returns one at a time, not to be combined.
constexpr std::int64_t mbOK = 1, mbCancel = 2;
constexpr std::int64_t mrOk = 1, mrCancel = 2;

// A Double made an Integer: rounded half to even (as Round) or truncated.
std::int64_t toInt(const char *name, double v)
{
    // 2^63 is exact as a Double but one above the highest Integer, hence < and not <=. Writing the
    // test as a negation also refuses a NaN, for which both comparisons are false.
    if (!(v >= -9223372036854775808.0 && v < 9223372036854775808.0))
        throw Error(QStringLiteral("%1: the value is outside the Integer range").arg(QLatin1String(name)));
    return static_cast<std::int64_t>(v);
}

double real(const Value &v) { return v.toDouble(); }

Value math(Builtin id, const Value &x)
{
    const double v = real(x);
    switch (id) {
    case Builtin::Sqrt:
        if (v < 0)
            throw Error(QStringLiteral("sqrt of a negative number"));
        return Value::real(std::sqrt(v));
    case Builtin::Ln:
        if (v <= 0)
            throw Error(QStringLiteral("ln of a number that is not positive"));
        return Value::real(std::log(v));
    // exp(710) is beyond the range of a Double and gives infinity, which finite() turns into an
    // error.
    case Builtin::Exp: return Value::real(finite(std::exp(v)));
    case Builtin::Sin: return Value::real(std::sin(v));
    case Builtin::Cos: return Value::real(std::cos(v));
    case Builtin::Arctan: return Value::real(std::atan(v));
    case Builtin::Frac: return Value::real(v - std::trunc(v));
    case Builtin::Int: return Value::real(std::trunc(v));
    // nearbyint rounds halves to even in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
    case Builtin::Round: return Value::integer(toInt("round", std::nearbyint(v)));
    case Builtin::Trunc: return Value::integer(toInt("trunc", std::trunc(v)));
    default: return {};
    }
}

// Pascal's Trim: blanks and control characters off both ends.
QString trimmed(const QString &s)
{
    qsizetype from = 0, to = s.size();
    while (from < to && s[from].unicode() <= ' ')
        ++from;
    while (to > from && s[to - 1].unicode() <= ' ')
        --to;
    return s.mid(from, to - from);
}

// Copy(s, index, count): an index below 1 counts from 1, a count beyond the
// end stops there.
QString copied(const QString &s, std::int64_t index, std::int64_t count)
{
    const std::int64_t from = std::max<std::int64_t>(index, 1);
    if (from > s.size() || count <= 0)
        return {};
    // Indexes count from 1 and mid() counts from 0. Copy('abcdef', 5, 10) takes min(10, 6 - 5 + 1)
    // = 2 characters, 'ef'. An index raised to 1 leaves count as it was, so Copy('abcdef', -2, 3)
    // is 'abc'.
    return s.mid(from - 1, std::min<std::int64_t>(count, s.size() - from + 1));
}

// A Boolean gives 0 or 1 and a string of length 1 its UTF-16 code. The length test matters since
// the compiler lets a String of any length through as an ordinal.
std::int64_t ordOf(const Value &v)
{
    if (v.type() == Type::Boolean)
        return v.boolValue();
    if (v.isString()) {
        if (v.stringValue().size() != 1)
            throw Error(QStringLiteral("ord needs a single character"));
        return v.stringValue()[0].unicode();
    }
    return v.toInteger();
}

std::int64_t strToInt(const QString &text)
{
    const QString t = trimmed(text);
    // toLongLong would take a leading plus, so it is refused beforehand; the conversion itself
    // clears ok for stray characters and for numbers beyond 64 bits. ' 42 ' gives 42, '+42' is an
    // error.
    bool ok = !t.isEmpty() && !t.startsWith(QLatin1Char('+'));
    const qlonglong v = ok ? t.toLongLong(&ok, 10) : 0;
    if (!ok)
        throw Error(QStringLiteral("StrToInt: '%1' is not an integer").arg(text));
    return v;
}

double strToFloat(const QString &text)
{
    double v = 0;
    if (!numfmt::parse(text, v) || !std::isfinite(v))
        throw Error(QStringLiteral("StrToFloat: '%1' is not a number").arg(text));
    return v;
}

Value messageDlg(const Value *args)
{
    platform::MsgKind kind = platform::MsgKind::Information;
    switch (args[1].toInteger()) {
    case mtWarning: kind = platform::MsgKind::Warning; break;
    case mtError: kind = platform::MsgKind::Error; break;
    case mtConfirmation: kind = platform::MsgKind::Confirmation; break;
    default: break;
    }
    const std::int64_t set = args[2].toInteger();
    platform::Buttons buttons = 0;
    // A set without Cancel gets OK, so an empty set still shows a button to close the dialog with.
    if (set & mbOK || !(set & mbCancel))
        buttons |= int(platform::Button::OK);
    if (set & mbCancel)
        buttons |= int(platform::Button::Cancel);
    const platform::Button answer =
        platform::ui().ask(args[0].toString(), kind, buttons,
                           buttons & int(platform::Button::OK) ? platform::Button::OK : platform::Button::Cancel);
    return Value::integer(answer == platform::Button::OK ? mrOk : mrCancel);
}

} // namespace

// Rows must stay in the order of the Builtin enum: the compiler and returnsValue() index the table
// by the id. Abs and Sqr carry Kind::None with the flag set, because their result takes the
// argument's type.
const std::vector<BuiltinInfo> &builtins()
{
    using enum Need;
    const Kind I = Kind::Integer, D = Kind::Double, B = Kind::Boolean, S = Kind::String;
    static const std::vector<BuiltinInfo> table = {
        {"abs", Builtin::Abs, {Number}, Kind::None, true, 0},
        {"sqr", Builtin::Sqr, {Number}, Kind::None, true, 0},
        {"sqrt", Builtin::Sqrt, {Number}, D, false, 0},
        {"sin", Builtin::Sin, {Number}, D, false, 0},
        {"cos", Builtin::Cos, {Number}, D, false, 0},
        {"arctan", Builtin::Arctan, {Number}, D, false, 0},
        {"exp", Builtin::Exp, {Number}, D, false, 0},
        {"ln", Builtin::Ln, {Number}, D, false, 0},
        {"round", Builtin::Round, {Number}, I, false, 0},
        {"trunc", Builtin::Trunc, {Number}, I, false, 0},
        {"frac", Builtin::Frac, {Number}, D, false, 0},
        {"int", Builtin::Int, {Number}, D, false, 0},
        {"odd", Builtin::Odd, {Integer}, B, false, 0},
        {"inc", Builtin::Inc, {Integer, Integer}, Kind::None, false, 1},
        {"dec", Builtin::Dec, {Integer, Integer}, Kind::None, false, 1},
        {"ord", Builtin::Ord, {Ordinal}, I, false, 0},
        {"chr", Builtin::Chr, {Integer}, S, false, 0},
        {"length", Builtin::Length, {StringOrArray}, I, false, 0},
        {"copy", Builtin::Copy, {String, Integer, Integer}, S, false, 0},
        {"pos", Builtin::Pos, {String, String}, I, false, 0},
        {"UpperCase", Builtin::UpperCase, {String}, S, false, 0},
        {"LowerCase", Builtin::LowerCase, {String}, S, false, 0},
        {"Trim", Builtin::Trim, {String}, S, false, 0},
        {"IntToStr", Builtin::IntToStr, {Integer}, S, false, 0},
        {"FloatToStr", Builtin::FloatToStr, {Number}, S, false, 0},
        {"StrToInt", Builtin::StrToInt, {String}, I, false, 0},
        {"StrToFloat", Builtin::StrToFloat, {String}, D, false, 0},
        {"ShowMessage", Builtin::ShowMessage, {String}, Kind::None, false, 0},
        {"MessageDlg", Builtin::MessageDlg, {String, Integer, Buttons, Integer}, I, false, 0},
    };
    return table;
}

const std::vector<BuiltinConstant> &builtinConstants()
{
    // The buttons have a kind of their own so that the compiler takes them only inside a set
    // literal; nil is the object number 0.
    static const std::vector<BuiltinConstant> table = {
        {"True", Kind::Boolean, 1},
        {"False", Kind::Boolean, 0},
        {"mtWarning", Kind::Integer, mtWarning},
        {"mtError", Kind::Integer, mtError},
        {"mtInformation", Kind::Integer, mtInformation},
        {"mtConfirmation", Kind::Integer, mtConfirmation},
        {"mtCustom", Kind::Integer, mtCustom},
        {"mbOK", Kind::Button, mbOK},
        {"mbCancel", Kind::Button, mbCancel},
        {"nil", Kind::Object, 0},
    };
    return table;
}

Value callBuiltin(Builtin id, const Value *args)
{
    // Read before the choice of routine, so args must hold at least one value; each row of the
    // table asks for one or more.
    const Value &x = args[0];
    switch (id) {
    case Builtin::Abs:
        if (x.type() == Type::Integer)
            return Value::integer(x.intValue() < 0 ? negInt(x.intValue()) : x.intValue());
        return Value::real(std::fabs(real(x)));
    case Builtin::Sqr:
        if (x.type() == Type::Integer)
            return Value::integer(checkedInt(Tok::Star, x.intValue(), x.intValue()));
        return Value::real(finite(real(x) * real(x)));
    // The remainder takes the sign of the number, -3 % 2 is -1, so the test is against 0 rather
    // than 1.
    case Builtin::Odd: return Value::boolean(x.toInteger() % 2 != 0);
    case Builtin::Ord: return Value::integer(ordOf(x));
    case Builtin::Chr: {
        const std::int64_t code = x.toInteger();
        if (code < 0 || code > 0xFFFF)
            throw Error(QStringLiteral("chr: code %1 out of range 0..65535").arg(code));
        return Value::string(QString(QChar(char16_t(code))));
    }
    case Builtin::Length:
        if (x.isArray())
            return Value::integer(x.arrayValue().count(1));
        // Needed when running: a Variant passes the compiler's check whatever it holds.
        if (!x.isString())
            throw Error(QStringLiteral("length needs a String or an array, not %1").arg(x.typeName()));
        return Value::integer(x.stringValue().size());
    case Builtin::Copy: return Value::string(copied(x.toString(), args[1].toInteger(), args[2].toInteger()));
    case Builtin::Pos: {
        const QString sub = x.toString();
        // indexOf gives -1 for not found, which becomes 0, and Pos('b', 'abc') is 1 + 1 = 2. An
        // empty sub would be found at the start, so it is set to 0 apart.
        return Value::integer(sub.isEmpty() ? 0 : args[1].toString().indexOf(sub) + 1);
    }
    case Builtin::UpperCase: return Value::string(x.toString().toUpper());
    case Builtin::LowerCase: return Value::string(x.toString().toLower());
    case Builtin::Trim: return Value::string(trimmed(x.toString()));
    case Builtin::IntToStr: return Value::string(QString::number(x.toInteger()));
    case Builtin::FloatToStr: return Value::string(numfmt::floattostr(real(x)));
    case Builtin::StrToInt: return Value::integer(strToInt(x.toString()));
    case Builtin::StrToFloat: return Value::real(strToFloat(x.toString()));
    case Builtin::ShowMessage:
        platform::ui().ask(x.toString(), platform::MsgKind::Information, int(platform::Button::OK),
                           platform::Button::OK);
        return {};
    case Builtin::MessageDlg: return messageDlg(args);
    default: return math(id, x);
    }
}

} // namespace script
