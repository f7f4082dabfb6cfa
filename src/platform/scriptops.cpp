// Arithmetic, comparison, conversion and indexing of script values. Integer
// arithmetic is checked ("Integer overflow", "Division by zero"), and no
// Double operation yields an infinity or NaN.
#include "platform/scriptcode.h"

#include <QStringList>
#include <cmath>
#include <limits>

namespace script {

namespace {

// Unassigned values are tested first, so a variable never set is reported as such and not as an
// operator mismatch. A null `b` means a unary operator.
[[noreturn]] void notDefined(Tok op, const Value &a, const Value *b = nullptr)
{
    if (a.isEmpty() || (b && b->isEmpty()))
        throw Error(QStringLiteral("The value is unassigned"));
    if (b)
        throw Error(QStringLiteral("Operator '%1' is not defined for %2 and %3")
                        .arg(operatorText(op), a.typeName(), b->typeName()));
    throw Error(QStringLiteral("Operator '%1' is not defined for %2").arg(operatorText(op), a.typeName()));
}

Value arithmetic(Tok op, const Value &a, const Value &b)
{
    // The slash gives a Double even for two Integers: 6 / 3 is 2.0.
    if (op == Tok::Slash)
        return Value::real(divReal(a.toDouble(), b.toDouble()));
    if (op == Tok::Div || op == Tok::Mod) {
        // Both operands go through toInteger, so a whole Double is accepted here: 7.0 div 2 is 3.
        const std::int64_t x = a.toInteger(), y = b.toInteger();
        return Value::integer(op == Tok::Div ? divInt(x, y) : modInt(x, y));
    }
    // Two Integers stay exact and checked. One Double is enough to move the whole operation to
    // Double, where an overflow is caught by finite.
    if (a.type() == Type::Integer && b.type() == Type::Integer) {
        return Value::integer(checkedInt(op, a.intValue(), b.intValue()));
    }
    const double x = a.toDouble(), y = b.toDouble();
    return Value::real(finite(op == Tok::Plus ? x + y : op == Tok::Minus ? x - y : x * y));
}

Value logical(Tok op, const Value &a, const Value &b)
{
    // Both operands are already evaluated at this point, so nothing is cut short here. On two
    // Booleans xor is plain inequality.
    if (a.type() == Type::Boolean && b.type() == Type::Boolean) {
        const bool x = a.boolValue(), y = b.boolValue();
        return Value::boolean(op == Tok::And ? x && y : op == Tok::Or ? x || y : x != y);
    }
    // On two Integers the operators work bit by bit: 6 and 3 is 2, 6 or 3 is 7, 6 xor 3 is 5. A
    // Boolean mixed with an Integer is an error.
    if (a.type() == Type::Integer && b.type() == Type::Integer) {
        const std::int64_t x = a.intValue(), y = b.intValue();
        return Value::integer(op == Tok::And ? x & y : op == Tok::Or ? x | y : x ^ y);
    }
    notDefined(op, a, &b);
}

// Only the sign of the result has a meaning, and relation reads it. Operands must be of one
// family: two numbers, two Strings, two Booleans or two objects.
int compareValues(Tok op, const Value &a, const Value &b)
{
    if (a.isNumber() && b.isNumber())
        return compareNumbers(a, b);
    // Case matters and the order is that of the UTF-16 codes, so 'B' comes before 'a'.
    if (a.type() == Type::String && b.type() == Type::String)
        return a.stringValue().compare(b.stringValue());
    if (a.type() == Type::Boolean && b.type() == Type::Boolean)
        return int(a.boolValue()) - int(b.boolValue());
    // Objects are equal or not; they have no order.
    if (a.isObject() && b.isObject() && (op == Tok::Eq || op == Tok::Ne))
        return a.objectHandle() != b.objectHandle();
    notDefined(op, a, &b);
}

// Writes bounds the way a declaration does, for messages: 1..3 and 0..4 give "array[1..3, 0..4]".
QString shapeText(const std::vector<Bounds> &bounds)
{
    QStringList parts;
    for (const Bounds &b : bounds)
        parts << QStringLiteral("%1..%2").arg(b.low).arg(b.high);
    return QStringLiteral("array[%1]").arg(parts.join(QStringLiteral(", ")));
}

std::vector<Bounds> boundsOf(const Array &a)
{
    std::vector<Bounds> out;
    for (int d = 1; d <= a.dimensions(); ++d)
        out.push_back(a.bounds(d));
    return out;
}

// Equal lengths are not enough: 1..3 and 0..2 both hold three elements but differ.
bool sameBounds(const std::vector<Bounds> &x, const std::vector<Bounds> &y)
{
    if (x.size() != y.size())
        return false;
    for (size_t d = 0; d < x.size(); ++d)
        if (x[d].low != y[d].low || x[d].high != y[d].high)
            return false;
    return true;
}

Value charAt(const QString &s, std::int64_t i)
{
    // Characters count from 1, so an empty String refuses every index.
    if (i < 1 || i > s.size())
        throw Error(QStringLiteral("Index %1 out of range 1..%2").arg(i).arg(s.size()));
    return Value::string(QString(s[i - 1]));
}

[[noreturn]] void notIndexable(const Value &v)
{
    if (v.isEmpty())
        throw Error(QStringLiteral("The value is unassigned"));
    throw Error(QStringLiteral("%1 cannot be indexed").arg(v.typeName()));
}

[[noreturn]] void tooFewIndexes(int dims, int given)
{
    throw Error(QStringLiteral("The array has %1 dimensions, %2 index given").arg(dims).arg(given));
}

[[noreturn]] void tooManyIndexes() { throw Error(QStringLiteral("Too many indexes")); }

// Uses the first one or two of the `left` indexes; those beyond the array's dimensions belong to
// an array inside it. The index values must already be Integers, as intValue is read without a
// conversion.
std::int64_t offsetOf(const Array &a, const Value *idx, int left)
{
    const int d = a.dimensions();
    if (left < d)
        tooFewIndexes(d, left);
    return d == 1 ? a.offset(idx[0].intValue()) : a.offset(idx[0].intValue(), idx[1].intValue());
}

} // namespace

[[noreturn]] void overflow() { throw Error(QStringLiteral("Integer overflow")); }

std::int64_t checkedInt(Tok op, std::int64_t a, std::int64_t b)
{
    std::int64_t r;
    // The builtins report an overflow instead of running into undefined behaviour. Any operator
    // other than plus and minus is taken as a multiplication, so callers must pass just these
    // three.
    const bool overflowed = op == Tok::Plus    ? __builtin_add_overflow(a, b, &r)
                            : op == Tok::Minus ? __builtin_sub_overflow(a, b, &r)
                                               : __builtin_mul_overflow(a, b, &r);
    if (overflowed)
        overflow();
    return r;
}

std::int64_t divInt(std::int64_t a, std::int64_t b)
{
    if (b == 0)
        throw Error(QStringLiteral("Division by zero"));
    // The lowest Integer divided by -1 does not fit in 64 bits and can trap in the processor;
    // negInt turns that case into the overflow error.
    if (b == -1)
        return negInt(a);
    // Rounds toward zero: -7 div 2 is -3.
    return a / b;
}

std::int64_t modInt(std::int64_t a, std::int64_t b)
{
    if (b == 0)
        throw Error(QStringLiteral("Division by zero"));
    // Division by -1 leaves no remainder, and answering 0 directly avoids the same trap for the
    // lowest Integer. Otherwise the sign follows the dividend: -7 mod 3 is -1.
    return b == -1 ? 0 : a % b;
}

std::int64_t negInt(std::int64_t a)
{
    // The range has one more negative number than positive ones, so the lowest has no counterpart.
    if (a == std::numeric_limits<std::int64_t>::min())
        overflow();
    return -a;
}

double finite(double v)
{
    // Refuses NaN as well as the infinities.
    if (!std::isfinite(v))
        throw Error(QStringLiteral("Floating point overflow"));
    return v;
}

double divReal(double a, double b)
{
    // Tested before dividing, so that the message names the zero and not an overflow; -0.0 equals
    // 0 and is caught too.
    if (b == 0)
        throw Error(QStringLiteral("Division by zero"));
    return finite(a / b);
}

// Turns the sign of a comparison into a Boolean. Every operator not listed is taken as >=, so only
// relational ones may arrive here.
bool relation(Tok op, int c)
{
    switch (op) {
    case Tok::Eq: return c == 0;
    case Tok::Ne: return c != 0;
    case Tok::Lt: return c < 0;
    case Tok::Le: return c <= 0;
    case Tok::Gt: return c > 0;
    default: return c >= 0;
    }
}

int compareNumbers(const Value &a, const Value &b)
{
    // The second comparison supplies the 1 or the 0, so the result is -1, 0 or 1.
    if (a.type() == Type::Integer && b.type() == Type::Integer)
        return a.intValue() < b.intValue() ? -1 : a.intValue() > b.intValue();
    // long double holds every 64-bit integer exactly.
    const long double x = a.type() == Type::Integer ? (long double)a.intValue() : a.doubleValue();
    const long double y = b.type() == Type::Integer ? (long double)b.intValue() : b.doubleValue();
    return x < y ? -1 : x > y;
}

Value binary(Tok op, const Value &a, const Value &b)
{
    switch (op) {
    case Tok::Plus:
        // Plus joins only two Strings; a String and a number fall through to the number check and
        // raise an error.
        if (a.isString() && b.isString()) {
            // Counted in bytes, two for each UTF-16 unit, and checked before the joined text is
            // built: 3 and 4 characters ask for 14 bytes.
            checkMemory(std::size_t(a.stringValue().size() + b.stringValue().size()) * 2);
            return Value::string(a.stringValue() + b.stringValue());
        }
        [[fallthrough]];
    case Tok::Minus:
    case Tok::Star:
    case Tok::Slash:
    case Tok::Div:
    case Tok::Mod:
        if (!a.isNumber() || !b.isNumber())
            notDefined(op, a, &b);
        return arithmetic(op, a, b);
    case Tok::And:
    case Tok::Or:
    case Tok::Xor: return logical(op, a, b);
    default: return Value::boolean(relation(op, compareValues(op, a, b)));
    }
}

Value unary(Tok op, const Value &a)
{
    switch (a.type()) {
    case Type::Integer:
        if (op == Tok::Not)
            return Value::integer(~a.intValue());
        // Unary plus returns the Integer unchanged.
        return op == Tok::Minus ? Value::integer(negInt(a.intValue())) : a;
    case Type::Double:
        // A Double has a sign but no bits to invert, so `not` leaves the switch and raises the
        // error below.
        if (op != Tok::Not)
            return op == Tok::Minus ? Value::real(-a.doubleValue()) : a;
        break;
    case Type::Boolean:
        if (op == Tok::Not)
            return Value::boolean(!a.boolValue());
        break;
    default: break;
    }
    notDefined(op, a);
}

// The starting value for a static type: an Integer begins at 0, an object at handle 0, and a kind
// not listed, such as Variant, as an unassigned value.
Value zeroOf(const StaticType &t, const Program &p)
{
    switch (t.kind) {
    case Kind::Integer:
    case Kind::Button:
    case Kind::Buttons: return Value::integer(0);
    case Kind::Double: return Value::real(0);
    case Kind::Boolean: return Value::boolean(false);
    case Kind::String: return Value::string(QString());
    case Kind::Object: return Value::object(0);
    case Kind::Array: {
        const Shape &s = p.shapes[t.shape];
        Value v = Array::create(s.bounds, s.storage);
        // Elements such as Strings are stored as Variants and would begin unassigned, so each is
        // given the zero of its declared kind. Arrays declared with Variant elements keep them
        // unassigned.
        if (s.storage == ElementType::Variant && s.element != Kind::Variant) {
            const Value zero = zeroOf({s.element, -1}, p);
            Array &a = v.mutableArray();
            for (std::int64_t k = 0; k < a.size(); ++k)
                a.variants()[k] = zero;
        }
        return v;
    }
    default: return {};
    }
}

// Makes a value fit a static type or raises an error. A value that already has the type is passed
// on as it is; kinds not listed, Variant among them, accept anything.
Value convertTo(const Value &v, const StaticType &t, const Program &p)
{
    switch (t.kind) {
    case Kind::Integer: return v.type() == Type::Integer ? v : Value::integer(v.toInteger());
    case Kind::Double: return v.type() == Type::Double ? v : Value::real(v.toDouble());
    case Kind::Boolean: return v.type() == Type::Boolean ? v : Value::boolean(v.toBoolean());
    case Kind::String: return v.isString() ? v : Value::string(v.toString());
    case Kind::Object:
        if (!v.isObject())
            throw Error(v.isEmpty() ? QStringLiteral("The value is unassigned")
                                    : QStringLiteral("%1 cannot be converted to an object").arg(v.typeName()));
        return v;
    case Kind::Array: {
        const Shape &s = p.shapes[t.shape];
        // The bounds must agree exactly, not just the number of elements; element types may differ
        // and are converted below.
        if (!v.isArray() || !sameBounds(boundsOf(v.arrayValue()), s.bounds))
            throw Error(QStringLiteral("Incompatible types: %1 given, %2 expected")
                            .arg(v.isArray() ? shapeText(boundsOf(v.arrayValue())) : v.typeName(), shapeText(s.bounds)));
        const Array &from = v.arrayValue();
        // Elements in the same fixed storage cannot need converting, so the array is passed on
        // whole. With Variant storage this does not hold, as each element may be of another type
        // than the declared one.
        if (from.elementType() == s.storage && s.storage != ElementType::Variant)
            return v;
        Value out = Array::create(s.bounds, s.storage);
        Array &to = out.mutableArray();
        // Builds a new array and leaves the source as it was, so an element that cannot be
        // converted raises its error with nothing half changed.
        for (std::int64_t k = 0; k < to.size(); ++k)
            to.setElement(k, convertTo(from.element(k), {s.element, -1}, p));
        return out;
    }
    default: return v;
    }
}

QString operatorText(Tok op)
{
    switch (op) {
    case Tok::Plus: return QStringLiteral("+");
    case Tok::Minus: return QStringLiteral("-");
    case Tok::Star: return QStringLiteral("*");
    case Tok::Slash: return QStringLiteral("/");
    case Tok::Eq: return QStringLiteral("=");
    case Tok::Ne: return QStringLiteral("<>");
    case Tok::Lt: return QStringLiteral("<");
    case Tok::Le: return QStringLiteral("<=");
    case Tok::Gt: return QStringLiteral(">");
    case Tok::Ge: return QStringLiteral(">=");
    case Tok::Div: return QStringLiteral("div");
    case Tok::Mod: return QStringLiteral("mod");
    case Tok::And: return QStringLiteral("and");
    case Tok::Or: return QStringLiteral("or");
    case Tok::Xor: return QStringLiteral("xor");
    case Tok::Not: return QStringLiteral("not");
    default: return QStringLiteral("?");
    }
}

namespace {

// Follows the indexes through arrays of arrays to the array or String that
// the last of them index; `open` gives an array on the way, for reading or
// for writing. Leaves `idx` and `count` at the indexes of that last level.
template <class V, class Open> V *lastLevel(V *cur, const Value *&idx, int &count, Open open)
{
    for (;;) {
        if (cur->isString()) {
            // A character is the last level, so a String takes exactly one index.
            if (count != 1)
                tooManyIndexes();
            return cur;
        }
        if (!cur->isArray())
            notIndexable(*cur);
        const int dims = cur->arrayValue().dimensions();
        if (count <= dims) {
            if (count < dims)
                tooFewIndexes(dims, count);
            return cur;
        }
        // More indexes than dimensions: the first `dims` of them pick an element, and the rest
        // apply to it. With a vector of matrices, x[2][1, 3] has three indexes; the 2 picks the
        // matrix, then 1 and 3 remain.
        const std::int64_t at = offsetOf(cur->arrayValue(), idx, count);
        // Only Variant elements can hold another array or a String, so left-over indexes on number
        // storage are an error.
        if (cur->arrayValue().elementType() != ElementType::Variant)
            tooManyIndexes();
        // For writing, `open` first gives this level an array of its own, so other variables that
        // share it keep their elements.
        cur = &open(*cur).variants()[at];
        idx += dims;
        count -= dims;
    }
}

} // namespace

Value loadAt(const Value &root, const Value *idx, int count)
{
    // Without indexes the root itself is the result, whatever its type.
    if (count == 0)
        return root;
    const Value *last = lastLevel(&root, idx, count, [](const Value &v) -> const Array & { return v.arrayValue(); });
    if (last->isString())
        return charAt(last->stringValue(), idx[0].intValue());
    const Array &a = last->arrayValue();
    return a.element(offsetOf(a, idx, count));
}

void storeAt(Value &root, const Value *idx, int count, const Value &v)
{
    // Opens only the arrays on the path to the element for writing; arrays beside that path stay
    // shared.
    Value *last = lastLevel(&root, idx, count, [](Value &x) -> Array & { return x.mutableArray(); });
    if (last->isString()) {
        const std::int64_t i = idx[0].intValue();
        charAt(last->stringValue(), i); // checks the index
        // A String position takes exactly one character, so neither an empty nor a longer text can
        // change the String's length.
        const QString c = v.toString();
        if (c.size() != 1)
            throw Error(QStringLiteral("A single character expected"));
        last->mutableString()[i - 1] = c[0];
        return;
    }
    // The offset is found, and a bad index refused, before the last array is opened for writing.
    const std::int64_t at = offsetOf(last->arrayValue(), idx, count);
    last->mutableArray().setElement(at, v);
}

} // namespace script
