/*
 * Turns a parsed script into a Program for the stack machine by walking the syntax tree. Names are
 * resolved through three scopes, and each expression method emits code that leaves its value on
 * the stack and returns its static type, from which the caller chooses a conversion or reports an
 * error. Code is emitted through put(), which tracks the stack depth; forward jumps are emitted
 * without a target and patched once it is known. Routine headers are declared before the bodies,
 * so calls may run ahead of the text. The first error stops the compilation as a CompileError.
 */
#include "platform/scriptcompiler.h"

#include "platform/modal.h"
#include "platform/scriptbuiltins.h"
#include "platform/scriptsyntax.h"

#include <QHash>
#include <map>
#include <unordered_map>

namespace script {

namespace {

// What a name stands for. slot, global, byRef and loopActive matter for variables and value for
// constants; index is a position in the list that belongs to what: Program::routines, the
// environment's methods or classes, or the Builtin enum.
struct Symbol {
    enum class What { Variable, Constant, Routine, Host, Builtin, Class };
    What what = What::Variable;
    StaticType type;      // a variable's or constant's type
    bool global = false;  // variables: a slot of the script, not of the routine
    int slot = 0;
    int nameIndex = -1;   // variables: into Program::names
    bool byRef = false;   // a var parameter: the slot holds a reference
    // True only while the body of a for loop over this variable is compiled; writable() then
    // refuses it as a target.
    bool loopActive = false;
    Value value;          // constants
    int index = 0;        // routines, registered routines, built-ins, classes
};

struct KeyHash {
    size_t operator()(const QString &s) const { return qHash(s); }
};
// Node-based, so that a symbol stays where it is while others are added.
using Scope = std::unordered_map<QString, Symbol, KeyHash>;

bool isRelation(Tok op)
{
    return op == Tok::Eq || op == Tok::Ne || op == Tok::Lt || op == Tok::Le || op == Tok::Gt || op == Tok::Ge;
}

Kind kindOf(const Value &v)
{
    switch (v.type()) {
    case Type::Integer: return Kind::Integer;
    case Type::Double: return Kind::Double;
    case Type::Boolean: return Kind::Boolean;
    case Type::String: return Kind::String;
    default: return Kind::Variant;
    }
}

// A Variant passes here because its content is known only when the script runs; other kinds must
// match, so an Integer serves as a number but a Double not as an Integer.
bool accepts(Need need, Kind k)
{
    if (k == Kind::Variant)
        return true;
    switch (need) {
    case Need::Number: return k == Kind::Integer || k == Kind::Double;
    case Need::Integer: return k == Kind::Integer;
    case Need::String: return k == Kind::String;
    case Need::Ordinal: return k == Kind::Integer || k == Kind::Boolean || k == Kind::String;
    case Need::StringOrArray: return k == Kind::String || k == Kind::Array;
    case Need::Buttons: return k == Kind::Buttons;
    }
    return false;
}

const char *needText(Need need)
{
    switch (need) {
    case Need::Number: return "a number";
    case Need::Integer: return "an Integer";
    case Need::String: return "a String";
    case Need::Ordinal: return "an Integer, Boolean or character";
    case Need::StringOrArray: return "a String or an array";
    case Need::Buttons: return "a set of buttons";
    }
    return "";
}

// Good for one script: run() moves the program out and leaves the scopes filled. r_ points at the
// routine that receives code, and inRoutine_ decides whether new names and slots belong to it or
// to the script.
class Compiler {
public:
    explicit Compiler(const Environment &env) : env_(env) {}

    Program run(const Script &s)
    {
        declareOuter();
        int routines = 1;
        for (const Item &item : s.items)
            routines += item.kind == Item::Kind::Routine;
        // Sized in full before any pointer is taken: r_ and the references to routines would
        // dangle if the vector grew later.
        p_.routines.resize(routines);
        p_.routines[0].name = QStringLiteral("main");
        int k = 1;
        // First pass, headers only. It lets a routine call itself or one further down, and
        // effect() needs the parameter counts of routines whose bodies are still to come.
        for (const Item &item : s.items)
            if (item.kind == Item::Kind::Routine)
                declareRoutine(*item.routine, k++);
        r_ = &p_.routines[0];
        k = 1;
        // Second pass, in source order: statements go to routine 0, and a routine's body finds
        // only the script variables declared above it.
        for (const Item &item : s.items) {
            switch (item.kind) {
            case Item::Kind::Var: declareVars(*item.var); break;
            case Item::Kind::Const: declareConst(*item.constant); break;
            case Item::Kind::Routine: compileRoutine(*item.routine, k++); break;
            case Item::Kind::Statement:
                declareImplicit(*item.statement);
                statement(*item.statement);
                break;
            }
        }
        put({}, Op::Return);
        r_->maxStack = maxDepth_ + 1;
        return std::move(p_);
    }

private:
    [[noreturn]] static void fail(const QString &message, Pos pos) { throw CompileError(message, pos); }

    // ---- Names ----

    void declareOuter()
    {
        // Assignment by key lets a later group replace an earlier one: a host method named like a
        // built-in wins over it, and a class over both. Script names lie in inner scopes and hide
        // these without a conflict.
        for (const BuiltinInfo &b : builtins()) {
            Symbol s;
            s.what = Symbol::What::Builtin;
            s.index = int(b.id);
            outer_[QString::fromLatin1(b.name).toLower()] = s;
        }
        for (const BuiltinConstant &c : builtinConstants()) {
            Symbol s;
            s.what = Symbol::What::Constant;
            s.type = {c.kind};
            // The table keeps each value as an Integer; the kind decides what Value it becomes, so
            // nil, with value 0, is an object and True a Boolean.
            s.value = c.kind == Kind::Boolean  ? Value::boolean(c.value)
                      : c.kind == Kind::Object ? Value::object(c.value)
                                               : Value::integer(c.value);
            outer_[QString::fromLatin1(c.name).toLower()] = s;
        }
        for (const auto &[name, value] : env_.constants) {
            Symbol s;
            s.what = Symbol::What::Constant;
            s.type = {kindOf(value)};
            s.value = value;
            outer_[name.toLower()] = s;
        }
        for (size_t i = 0; i < env_.methods.size(); ++i) {
            Symbol s;
            s.what = Symbol::What::Host;
            s.index = int(i);
            outer_[env_.methods[i].name.toLower()] = s;
        }
        for (size_t i = 0; i < env_.classes.size(); ++i) {
            Symbol s;
            s.what = Symbol::What::Class;
            s.index = int(i);
            outer_[env_.classes[i].name.toLower()] = s;
        }
    }

    Scope &scope() { return inRoutine_ ? locals_ : globals_; }

    Symbol *find(const QString &name)
    {
        const QString key = name.toLower();
        // From the inside out, so a routine's local hides a script variable, which hides a
        // built-in. The pointer stays good while names are added, but locals go when the next
        // routine clears locals_.
        for (Scope *s : {inRoutine_ ? &locals_ : nullptr, &globals_, &outer_})
            if (s) {
                auto it = s->find(key);
                if (it != s->end())
                    return &it->second;
            }
        return nullptr;
    }

    Symbol &lookup(const QString &name, Pos pos)
    {
        Symbol *s = find(name);
        if (!s)
            fail(QStringLiteral("Unknown identifier '%1'").arg(name), pos);
        return *s;
    }

    Symbol &declare(const QString &name, Pos pos, const Symbol &s)
    {
        // emplace leaves an existing entry alone, which is how a second declaration in the same
        // scope shows; keys are lower case, so Count and count clash.
        auto [it, added] = scope().emplace(name.toLower(), s);
        if (!added)
            fail(QStringLiteral("Duplicate identifier '%1'").arg(name), pos);
        return it->second;
    }

    int newName(const QString &name)
    {
        p_.names.push_back(name);
        return int(p_.names.size()) - 1;
    }

    Symbol &newVariable(const QString &name, Pos pos, StaticType type)
    {
        Symbol s;
        s.type = type;
        s.global = !inRoutine_;
        s.nameIndex = newName(name);
        // The slot number is read before the entry is added. Local slots follow the parameters: in
        // a function of two parameters Result is slot 2 and the first declared local slot 3.
        if (s.global) {
            s.slot = int(p_.globals.size());
            p_.globals.push_back({type, pos});
        } else {
            s.slot = r_->params + int(r_->locals.size());
            r_->locals.push_back({type, pos});
        }
        return declare(name, pos, s);
    }

    // A slot of the current routine that no name reaches; its slot code.
    int hiddenSlot(Kind kind)
    {
        if (!inRoutine_) {
            // The size after adding is the new slot plus one, so its negative is the slot code:
            // the fifth global, slot 4, gives -5.
            p_.globals.push_back({{kind}, {}});
            return -int(p_.globals.size());
        }
        r_->locals.push_back({{kind}, {}});
        return r_->params + int(r_->locals.size()) - 1;
    }

    // Global 0 becomes -1 and global 3 becomes -4; the extra -1 keeps global 0 apart from local 0.
    static int slotCode(const Symbol &s) { return s.global ? -s.slot - 1 : s.slot; }

    // Undeclared names that a statement assigns become Variants of the
    // routine, so that they may be read before the assignment in the text
    // (in a loop); reading one not yet assigned is a run-time error.
    void collectAssigned(const Stmt &s, std::vector<const Expr *> &out)
    {
        // Only plain names count, as the target of an assignment or of a for loop; an element or
        // member needs a base that exists already.
        if ((s.kind == Stmt::Kind::Assign || s.kind == Stmt::Kind::For) && s.target->kind == Expr::Kind::Name)
            out.push_back(s.target.get());
        // An if without else keeps a null second body.
        for (const StmtPtr &b : s.body)
            if (b)
                collectAssigned(*b, out);
        for (const CaseArm &arm : s.arms)
            collectAssigned(*arm.body, out);
        if (s.otherwise)
            collectAssigned(*s.otherwise, out);
    }

    void declareImplicit(const Stmt &s)
    {
        if (env_.explicitVariables)
            return;
        std::vector<const Expr *> names;
        collectAssigned(s, names);
        // A name found in any scope is left as it is, which also covers a name collected twice.
        // With explicitVariables set this point is not reached, and lookup() reports the
        // undeclared name when the statement is compiled.
        for (const Expr *e : names)
            if (!find(e->text))
                newVariable(e->text, e->pos, {Kind::Variant});
    }

    // ---- Declarations ----

    Kind scalarKind(const QString &name, Pos pos)
    {
        static const QHash<QString, Kind> kinds = {
            {QStringLiteral("integer"), Kind::Integer}, {QStringLiteral("longint"), Kind::Integer},
            {QStringLiteral("int64"), Kind::Integer},   {QStringLiteral("double"), Kind::Double},
            {QStringLiteral("real"), Kind::Double},     {QStringLiteral("extended"), Kind::Double},
            {QStringLiteral("single"), Kind::Double},   {QStringLiteral("boolean"), Kind::Boolean},
            {QStringLiteral("string"), Kind::String},   {QStringLiteral("char"), Kind::String},
            {QStringLiteral("variant"), Kind::Variant},
        };
        const auto it = kinds.find(name.toLower());
        if (it != kinds.end())
            return *it;
        // Classes are looked up only after the fixed type names. All of them give the same kind,
        // so the static type does not tell which class an object has, and its members are found by
        // name when the script runs.
        const Symbol *c = find(name);
        if ((c && c->what == Symbol::What::Class) || name.compare(QLatin1String("TObject"), Qt::CaseInsensitive) == 0)
            return Kind::Object;
        fail(QStringLiteral("Unknown type '%1'").arg(name), pos);
    }

    StaticType typeOf(const TypeSpec &t)
    {
        if (!t.isArray())
            return {scalarKind(t.name, t.pos)};
        if (t.bounds.size() > 2)
            fail(QStringLiteral("An array has one or two dimensions"), t.pos);
        Shape shape;
        for (const auto &[low, high] : t.bounds) {
            const Bounds b{constInteger(*low), constInteger(*high)};
            // The limit on the difference keeps the element count of a dimension within 32 bits:
            // 0..2147483646 has 2147483647 elements and passes. high may equal low, but an empty
            // range is an error.
            if (b.high < b.low || b.high - b.low >= std::numeric_limits<std::int32_t>::max())
                fail(QStringLiteral("Invalid array bounds %1..%2").arg(b.low).arg(b.high), low->pos);
            shape.bounds.push_back(b);
        }
        shape.element = scalarKind(t.element, t.pos);
        // Doubles and Integers get storage of their own; elements of other kinds, Boolean and
        // String among them, are kept as Variants, while element still holds the declared kind for
        // type checks.
        shape.storage = shape.element == Kind::Double    ? ElementType::Double
                        : shape.element == Kind::Integer ? ElementType::Integer
                                                         : ElementType::Variant;
        // Each array type written in the source adds a shape, even one equal to an earlier;
        // sameType() therefore compares contents, not just indexes.
        p_.shapes.push_back(shape);
        return {Kind::Array, int(p_.shapes.size()) - 1};
    }

    void declareVars(const VarDecl &d)
    {
        const StaticType t = typeOf(d.type);
        for (const auto &[name, pos] : d.names)
            newVariable(name, pos, t);
    }

    void declareConst(const ConstDecl &c)
    {
        Symbol s;
        s.what = Symbol::What::Constant;
        s.value = constValue(*c.value);
        s.type = {kindOf(s.value)};
        declare(c.name, c.pos, s);
    }

    // Registers the header of routine k. Its types are resolved before the script's own constants
    // are declared, so array bounds here can use literals and the environment's constants.
    void declareRoutine(const RoutineDecl &d, int k)
    {
        Routine &r = p_.routines[k];
        r.name = d.name;
        r.function = d.isFunction;
        r.params = int(d.params.size());
        for (const Param &p : d.params) {
            r.byRef.push_back(p.byRef);
            r.paramTypes.push_back(typeOf(p.type));
        }
        if (d.isFunction) {
            r.result = typeOf(d.result);
            if (r.result.kind == Kind::Array)
                fail(QStringLiteral("A function cannot return a static array: return a Variant"), d.result.pos);
        }
        Symbol s;
        s.what = Symbol::What::Routine;
        s.index = k;
        declare(d.name, d.pos, s);
    }

    // Switches r_, the slot numbering and the depth counters to routine k, compiles it, and puts
    // the script's own state back, since routines may stand between statements of routine 0.
    void compileRoutine(const RoutineDecl &d, int k)
    {
        Routine *main = r_;
        const int mainDepth = depth_, mainMax = maxDepth_;
        r_ = &p_.routines[k];
        routine_ = k;
        inRoutine_ = true;
        locals_.clear();
        depth_ = maxDepth_ = 0;
        for (int i = 0; i < r_->params; ++i) {
            Symbol s;
            s.type = r_->paramTypes[i];
            s.slot = i;
            s.byRef = r_->byRef[i];
            s.nameIndex = newName(d.params[i].name);
            declare(d.params[i].name, d.params[i].pos, s);
        }
        // Declared before the other locals so that it gets slot params; exit with a value and
        // assignment to the function's name store there directly.
        if (r_->function)
            newVariable(QStringLiteral("Result"), d.pos, r_->result); // slot `params`
        for (const Item &item : d.decls) {
            if (item.kind == Item::Kind::Var)
                declareVars(*item.var);
            else
                declareConst(*item.constant);
        }
        // After the declarations, so that only names left undeclared become Variants, and before
        // the body, whose code needs their slots.
        declareImplicit(*d.body);
        statement(*d.body);
        put(d.pos, Op::Return);
        r_->maxStack = maxDepth_ + 1;
        r_ = main;
        routine_ = 0;
        inRoutine_ = false;
        depth_ = mainDepth;
        maxDepth_ = mainMax;
    }

    // ---- Constants ----

    Value constValue(const Expr &e)
    {
        // Folds with the same unary() and binary() that serve the running script, so 2 * 3 + 1 is
        // 7 in both; an Error such as an overflow is reported at this expression. Names count only
        // if already declared as constants.
        try {
            switch (e.kind) {
            case Expr::Kind::Integer: return Value::integer(e.integer);
            case Expr::Kind::Real: return Value::real(e.real);
            case Expr::Kind::String: return Value::string(e.text);
            case Expr::Kind::Name: {
                const Symbol &s = lookup(e.text, e.pos);
                // A lone mbOK is kept out so that it cannot turn into a plain Integer through a
                // const declaration.
                if (s.what == Symbol::What::Constant && s.type.kind != Kind::Button)
                    return s.value;
                break;
            }
            case Expr::Kind::Unary: return unary(e.op, constValue(*e.args[0]));
            case Expr::Kind::Binary: return binary(e.op, constValue(*e.args[0]), constValue(*e.args[1]));
            default: break;
            }
        } catch (const Error &err) {
            fail(err.message(), e.pos);
        }
        fail(QStringLiteral("Constant expression expected"), e.pos);
    }

    std::int64_t constInteger(const Expr &e)
    {
        const Value v = constValue(e);
        if (v.type() != Type::Integer)
            fail(QStringLiteral("Integer constant expected"), e.pos);
        return v.intValue();
    }

    // ---- Instructions ----

    int effect(Op op, int a, int b) const
    {
        // The change in stack depth must agree with the table at Op, since maxStack comes from it.
        // AndV and OrV count 0 because the left value stays for the BinV that follows; AndB and
        // OrB fall under the default, as they drop the left value before the right one comes.
        switch (op) {
        case Op::PushConst: case Op::PushInt: case Op::LoadL: case Op::LoadG: case Op::LoadLV: case Op::LoadGV:
        case Op::LoadRef: case Op::MakeRef:
            return 1;
        case Op::ToInt: case Op::ToDbl: case Op::ToBool: case Op::ToStr: case Op::IntToDbl: case Op::ToShape:
        case Op::ToObj: case Op::GetMember:
        case Op::NegI: case Op::NegD: case Op::NotI: case Op::NotB: case Op::UnV: case Op::Jump: case Op::AndV:
        case Op::OrV: case Op::Stmt: case Op::Return: case Op::ForUp: case Op::ForDown:
            return 0;
        case Op::Call: {
            const Routine &r = p_.routines[a];
            return -r.params + r.function;
        }
        case Op::CallHost:
            return -(b & 0xFFFF) + !(b & dropResult);
        case Op::CallBuiltin: return -b + returnsValue(Builtin(a));
        case Op::LoadIdx: case Op::MakeRefIdx: return 1 - b;
        case Op::StoreIdx: return -1 - b;
        case Op::Index: return -b;
        case Op::IncRef: case Op::SetMember: return -2;
        case Op::New: return 1 - b;
        case Op::CallMember: return -(b & 0xFFFF) - 1 + !(b & dropResult);
        default: return -1; // stores, pops, conditional jumps, binary operators
        }
    }

    // Appends an instruction and its source position, keeping code and pos equally long, and
    // returns its index so that a jump can be patched. Depth is counted in the order of the text,
    // not along jumps, so branches must meet at equal depth.
    int put(Pos pos, Op op, int a = 0, int b = 0)
    {
        r_->code.push_back({op, a, b});
        r_->pos.push_back(pos);
        depth_ += effect(op, a, b);
        maxDepth_ = std::max(maxDepth_, depth_);
        return int(r_->code.size()) - 1;
    }

    int here() const { return int(r_->code.size()); }
    void patch(int at) { r_->code[at].a = here(); }

    void pushValue(Pos pos, const Value &v)
    {
        // An instruction's operand has 32 bits; a larger Integer, like 3000000000, goes to the
        // constants table with the other types.
        if (v.type() == Type::Integer && v.intValue() >= INT32_MIN && v.intValue() <= INT32_MAX) {
            put(pos, Op::PushInt, int(v.intValue()));
            return;
        }
        p_.constants.push_back(v);
        put(pos, Op::PushConst, int(p_.constants.size()) - 1);
    }

    void loadSlot(Pos pos, int code) { put(pos, code < 0 ? Op::LoadG : Op::LoadL, code < 0 ? -code - 1 : code); }
    void storeSlot(Pos pos, int code) { put(pos, code < 0 ? Op::StoreG : Op::StoreL, code < 0 ? -code - 1 : code); }

    void load(const Symbol &s, Pos pos)
    {
        // Reading a Variant takes its own instruction that can report a variable without a value;
        // the name index goes along for that message.
        const bool variant = s.type.kind == Kind::Variant;
        if (s.byRef)
            put(pos, Op::LoadRef, s.slot, variant ? s.nameIndex : -1);
        else if (s.global)
            put(pos, variant ? Op::LoadGV : Op::LoadG, s.slot, s.nameIndex);
        else
            put(pos, variant ? Op::LoadLV : Op::LoadL, s.slot, s.nameIndex);
    }

    void store(const Symbol &s, Pos pos)
    {
        put(pos, s.byRef ? Op::StoreRef : s.global ? Op::StoreG : Op::StoreL, s.slot);
    }

    // ---- Types ----

    bool sameType(const StaticType &a, const StaticType &b) const
    {
        if (a.kind != b.kind)
            return false;
        if (a.kind != Kind::Array)
            return true;
        // Bounds count as part of the type: array[1..3] and array[0..2] differ although both hold
        // three elements.
        const Shape &x = p_.shapes[a.shape], &y = p_.shapes[b.shape];
        if (x.element != y.element || x.bounds.size() != y.bounds.size())
            return false;
        for (size_t d = 0; d < x.bounds.size(); ++d)
            if (x.bounds[d].low != y.bounds[d].low || x.bounds[d].high != y.bounds[d].high)
                return false;
        return true;
    }

    [[noreturn]] void incompatible(const StaticType &given, const StaticType &expected, Pos pos)
    {
        fail(QStringLiteral("Incompatible types: %1 given, %2 expected")
                 .arg(typeName(given, p_), typeName(expected, p_)),
             pos);
    }

    // Emits what makes a value of type `from` one of type `to`.
    void convert(const StaticType &from, const StaticType &to, Pos pos)
    {
        if (from.kind == Kind::None)
            incompatible(from, to, pos);
        // Anything with a value can become a Variant without code. Beyond that, only Integer
        // widens to Double by itself; a Double for an Integer is an error, so a script has to use
        // round or trunc. A Variant gets a conversion that is decided when it runs.
        if (to.kind == Kind::Variant || sameType(from, to))
            return;
        if (from.kind == Kind::Variant) {
            switch (to.kind) {
            case Kind::Integer: put(pos, Op::ToInt); return;
            case Kind::Double: put(pos, Op::ToDbl); return;
            case Kind::Boolean: put(pos, Op::ToBool); return;
            case Kind::String: put(pos, Op::ToStr); return;
            case Kind::Array: put(pos, Op::ToShape, to.shape); return;
            case Kind::Object: put(pos, Op::ToObj); return;
            default: break;
            }
        }
        if (from.kind == Kind::Integer && to.kind == Kind::Double) {
            put(pos, Op::IntToDbl);
            return;
        }
        incompatible(from, to, pos);
    }

    // ---- Expressions ----

    StaticType expr(const Expr &e)
    {
        switch (e.kind) {
        case Expr::Kind::Integer: pushValue(e.pos, Value::integer(e.integer)); return {Kind::Integer};
        case Expr::Kind::Real: pushValue(e.pos, Value::real(e.real)); return {Kind::Double};
        case Expr::Kind::String: pushValue(e.pos, Value::string(e.text)); return {Kind::String};
        case Expr::Kind::Name: return name(e);
        case Expr::Kind::Call: return call(e, true);
        case Expr::Kind::Index: return index(e);
        case Expr::Kind::Unary: return unaryExpr(e);
        case Expr::Kind::Binary: return binaryExpr(e);
        case Expr::Kind::Set: return setLiteral(e);
        case Expr::Kind::Member: return member(e, true);
        }
        return {};
    }

    StaticType name(const Expr &e)
    {
        const Symbol &s = lookup(e.text, e.pos);
        switch (s.what) {
        case Symbol::What::Variable: load(s, e.pos); return s.type;
        case Symbol::What::Constant: pushValue(e.pos, s.value); return s.type;
        // isClass() throws, so control does not run on into default, where a bare routine name is
        // a call without arguments.
        case Symbol::What::Class: isClass(e.text, e.pos);
        default: return invoke(s, e, {}, true);
        }
    }

    StaticType call(const Expr &e, bool wantValue)
    {
        const Symbol &s = lookup(e.text, e.pos);
        if (s.what == Symbol::What::Class)
            isClass(e.text, e.pos);
        if (s.what == Symbol::What::Variable || s.what == Symbol::What::Constant)
            fail(QStringLiteral("'%1' is not a routine").arg(e.text), e.pos);
        return invoke(s, e, e.args, wantValue);
    }

    StaticType invoke(const Symbol &s, const Expr &e, const std::vector<ExprPtr> &args, bool wantValue)
    {
        switch (s.what) {
        case Symbol::What::Routine: return routineCall(s.index, e, args, wantValue);
        case Symbol::What::Host: return hostCall(s.index, e, args, wantValue);
        default: return builtinCall(Builtin(s.index), e, args, wantValue);
        }
    }

    void checkCount(const Expr &e, int low, int high, qsizetype given)
    {
        if (given >= low && given <= high)
            return;
        const QString expected = low == high ? platform::counted(low, "argument")
                                             : QStringLiteral("%1 or %2").arg(low).arg(platform::counted(high, "argument"));
        fail(QStringLiteral("'%1' expects %2, %3 given").arg(e.text, expected).arg(given), e.pos);
    }

    [[noreturn]] void noValue(const Expr &e)
    {
        fail(QStringLiteral("'%1' is a procedure and has no value").arg(e.text), e.pos);
    }

    // Compiles the result's use: dropped by a call statement.
    StaticType result(const Expr &e, StaticType type, bool wantValue)
    {
        // By now the call's code is emitted, including the Pop or drop flag for an unused result;
        // here only the type the caller sees is settled.
        if (type.kind == Kind::None && wantValue)
            noValue(e);
        return wantValue ? type : StaticType{};
    }

    StaticType routineCall(int k, const Expr &e, const std::vector<ExprPtr> &args, bool wantValue)
    {
        const Routine &r = p_.routines[k];
        checkCount(e, r.params, r.params, args.size());
        if (!r.function && wantValue)
            noValue(e);
        for (int i = 0; i < r.params; ++i) {
            if (r.byRef[i]) {
                // The routine writes through the reference with its own type, so no conversion is
                // possible: an Integer variable is refused for a Double var parameter, though it
                // may be passed by value.
                const StaticType t = reference(*args[i]);
                if (!sameType(t, r.paramTypes[i]))
                    fail(QStringLiteral("Var parameter %1 of '%2' needs a variable of type %3, not %4")
                             .arg(i + 1)
                             .arg(e.text, typeName(r.paramTypes[i], p_), typeName(t, p_)),
                         args[i]->pos);
            } else {
                convert(expr(*args[i]), r.paramTypes[i], args[i]->pos);
            }
        }
        put(e.pos, Op::Call, k);
        // Call leaves a function's result; a call statement has no use for it and must leave the
        // stack as it found it.
        if (r.function && !wantValue)
            put(e.pos, Op::Pop);
        return result(e, r.function ? r.result : StaticType{}, wantValue);
    }

    StaticType hostCall(int k, const Expr &e, const std::vector<ExprPtr> &args, bool wantValue)
    {
        const Environment::Method &m = env_.methods[k];
        checkCount(e, m.args, m.args, args.size());
        if (m.result == Kind::None && wantValue)
            noValue(e);
        for (const ExprPtr &a : args)
            expr(*a);
        put(e.pos, Op::CallHost, k, int(args.size()) | (wantValue || m.result == Kind::None ? 0 : dropResult));
        return result(e, {m.result}, wantValue);
    }

    StaticType builtinCall(Builtin id, const Expr &e, const std::vector<ExprPtr> &args, bool wantValue)
    {
        const BuiltinInfo &info = builtins()[int(id)];
        const int most = int(info.args.size());
        // The optional arguments are the last ones: inc has two with one optional, so 1 or 2 are
        // accepted.
        checkCount(e, most - info.optional, most, args.size());
        const auto arg = [&](int i) {
            const StaticType t = expr(*args[i]);
            if (!accepts(info.args[i], t.kind))
                fail(QStringLiteral("Argument %1 of '%2' must be %3, not %4")
                         .arg(i + 1)
                         .arg(e.text, QLatin1String(needText(info.args[i])), typeName(t, p_)),
                     args[i]->pos);
            return t;
        };
        // inc and dec change a variable, so the first argument is passed as a reference and not as
        // a value. A missing amount is filled with 1, and dec hands IncRef the factor -1.
        if (id == Builtin::Inc || id == Builtin::Dec) {
            const StaticType t = reference(*args[0]);
            if (t.kind != Kind::Integer && t.kind != Kind::Variant)
                fail(QStringLiteral("'%1' needs an Integer variable").arg(e.text), args[0]->pos);
            if (args.size() == 2)
                arg(1);
            else
                pushValue(e.pos, Value::integer(1));
            put(e.pos, Op::IncRef, id == Builtin::Inc ? 1 : -1);
            return result(e, {}, wantValue);
        }
        StaticType type{info.result};
        for (int i = 0; i < int(args.size()); ++i) {
            const StaticType t = arg(i);
            // abs and sqr take over the argument's type: abs of an Integer stays an Integer, of a
            // Variant a Variant.
            if (i == 0 && info.resultAsArgument)
                type = t;
        }
        put(e.pos, Op::CallBuiltin, int(id), int(args.size()));
        if (type.kind != Kind::None && !wantValue)
            put(e.pos, Op::Pop);
        return result(e, type, wantValue);
    }

    // The indexes of an Index node, each an Integer on the stack.
    void indexes(const Expr &e)
    {
        for (const ExprPtr &a : e.args) {
            const StaticType t = expr(*a);
            // A Variant index is converted at once, while it is on top, since the instruction that
            // uses the indexes expects Integers throughout.
            if (t.kind == Kind::Variant)
                put(a->pos, Op::ToInt);
            else if (t.kind != Kind::Integer)
                fail(QStringLiteral("An index must be an Integer, not %1").arg(typeName(t, p_)), a->pos);
        }
    }

    // The type of `count` indexes applied to a value of type t.
    StaticType elementType(const StaticType &t, int count, Pos pos)
    {
        switch (t.kind) {
        case Kind::Array: {
            const Shape &s = p_.shapes[t.shape];
            const int dims = int(s.bounds.size());
            if (count < dims)
                fail(QStringLiteral("The array has %1 dimensions, %2 index given").arg(dims).arg(count), pos);
            if (count == dims)
                return {s.element};
            // More indexes than dimensions make sense only when the element can itself hold an
            // array or string: with V an array[1..3] of Variant, V[2, 5] takes element 5 of
            // whatever V[2] holds.
            if (s.element != Kind::Variant)
                fail(QStringLiteral("Too many indexes"), pos);
            return {Kind::Variant};
        }
        case Kind::String:
            if (count != 1)
                fail(QStringLiteral("Too many indexes"), pos);
            return {Kind::String};
        case Kind::Variant: return {Kind::Variant};
        default: fail(QStringLiteral("%1 cannot be indexed").arg(typeName(t, p_)), pos);
        }
    }

    // A variable named as the base of an Index node, or null.
    Symbol *indexedVariable(const Expr &e)
    {
        if (e.base->kind != Expr::Kind::Name)
            return nullptr;
        Symbol &s = lookup(e.base->text, e.base->pos);
        return s.what == Symbol::What::Variable ? &s : nullptr;
    }

    StaticType index(const Expr &e)
    {
        const int n = int(e.args.size());
        // A named variable is indexed in its slot, so only the indexes are pushed; another base,
        // such as a call's result, is pushed first and Index finds it below them.
        if (const Symbol *s = indexedVariable(e)) {
            indexes(e);
            put(e.pos, Op::LoadIdx, slotCode(*s), n);
            return elementType(s->type, n, e.pos);
        }
        const StaticType base = expr(*e.base);
        indexes(e);
        put(e.pos, Op::Index, 0, n);
        return elementType(base, n, e.pos);
    }

    // ---- Objects ----

    [[noreturn]] void isClass(const QString &name, Pos pos)
    {
        fail(QStringLiteral("'%1' is a class: make an object with %1.Create(...)").arg(name), pos);
    }

    int memberName(const QString &name)
    {
        // Member names are compared without case; the first spelling in the script is the one
        // stored, and later uses share its index.
        const auto [it, added] = members_.try_emplace(name.toLower(), int(p_.members.size()));
        if (added)
            p_.members.push_back(name);
        return it->second;
    }

    // The object whose member is used, on the stack; its members are
    // looked up when the script runs.
    void object(const Expr &member)
    {
        const Expr &base = *member.base;
        // Tested before expr(), which would fail with the message meant for a class used as a
        // value.
        if (base.kind == Expr::Kind::Name)
            if (const Symbol *s = find(base.text); s && s->what == Symbol::What::Class)
                fail(QStringLiteral("'%1' is a class: only %1.Create(...) is used of it").arg(base.text), member.pos);
        const StaticType t = expr(base);
        if (t.kind != Kind::Object && t.kind != Kind::Variant)
            fail(QStringLiteral("%1 is not an object: it has no member '%2'").arg(typeName(t, p_), member.text),
                 member.pos);
    }

    void arguments(const std::vector<ExprPtr> &args)
    {
        for (const ExprPtr &a : args)
            convert(expr(*a), {Kind::Variant}, a->pos);
    }

    // Class.Create(args), a property read, or a method call.
    StaticType member(const Expr &e, bool wantValue)
    {
        if (e.base->kind == Expr::Kind::Name)
            if (const Symbol *c = find(e.base->text); c && c->what == Symbol::What::Class)
                return construct(*c, e, wantValue);
        object(e);
        arguments(e.args);
        // Without parentheses the compiler cannot tell a property from a method, so GetMember
        // handles both when running. Parentheses, or use as a statement, make it a method call.
        if (wantValue && !e.called) {
            put(e.pos, Op::GetMember, memberName(e.text));
            return {Kind::Variant};
        }
        put(e.pos, Op::CallMember, memberName(e.text), int(e.args.size()) | (wantValue ? 0 : dropResult));
        return result(e, {Kind::Variant}, wantValue);
    }

    StaticType construct(const Symbol &c, const Expr &e, bool wantValue)
    {
        const Environment::Class &cls = env_.classes[c.index];
        // Create is not looked up among an object's members: it is the one word allowed after a
        // class name, so it is matched here, whatever its case.
        if (e.text.compare(QLatin1String("Create"), Qt::CaseInsensitive) != 0)
            fail(QStringLiteral("'%1' is a class: only %1.Create(...) is used of it").arg(e.base->text), e.pos);
        checkCount(e, cls.createArgs, cls.createArgs, e.args.size());
        arguments(e.args);
        put(e.pos, Op::New, c.index, int(e.args.size()));
        if (!wantValue)
            put(e.pos, Op::Pop);
        return result(e, {Kind::Object}, wantValue);
    }

    // A variable that may be written: not a constant, not a running loop's.
    Symbol &writable(const Expr &e)
    {
        Symbol &s = lookup(e.text, e.pos);
        if (s.what != Symbol::What::Variable)
            fail(QStringLiteral("Cannot assign to '%1'").arg(e.text), e.pos);
        if (s.loopActive)
            fail(QStringLiteral("Cannot assign to the loop variable '%1'").arg(e.text), e.pos);
        return s;
    }

    // A reference to a variable or element (var arguments, inc, dec).
    StaticType reference(const Expr &e)
    {
        if (e.kind == Expr::Kind::Name) {
            const Symbol &s = writable(e);
            put(e.pos, Op::MakeRef, slotCode(s));
            return s.type;
        }
        // Only an element of a named variable has a place to write to. A running loop's variable
        // is refused by writable() here too, so neither inc nor a var parameter can change it.
        if (e.kind != Expr::Kind::Index || e.base->kind != Expr::Kind::Name)
            fail(QStringLiteral("Variable expected"), e.pos);
        const Symbol &s = writable(*e.base);
        indexes(e);
        put(e.pos, Op::MakeRefIdx, slotCode(s), int(e.args.size()));
        return elementType(s.type, int(e.args.size()), e.pos);
    }

    [[noreturn]] void notDefined(Tok op, const StaticType &a, const StaticType &b, Pos pos)
    {
        fail(QStringLiteral("Operator '%1' is not defined for %2 and %3")
                 .arg(operatorText(op), typeName(a, p_), typeName(b, p_)),
             pos);
    }

    StaticType unaryExpr(const Expr &e)
    {
        const StaticType t = expr(*e.args[0]);
        const bool isNot = e.op == Tok::Not;
        switch (t.kind) {
        case Kind::Integer:
            if (isNot)
                put(e.pos, Op::NotI);
            else if (e.op == Tok::Minus)
                put(e.pos, Op::NegI);
            return t;
        case Kind::Double:
            if (isNot)
                break;
            if (e.op == Tok::Minus)
                put(e.pos, Op::NegD);
            return t;
        case Kind::Boolean:
            if (!isNot)
                break;
            put(e.pos, Op::NotB);
            return t;
        case Kind::Variant: put(e.pos, Op::UnV, int(e.op)); return t;
        default: break;
        }
        fail(QStringLiteral("Operator '%1' is not defined for %2").arg(operatorText(e.op), typeName(t, p_)), e.pos);
    }

    // `and` and `or`: Booleans skip the right side when the left decides.
    StaticType logicalExpr(const Expr &e)
    {
        const bool isAnd = e.op == Tok::And;
        const StaticType a = expr(*e.args[0]);
        if (a.kind == Kind::Boolean || a.kind == Kind::Variant) {
            const bool variant = a.kind == Kind::Variant;
            // The jump leaves with the left value as the result: False and x does not evaluate x.
            // A Variant on the left may hold an Integer, so if it does not decide it is kept under
            // the right value and BinV combines both; a Boolean is dropped, and the right value
            // alone is the result. Either way one value remains.
            const int jump = put(e.pos, variant ? (isAnd ? Op::AndV : Op::OrV) : (isAnd ? Op::AndB : Op::OrB));
            const StaticType b = expr(*e.args[1]);
            if (variant && b.kind != Kind::Boolean && b.kind != Kind::Integer && b.kind != Kind::Variant)
                notDefined(e.op, a, b, e.pos);
            if (variant)
                put(e.pos, Op::BinV, int(e.op));
            else if (b.kind == Kind::Variant)
                put(e.pos, Op::ToBool);
            else if (b.kind != Kind::Boolean)
                notDefined(e.op, a, b, e.pos);
            patch(jump);
            return a;
        }
        const StaticType b = expr(*e.args[1]);
        // An Integer on the left cannot decide the outcome alone, so both sides are evaluated and
        // combined.
        if (a.kind == Kind::Integer && b.kind == Kind::Integer) {
            put(e.pos, isAnd ? Op::AndI : Op::OrI);
            return a;
        }
        if (a.kind == Kind::Integer && b.kind == Kind::Variant) {
            put(e.pos, Op::BinV, int(e.op));
            return b;
        }
        notDefined(e.op, a, b, e.pos);
    }

    StaticType binaryExpr(const Expr &e)
    {
        const Tok op = e.op;
        if (op == Tok::And || op == Tok::Or)
            return logicalExpr(e);
        const StaticType a = expr(*e.args[0]);
        const StaticType b = expr(*e.args[1]);
        const Kind x = a.kind, y = b.kind;
        const auto plain = [](Kind k) {
            return k == Kind::Integer || k == Kind::Double || k == Kind::Boolean || k == Kind::String ||
                   k == Kind::Variant || k == Kind::Object;
        };
        const auto dynamic = [](Kind k) { return k == Kind::Variant || k == Kind::Object; };
        // Decided when running, since a Variant or object is involved; arrays and button sets are
        // kept out by plain and end in notDefined().
        if ((dynamic(x) || dynamic(y)) && plain(x) && plain(y)) {
            put(e.pos, Op::BinV, int(op));
            return {isRelation(op) ? Kind::Boolean : Kind::Variant};
        }
        const bool ints = x == Kind::Integer && y == Kind::Integer;
        const bool numbers = (x == Kind::Integer || x == Kind::Double) && (y == Kind::Integer || y == Kind::Double);
        // Mixed numbers: the Integer side becomes a Double (a = 1: the one below the top).
        const auto doubles = [&] {
            // Both operands are already on the stack, so the left one lies below the top and is
            // converted there. In 1 + 2.5 only the left needs it.
            if (x == Kind::Integer)
                put(e.pos, Op::IntToDbl, 1);
            if (y == Kind::Integer)
                put(e.pos, Op::IntToDbl, 0);
        };
        switch (op) {
        case Tok::Plus:
            if (x == Kind::String && y == Kind::String) {
                put(e.pos, Op::AddS);
                return a;
            }
            // One String alone does not make a concatenation: a String and an Integer go on to the
            // numeric tests and fail there.
            [[fallthrough]];
        case Tok::Minus:
        case Tok::Star:
            if (ints) {
                put(e.pos, op == Tok::Plus ? Op::AddI : op == Tok::Minus ? Op::SubI : Op::MulI);
                return a;
            }
            if (numbers) {
                doubles();
                put(e.pos, op == Tok::Plus ? Op::AddD : op == Tok::Minus ? Op::SubD : Op::MulD);
                return {Kind::Double};
            }
            break;
        case Tok::Slash:
            if (numbers) {
                // The slash divides as Doubles even for two Integers: 6 / 4 is 1.5, while 6 div 4
                // is 1.
                doubles();
                put(e.pos, Op::DivD);
                return {Kind::Double};
            }
            break;
        case Tok::Div:
        case Tok::Mod:
            if (ints) {
                put(e.pos, op == Tok::Div ? Op::DivI : Op::ModI);
                return a;
            }
            break;
        case Tok::Xor:
            if (ints || (x == Kind::Boolean && y == Kind::Boolean)) {
                put(e.pos, ints ? Op::XorI : Op::XorB);
                return a;
            }
            break;
        default: // relations
            if (ints) {
                put(e.pos, Op::CmpI, int(op));
            } else if (numbers) {
                doubles();
                put(e.pos, Op::CmpD, int(op));
            } else if (x == y && x == Kind::String) {
                put(e.pos, Op::CmpS, int(op));
            } else if (x == y && x == Kind::Boolean) {
                put(e.pos, Op::CmpB, int(op));
            } else {
                break;
            }
            return {Kind::Boolean};
        }
        notDefined(op, a, b, e.pos);
    }

    StaticType setLiteral(const Expr &e)
    {
        std::int64_t mask = 0;
        for (const ExprPtr &a : e.args) {
            const Symbol *s = a->kind == Expr::Kind::Name ? find(a->text) : nullptr;
            if (!s || s->what != Symbol::What::Constant || s->type.kind != Kind::Button)
                fail(QStringLiteral("A set may hold only mbOK and mbCancel"), a->pos);
            // mbOK is 1 and mbCancel 2, so [mbOK, mbCancel] gives 3 and an empty set 0.
            mask |= s->value.intValue();
        }
        pushValue(e.pos, Value::integer(mask));
        return {Kind::Buttons};
    }

    // ---- Statements ----

    struct Loop {
        std::vector<int> breaks, continues;
    };

    // break leads to the next instruction emitted, so this must be called right after the loop's
    // last one; continue goes to the place the loop names.
    void closeLoop(int continueTarget)
    {
        for (int at : loops_.back().breaks)
            patch(at);
        for (int at : loops_.back().continues)
            r_->code[at].a = continueTarget;
        loops_.pop_back();
    }

    void condition(const Expr &e) { convert(expr(e), {Kind::Boolean}, e.pos); }

    void statement(const Stmt &s)
    {
        // A statement starts with the point where a running script can be stopped; a compound adds
        // none, because its inner statements bring their own.
        if (s.kind != Stmt::Kind::Compound)
            put(s.pos, Op::Stmt);
        switch (s.kind) {
        case Stmt::Kind::Empty: break;
        case Stmt::Kind::Assign: assign(s); break;
        case Stmt::Kind::Call: callStatement(*s.value); break;
        case Stmt::Kind::Compound:
            for (const StmtPtr &b : s.body)
                statement(*b);
            break;
        case Stmt::Kind::If: {
            condition(*s.value);
            const int skip = put(s.pos, Op::JumpF);
            statement(*s.body[0]);
            if (s.body[1]) {
                // Jumps over the else part, which begins right after; hence it is emitted before
                // skip is patched.
                const int end = put(s.pos, Op::Jump);
                patch(skip);
                statement(*s.body[1]);
                patch(end);
            } else {
                patch(skip);
            }
            break;
        }
        case Stmt::Kind::While: {
            // top lies before the condition, so continue tests it again. JumpF and break both lead
            // past the jump back.
            const int top = here();
            condition(*s.value);
            const int exit = put(s.pos, Op::JumpF);
            loops_.emplace_back();
            statement(*s.body[0]);
            put(s.pos, Op::Jump, top);
            patch(exit);
            closeLoop(top);
            break;
        }
        case Stmt::Kind::Repeat: {
            const int top = here();
            loops_.emplace_back();
            for (const StmtPtr &b : s.body)
                statement(*b);
            // continue in a repeat loop goes to the test, not to the top, so the condition is
            // still checked. The loop goes back while it is False.
            const int test = here();
            condition(*s.value);
            put(s.pos, Op::JumpF, top);
            closeLoop(test);
            break;
        }
        case Stmt::Kind::For: forLoop(s); break;
        case Stmt::Kind::Case: caseStatement(s); break;
        case Stmt::Kind::Break:
        case Stmt::Kind::Continue: {
            const bool isBreak = s.kind == Stmt::Kind::Break;
            if (loops_.empty())
                fail(QStringLiteral("'%1' is not inside a loop").arg(isBreak ? "break" : "continue"), s.pos);
            const int jump = put(s.pos, Op::Jump);
            (isBreak ? loops_.back().breaks : loops_.back().continues).push_back(jump);
            break;
        }
        case Stmt::Kind::Exit:
            if (s.value) {
                if (!inRoutine_ || !r_->function)
                    fail(QStringLiteral("exit with a value is only allowed in a function"), s.pos);
                // Works like an assignment to Result followed by a plain exit.
                convert(expr(*s.value), r_->result, s.value->pos);
                put(s.pos, Op::StoreL, r_->params);
            }
            put(s.pos, Op::Return);
            break;
        }
    }

    void callStatement(const Expr &e)
    {
        if (e.kind == Expr::Kind::Call) {
            call(e, false);
            return;
        }
        if (e.kind == Expr::Kind::Member) {
            member(e, false);
            return;
        }
        const Symbol &s = lookup(e.text, e.pos);
        if (s.what == Symbol::What::Class)
            isClass(e.text, e.pos);
        if (s.what == Symbol::What::Variable || s.what == Symbol::What::Constant)
            fail(QStringLiteral("A statement is an assignment or a call"), e.pos);
        invoke(s, e, {}, false);
    }

    void assign(const Stmt &s)
    {
        const Expr &target = *s.target;
        if (target.kind == Expr::Kind::Member) {
            // SetMember expects the object below and the value on top, so the object is compiled
            // first.
            object(target);
            convert(expr(*s.value), {Kind::Variant}, s.value->pos);
            put(target.pos, Op::SetMember, memberName(target.text));
            return;
        }
        if (target.kind == Expr::Kind::Name) {
            // Tested before writable(), which would refuse a routine's name. Only the function
            // being compiled qualifies; the name of another function is refused.
            const Symbol *own = find(target.text);
            if (own && own->what == Symbol::What::Routine && own->index == routine_ && r_->function) {
                convert(expr(*s.value), r_->result, s.value->pos); // the function's name: its result
                put(target.pos, Op::StoreL, r_->params);
                return;
            }
            const Symbol &v = writable(target);
            convert(expr(*s.value), v.type, s.value->pos);
            store(v, target.pos);
            return;
        }
        if (target.base->kind != Expr::Kind::Name || !indexedVariable(target))
            fail(QStringLiteral("Cannot assign to this expression"), target.pos);
        const Symbol &v = writable(*target.base);
        // Indexes go on the stack before the value, the order StoreIdx expects.
        indexes(target);
        const int n = int(target.args.size());
        convert(expr(*s.value), elementType(v.type, n, target.pos), s.value->pos);
        put(target.pos, Op::StoreIdx, slotCode(v), n);
    }

    // The loop counter and its limit live in two hidden locals; the loop
    // variable takes the counter's value at the top of each round.
    void forLoop(const Stmt &s)
    {
        const Expr &var = *s.target;
        Symbol &v = writable(var);
        if (v.byRef || (v.type.kind != Kind::Integer && v.type.kind != Kind::Variant))
            fail(QStringLiteral("The loop variable '%1' must be an Integer or Variant variable").arg(var.text),
                 var.pos);
        // The counter is separate from the loop variable so that the number of rounds does not
        // depend on it: a global loop variable could be changed by a routine the body calls.
        const int counter = hiddenSlot(Kind::Integer);
        hiddenSlot(Kind::Integer); // the limit
        // ForUp and ForDown expect the limit in the slot after the counter. In slot codes that is
        // one less for globals: counter -5 is slot 4, limit -6 is slot 5.
        const int limit = counter < 0 ? counter - 1 : counter + 1;
        convert(expr(*s.value), {Kind::Integer}, s.value->pos);
        storeSlot(s.pos, counter);
        convert(expr(*s.limit), {Kind::Integer}, s.limit->pos);
        storeSlot(s.pos, limit);
        loadSlot(s.pos, counter);
        loadSlot(s.pos, limit);
        // Skips a loop without rounds: for i := 5 to 3 compares 5 > 3 and jumps; equal ends give
        // one round.
        put(s.pos, Op::CmpI, int(s.downto ? Tok::Lt : Tok::Gt));
        const int skip = put(s.pos, Op::JumpT);
        const int body = here();
        loadSlot(s.pos, counter);
        store(v, s.pos);
        // From here writable() refuses the variable, also to a nested loop over it; the flag is
        // cleared after the body, so later statements can use it again.
        v.loopActive = true;
        loops_.emplace_back();
        statement(*s.body[0]);
        v.loopActive = false;
        // continue lands here, so it steps the counter; break lands behind. For 1 to 3 the body
        // runs with 1, 2 and 3: at 3 the counter equals the limit and is not stepped, so a limit
        // at the top of the Integer range does not overflow.
        const int next = put(s.pos, s.downto ? Op::ForDown : Op::ForUp, counter, body);
        patch(skip);
        closeLoop(next);
    }

    void caseStatement(const Stmt &s)
    {
        convert(expr(*s.value), {Kind::Integer}, s.value->pos);
        const int selector = hiddenSlot(Kind::Integer);
        // Kept in a hidden slot so that the expression is evaluated once, however many labels
        // compare with it.
        storeSlot(s.pos, selector);
        std::map<std::int64_t, std::int64_t> seen; // low -> high of the labels so far
        std::vector<std::vector<int>> toArm(s.arms.size());
        for (size_t i = 0; i < s.arms.size(); ++i)
            for (const CaseLabel &label : s.arms[i].labels) {
                const std::int64_t low = constInteger(*label.low);
                const std::int64_t high = label.high ? constInteger(*label.high) : low;
                if (high < low)
                    fail(QStringLiteral("Empty case range %1..%2").arg(low).arg(high), label.low->pos);
                const auto after = seen.lower_bound(low);
                // The ranges in seen do not overlap, so only two neighbours matter: the first
                // starting at or after low, and the one before it. With 1..5 seen, 3..7 finds no
                // later start, but 5 >= 3 shows the clash.
                if ((after != seen.end() && after->first <= high) ||
                    (after != seen.begin() && std::prev(after)->second >= low))
                    fail(QStringLiteral("Duplicate case label"), label.low->pos);
                seen.emplace(low, high);
                const Pos pos = label.low->pos;
                loadSlot(pos, selector);
                pushValue(pos, Value::integer(low));
                if (low == high) {
                    put(pos, Op::CmpI, int(Tok::Eq));
                    toArm[i].push_back(put(pos, Op::JumpT));
                    continue;
                }
                // A range needs both tests. For 3..7 a selector of 2 fails the first and jumps to
                // the next label; 9 fails the second and runs on to it.
                put(pos, Op::CmpI, int(Tok::Ge));
                const int below = put(pos, Op::JumpF);
                loadSlot(pos, selector);
                pushValue(pos, Value::integer(high));
                put(pos, Op::CmpI, int(Tok::Le));
                toArm[i].push_back(put(pos, Op::JumpT));
                patch(below);
            }
        // Reached when no label matched. The arms' code follows the whole chain of tests, each arm
        // ending in a jump to the end, so one does not run into the next.
        const int toOtherwise = put(s.pos, Op::Jump);
        std::vector<int> ends;
        for (size_t i = 0; i < s.arms.size(); ++i) {
            for (int at : toArm[i])
                patch(at);
            statement(*s.arms[i].body);
            ends.push_back(put(s.pos, Op::Jump));
        }
        patch(toOtherwise);
        if (s.otherwise)
            statement(*s.otherwise);
        for (int at : ends)
            patch(at);
    }

    // A reference: the environment must live as long as the compiler.
    const Environment &env_;
    Program p_;
    // Searched from locals_ to outer_. globals_ holds the script's variables, constants and
    // routines; locals_ is emptied at the start of each routine.
    Scope outer_, globals_, locals_;
    bool inRoutine_ = false;
    Routine *r_ = nullptr;
    int routine_ = 0; // index of the routine being compiled; 0 for the script's statements
    // The stack depth at the point reached, as effect() counts it, and the highest so far in the
    // current routine; maxStack is set from the latter.
    int depth_ = 0, maxDepth_ = 0;
    std::vector<Loop> loops_;
    std::unordered_map<QString, int, KeyHash> members_; // lower-case member name -> Program::members
};

} // namespace

QString typeName(const StaticType &t, const Program &p)
{
    switch (t.kind) {
    case Kind::None: return QStringLiteral("no value");
    case Kind::Integer: return QStringLiteral("Integer");
    case Kind::Double: return QStringLiteral("Double");
    case Kind::Boolean: return QStringLiteral("Boolean");
    case Kind::String: return QStringLiteral("String");
    case Kind::Variant: return QStringLiteral("Variant");
    case Kind::Object: return QStringLiteral("object");
    case Kind::Button: return QStringLiteral("button");
    case Kind::Buttons: return QStringLiteral("set of buttons");
    case Kind::Array: break;
    }
    const Shape &s = p.shapes[t.shape];
    QStringList parts;
    for (const Bounds &b : s.bounds)
        parts << QStringLiteral("%1..%2").arg(b.low).arg(b.high);
    return QStringLiteral("array[%1] of %2").arg(parts.join(QStringLiteral(", ")), typeName({s.element}, p));
}

Program compile(const QString &source, const Environment &env)
{
    // The program refers to methods and classes by their position in env, so it has to run against
    // lists in the same order.
    const Script script = parse(source);
    return Compiler(env).run(script);
}

} // namespace script
