/*
 * Implements the cells that hold script values and the arrays behind them. A Value manages its
 * shared object by the count of holders: the last release deletes it, and a write through
 * mutableArray() or mutableString() first makes a private copy when the count is above one.
 * Strings and arrays add their size to a common total, which checkMemory() compares with the limit
 * before a new one is made. Indexed access to an array runs in two steps: offset() tests the
 * indexes and gives a position, and an accessor then takes that position as it is.
 */
#include "platform/scriptvalue.h"

#include "platform/numberformat.h"

#include <atomic>
#include <cmath>
#include <limits>

namespace script {

namespace {

std::atomic<std::size_t> limitBytes{std::size_t(4) << 30};
std::atomic<std::size_t> heldBytes{0};
std::int64_t arrayCopies = 0;

// bytes is fixed when the object is made, so the destructor takes off exactly what the constructor
// added, even if text has been changed through mutableString() since.
struct StringObject : Shared {
    explicit StringObject(const QString &s) : text(s), bytes(sizeof(StringObject) + std::size_t(s.size()) * 2)
    {
        checkMemory(bytes);
        heldBytes += bytes;
    }
    ~StringObject() { heldBytes -= bytes; }
    QString text;
    std::size_t bytes;
};

// Arrays freed while another array is being freed wait in this list, so
// that freeing a deeply nested array takes no deep recursion.
Array *pendingFree = nullptr;
bool freeing = false;

QString numberText(double v) { return numfmt::floattostr(v); }

// Converts without rounding: 2.0 gives 2, 2.5 raises an Error. NaN differs from itself and so
// fails the first test; an infinity passes that one and fails the range test.
std::int64_t wholeNumber(double d)
{
    // 2^63 is the first double above the 64-bit range.
    if (d != std::trunc(d))
        throw Error(QStringLiteral("%1 is not a whole number").arg(numberText(d)));
    // -2^63 itself is allowed, 2^63 is not. Casting a double from outside the range would be
    // undefined behaviour, so the test has to come first.
    if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0))
        throw Error(QStringLiteral("Integer overflow"));
    return static_cast<std::int64_t>(d);
}

double parsedNumber(const QString &s)
{
    double v = 0;
    if (!numfmt::parse(s, v) || !std::isfinite(v))
        throw Error(QStringLiteral("'%1' is not a number").arg(s));
    return v;
}

[[noreturn]] void cannotConvert(const Value &v, const char *to)
{
    if (v.isEmpty())
        throw Error(QStringLiteral("The value is unassigned"));
    throw Error(QStringLiteral("%1 cannot be converted to %2").arg(v.typeName(), QLatin1String(to)));
}

std::size_t elementBytes(ElementType e)
{
    switch (e) {
    case ElementType::Double: return sizeof(double);
    case ElementType::Integer: return sizeof(std::int64_t);
    case ElementType::Variant: return sizeof(Value);
    }
    return sizeof(Value);
}

} // namespace

// ---- Memory ----

std::size_t setMemoryLimit(std::size_t bytes) { return limitBytes.exchange(bytes); }
std::size_t memoryHeld() { return heldBytes; }

void checkMemory(std::size_t bytes)
{
    // The first test also stops a request so huge that the sum in the second would wrap round to a
    // small number. Nothing is reserved here: StringObject and Array add their size to heldBytes
    // themselves.
    if (bytes > limitBytes || heldBytes + bytes > limitBytes)
        throw Error(QStringLiteral("Out of memory"));
}

// ---- Value ----

Value Value::string(const QString &s)
{
    Value v;
    v.h_ = new StringObject(s);
    v.type_ = Type::String;
    return v;
}

Value Value::array(Array *owned)
{
    Value v;
    // The array starts with a count of one, and that reference is now this Value's, so there is no
    // retain() here.
    v.h_ = owned;
    v.type_ = Type::Array;
    return v;
}

Value Value::ref(RefTarget *owned)
{
    Value v;
    v.h_ = owned;
    v.type_ = Type::Ref;
    return v;
}

Value &Value::operator=(const Value &o) noexcept
{
    // Retaining before releasing keeps the object alive when a value is assigned to itself: a
    // count of 1 goes to 2 and back, not to 0.
    o.retain();
    release();
    type_ = o.type_;
    i_ = o.i_;
    return *this;
}

Value &Value::operator=(Value &&o) noexcept
{
    if (this != &o) {
        release();
        type_ = o.type_;
        i_ = o.i_;
        o.type_ = Type::Empty;
    }
    return *this;
}

void Value::clear() noexcept
{
    release();
    type_ = Type::Empty;
    i_ = 0;
}

// Gives up one reference and deletes the object with the last one. Take an array A that has the
// last reference to an array B: A is queued and the loop deletes it, which brings the release of B
// back in here. As freeing is set, B is just queued, and the same loop deletes it next, so the
// call depth does not grow with the nesting.
void Value::releaseShared() noexcept
{
    if (--h_->refs > 0)
        return;
    switch (type_) {
    case Type::String: delete static_cast<StringObject *>(h_); break;
    case Type::Ref: delete static_cast<RefTarget *>(h_); break;
    case Type::Array: {
        auto *a = static_cast<Array *>(h_);
        a->nextFree_ = pendingFree;
        pendingFree = a;
        if (freeing)
            return;
        freeing = true;
        while (pendingFree) {
            Array *next = pendingFree;
            pendingFree = next->nextFree_;
            delete next;
        }
        freeing = false;
        break;
    }
    default: break;
    }
}

const QString &Value::stringValue() const { return static_cast<const StringObject *>(h_)->text; }
const Array &Value::arrayValue() const { return *static_cast<const Array *>(h_); }
const RefTarget &Value::refValue() const { return *static_cast<const RefTarget *>(h_); }

Array &Value::mutableArray()
{
    // A sole holder writes in place. With two holders the copy starts at a count of 1 and the old
    // array drops to 1. The copy is made first, so if it runs out of memory this value is
    // unchanged.
    if (h_->refs > 1) {
        auto *copy = new Array(*static_cast<Array *>(h_));
        release();
        h_ = copy;
    }
    return *static_cast<Array *>(h_);
}

QString &Value::mutableString()
{
    if (h_->refs > 1) {
        auto *copy = new StringObject(stringValue());
        release();
        h_ = copy;
    }
    return static_cast<StringObject *>(h_)->text;
}

std::int64_t Value::toInteger() const
{
    switch (type_) {
    case Type::Integer: return i_;
    case Type::Double: return wholeNumber(d_);
    case Type::String: return wholeNumber(parsedNumber(stringValue()));
    default: cannotConvert(*this, "Integer");
    }
}

double Value::toDouble() const
{
    switch (type_) {
    case Type::Integer: return static_cast<double>(i_);
    case Type::Double: return d_;
    case Type::String: return parsedNumber(stringValue());
    default: cannotConvert(*this, "Double");
    }
}

bool Value::toBoolean() const
{
    switch (type_) {
    case Type::Boolean:
    case Type::Integer: return i_ != 0;
    case Type::Double: return d_ != 0;
    case Type::String:
        if (stringValue().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (stringValue().compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        throw Error(QStringLiteral("'%1' is not a Boolean").arg(stringValue()));
    default: cannotConvert(*this, "Boolean");
    }
}

QString Value::toString() const
{
    switch (type_) {
    case Type::Integer: return QString::number(i_);
    case Type::Double: return numberText(d_);
    case Type::Boolean: return i_ ? QStringLiteral("True") : QStringLiteral("False");
    case Type::String: return stringValue();
    default: cannotConvert(*this, "String");
    }
}

QString Value::typeName(Type type)
{
    switch (type) {
    case Type::Empty: return QStringLiteral("unassigned");
    case Type::Integer: return QStringLiteral("Integer");
    case Type::Double: return QStringLiteral("Double");
    case Type::Boolean: return QStringLiteral("Boolean");
    case Type::Object: return QStringLiteral("object");
    case Type::String: return QStringLiteral("String");
    case Type::Array: return QStringLiteral("array");
    case Type::Ref: return QStringLiteral("reference");
    }
    return {};
}

QString Value::typeName() const { return typeName(type_); }

// ---- Array ----

Array::Array(const std::vector<Bounds> &bounds, ElementType element)
    : dims_(static_cast<int>(bounds.size())), size_(1), element_(element)
{
    if (dims_ < 1 || dims_ > 2)
        throw Error(QStringLiteral("An array has one or two dimensions"));
    for (int d = 0; d < dims_; ++d) {
        const Bounds b = bounds[d];
        // Counted in 128 bits because high - low can overflow 64: bounds of -2^63..2^63-1 hold
        // 2^64 elements. A count of 0 is accepted, so 1..0 is an empty array, while 1..-1 is
        // refused.
        const __int128 count = __int128(b.high) - b.low + 1;
        if (count < 0 || count > std::numeric_limits<std::int32_t>::max())
            throw Error(QStringLiteral("Invalid array bounds %1..%2").arg(b.low).arg(b.high));
        bounds_[d] = b;
        // Both counts are below 2^31, so their product stays below 2^62 and cannot overflow before
        // the test after the loop.
        size_ *= b.count();
    }
    if (size_ > std::int64_t(std::numeric_limits<std::int32_t>::max()))
        throw Error(QStringLiteral("Out of memory"));
    checkMemory(bytes());
    switch (element_) {
    case ElementType::Double: doubles_.assign(size_, 0.0); break;
    case ElementType::Integer: integers_.assign(size_, 0); break;
    case ElementType::Variant: variants_.resize(size_); break;
    }
    // Added last: when an allocation above throws, the destructor does not run, so nothing may
    // have been counted yet.
    heldBytes += bytes();
}

// The copy starts with one holder and outside the list of arrays to free. Variant elements are
// copied as cells, so nested arrays and strings become shared, not duplicated.
Array::Array(const Array &o)
    : Shared(), dims_(o.dims_), bounds_{o.bounds_[0], o.bounds_[1]}, size_(o.size_), element_(o.element_)
{
    checkMemory(bytes());
    doubles_ = o.doubles_;
    integers_ = o.integers_;
    variants_ = o.variants_;
    heldBytes += bytes();
    ++arrayCopies;
}

Array::~Array() { heldBytes -= bytes(); }

std::size_t Array::bytes() const { return sizeof(Array) + std::size_t(size_) * elementBytes(element_); }

std::int64_t Array::copies() { return arrayCopies; }

Value Array::create(const std::vector<Bounds> &bounds, ElementType element)
{
    return Value::array(new Array(bounds, element));
}

Value Array::vector(std::int64_t n, ElementType element) { return create({{1, n}}, element); }

Value Array::matrix(std::int64_t rows, std::int64_t cols, ElementType element)
{
    return create({{1, rows}, {1, cols}}, element);
}

void Array::outOfRange(int dim, std::int64_t index) const
{
    throw Error(QStringLiteral("Index %1 out of range %2..%3").arg(index).arg(bounds_[dim].low).arg(bounds_[dim].high));
}

std::int64_t Array::offset(std::int64_t i) const
{
    if (dims_ != 1)
        throw Error(QStringLiteral("The array has 2 dimensions, 1 index given"));
    if (i < bounds_[0].low || i > bounds_[0].high)
        outOfRange(0, i);
    return i - bounds_[0].low;
}

std::int64_t Array::offset(std::int64_t i, std::int64_t j) const
{
    if (dims_ != 2)
        throw Error(QStringLiteral("The array has 1 dimension, 2 indexes given"));
    if (i < bounds_[0].low || i > bounds_[0].high)
        outOfRange(0, i);
    if (j < bounds_[1].low || j > bounds_[1].high)
        outOfRange(1, j);
    // With bounds 1..3 and 0..4, element [2, 3] is at (2 - 1) * 5 + (3 - 0) = 8.
    return (i - bounds_[0].low) * bounds_[1].count() + (j - bounds_[1].low);
}

// at must lie in 0..size_ - 1, as offset() returns it; it is not tested here.
Value Array::element(std::int64_t at) const
{
    switch (element_) {
    case ElementType::Double: return Value::real(doubles_[at]);
    case ElementType::Integer: return Value::integer(integers_[at]);
    case ElementType::Variant: break;
    }
    return variants_[at];
}

double Array::numberAt(std::int64_t at) const
{
    switch (element_) {
    case ElementType::Double: return doubles_[at];
    case ElementType::Integer: return static_cast<double>(integers_[at]);
    case ElementType::Variant: break;
    }
    return variants_[at].toDouble();
}

void Array::setElement(std::int64_t at, const Value &v)
{
    switch (element_) {
    case ElementType::Double: doubles_[at] = v.toDouble(); break;
    case ElementType::Integer: integers_[at] = v.toInteger(); break;
    case ElementType::Variant: variants_[at] = v; break;
    }
}

void Array::setNumberAt(std::int64_t at, double v)
{
    switch (element_) {
    case ElementType::Double: doubles_[at] = v; break;
    // Goes through Value so that the whole-number test applies: 2.0 is stored as 2, 2.5 raises an
    // Error.
    case ElementType::Integer: integers_[at] = Value::real(v).toInteger(); break;
    case ElementType::Variant: variants_[at] = Value::real(v); break;
    }
}

bool Array::sameShape(const Array &o) const
{
    if (dims_ != o.dims_ || element_ != o.element_)
        return false;
    for (int d = 0; d < dims_; ++d)
        if (bounds_[d].low != o.bounds_[d].low || bounds_[d].high != o.bounds_[d].high)
            return false;
    return true;
}

Array *Array::convertedTo(ElementType element) const
{
    std::vector<Bounds> b(bounds_, bounds_ + dims_);
    auto *out = new Array(b, element);
    Value keep = Value::array(out); // frees the copy if a conversion fails
    for (std::int64_t k = 0; k < size_; ++k)
        out->setElement(k, this->element(k));
    // out has two holders now, keep and the caller. keep lets go on return, which leaves the
    // caller with the one reference that Value::array() takes over.
    out->refs++;
    return out;
}

} // namespace script
