#pragma once
// The values of the script language: Integer (64-bit), Double, Boolean,
// String, and the Variant that holds any of them or an array. A value is a
// small tagged cell: numbers and Booleans sit in it, strings and arrays are
// shared, reference-counted objects with value semantics (an array is copied
// only when a holder writes to it while another holder still shares it).
//
// Arrays have one or two dimensions with their own bounds, and store their
// elements as contiguous doubles, contiguous 64-bit integers, or Variants.
// Registered procedures build and read them through Array; the script sees
// them as variant arrays indexed V[i], V[i, j] or V[i][j].
//
// An Object value is the handle of an object of a class the program defines
// (a form, a control): a number that names it in the run's object table,
// 0 for nil. Handles are never reused, so one of a freed object stays freed.
//
// Everything here runs on one thread: the reference counts are not atomic.

#include <QString>
#include <cstdint>
#include <exception>
#include <vector>

namespace script {

// A run-time error: raised by conversions, by array access and by
// registered procedures; the interpreter adds the line and column.
class Error : public std::exception {
public:
    explicit Error(QString message) : message_(std::move(message)) {}
    const QString &message() const { return message_; }
    const char *what() const noexcept override { return "script error"; }

private:
    QString message_;
};

// The shared kinds come last (String on): see Value::isShared.
enum class Type : std::uint8_t { Empty, Integer, Double, Boolean, Object, String, Array, Ref };
enum class ElementType : std::uint8_t { Double, Integer, Variant };

class Array;
class Value;
struct RefTarget;

// What shared objects have in common: the count of their holders.
struct Shared {
    int refs = 1;
};

class Value {
public:
    Value() noexcept : type_(Type::Empty), i_(0) {}
    static Value integer(std::int64_t v) { return Value(Type::Integer, v); }
    static Value real(double v)
    {
        Value r;
        r.type_ = Type::Double;
        r.d_ = v;
        return r;
    }
    static Value boolean(bool v) { return Value(Type::Boolean, v ? 1 : 0); }
    static Value object(std::int64_t handle) { return Value(Type::Object, handle); } // 0: nil
    static Value string(const QString &s);
    static Value array(Array *owned); // takes over the array's one reference

    Value(const Value &o) noexcept : type_(o.type_), i_(o.i_) { retain(); }
    Value(Value &&o) noexcept : type_(o.type_), i_(o.i_) { o.type_ = Type::Empty; }
    Value &operator=(const Value &o) noexcept;
    Value &operator=(Value &&o) noexcept;
    ~Value() { release(); }

    Type type() const { return type_; }
    bool isEmpty() const { return type_ == Type::Empty; }
    bool isNumber() const { return type_ == Type::Integer || type_ == Type::Double; }
    bool isArray() const { return type_ == Type::Array; }
    bool isString() const { return type_ == Type::String; }
    bool isObject() const { return type_ == Type::Object; }
    void clear() noexcept;

    // The payload, for a value known to be of that type.
    std::int64_t intValue() const { return i_; }
    double doubleValue() const { return d_; }
    bool boolValue() const { return i_ != 0; }
    std::int64_t objectHandle() const { return i_; }
    const QString &stringValue() const;
    const Array &arrayValue() const;
    // The array for writing: copied first when another holder shares it.
    Array &mutableArray();
    // The string for writing, likewise.
    QString &mutableString();

    // Conversions as the language makes them; a value that cannot be
    // converted raises an Error. A Double converts to an Integer only when
    // it is a whole number; a String converts to a number when it reads as
    // one (with the user's decimal separator); numbers become text in the
    // program's number format.
    std::int64_t toInteger() const;
    double toDouble() const;
    bool toBoolean() const;
    QString toString() const;

    // "Integer", "Double", ... for messages.
    QString typeName() const;
    static QString typeName(Type type);

    // Internal: the target of a var parameter.
    static Value ref(RefTarget *owned);
    const RefTarget &refValue() const;

private:
    Value(Type t, std::int64_t v) : type_(t), i_(v) {}
    bool isShared() const { return type_ >= Type::String; }
    void retain() const noexcept
    {
        if (isShared())
            ++h_->refs;
    }
    void release() noexcept
    {
        if (isShared())
            releaseShared();
    }
    void releaseShared() noexcept;

    Type type_;
    union {
        std::int64_t i_;
        double d_;
        Shared *h_;
    };
};

struct Bounds {
    std::int64_t low = 1, high = 0;
    std::int64_t count() const { return high - low + 1; }
};

// An array of one or two dimensions, elements stored row after row (the last
// index runs fastest). Indexes outside the bounds raise "Index 11 out of
// range 1..10".
class Array : public Shared {
public:
    // The new array holds zeros (Variant elements: Empty). Raises "Out of
    // memory" beyond the memory the scripts may hold.
    Array(const std::vector<Bounds> &bounds, ElementType element);
    Array(const Array &other);
    ~Array();
    Array &operator=(const Array &) = delete;

    // A vector [1..n] and a matrix [1..rows, 1..cols], as Values.
    static Value vector(std::int64_t n, ElementType element = ElementType::Double);
    static Value matrix(std::int64_t rows, std::int64_t cols, ElementType element = ElementType::Double);
    static Value create(const std::vector<Bounds> &bounds, ElementType element);

    int dimensions() const { return dims_; }
    // Bounds of dimension 1 or 2.
    std::int64_t low(int dim) const { return bounds_[dim - 1].low; }
    std::int64_t high(int dim) const { return bounds_[dim - 1].high; }
    std::int64_t count(int dim) const { return bounds_[dim - 1].count(); }
    Bounds bounds(int dim) const { return bounds_[dim - 1]; }
    std::int64_t size() const { return size_; }
    ElementType elementType() const { return element_; }

    // Element access by indexes (checked) ...
    Value get(std::int64_t i) const { return element(offset(i)); }
    Value get(std::int64_t i, std::int64_t j) const { return element(offset(i, j)); }
    double number(std::int64_t i) const { return numberAt(offset(i)); }
    double number(std::int64_t i, std::int64_t j) const { return numberAt(offset(i, j)); }
    void set(std::int64_t i, const Value &v) { setElement(offset(i), v); }
    void set(std::int64_t i, std::int64_t j, const Value &v) { setElement(offset(i, j), v); }
    void setNumber(std::int64_t i, double v) { setNumberAt(offset(i), v); }
    void setNumber(std::int64_t i, std::int64_t j, double v) { setNumberAt(offset(i, j), v); }

    // ... and by position in storage order, from 0.
    std::int64_t offset(std::int64_t i) const;
    std::int64_t offset(std::int64_t i, std::int64_t j) const;
    Value element(std::int64_t at) const;
    double numberAt(std::int64_t at) const;           // converted to a double
    void setElement(std::int64_t at, const Value &v); // converted to the element type
    void setNumberAt(std::int64_t at, double v);

    // The storage itself, for fast loops of registered procedures: one of
    // the three, by elementType().
    double *doubles() { return doubles_.data(); }
    const double *doubles() const { return doubles_.data(); }
    std::int64_t *integers() { return integers_.data(); }
    const std::int64_t *integers() const { return integers_.data(); }
    Value *variants() { return variants_.data(); }
    const Value *variants() const { return variants_.data(); }

    // Bounds and element type equal.
    bool sameShape(const Array &o) const;
    // A copy with the given element type, each element converted.
    Array *convertedTo(ElementType element) const;

    // How many times an array was copied because it was shared (tests).
    static std::int64_t copies();

private:
    friend class Value;
    std::size_t bytes() const;
    [[noreturn]] void outOfRange(int dim, std::int64_t index) const;

    Array *nextFree_ = nullptr; // arrays waiting to be freed, so nested arrays free without recursion
    int dims_;
    Bounds bounds_[2];
    std::int64_t size_;
    ElementType element_;
    std::vector<double> doubles_;
    std::vector<std::int64_t> integers_;
    std::vector<Value> variants_;
};

// Internal: what a var parameter refers to: a variable (a global, or a
// slot of the interpreter's stack) and, for an element, its indexes.
struct RefTarget : Shared {
    bool global = false;
    std::int64_t slot = 0;
    std::vector<Value> path;
};

// The memory that script strings and arrays may hold together; beyond it
// making one raises "Out of memory". Returns the previous limit.
std::size_t setMemoryLimit(std::size_t bytes);
std::size_t memoryHeld();
// Raises "Out of memory" when `bytes` more would pass the limit.
void checkMemory(std::size_t bytes);

} // namespace script
