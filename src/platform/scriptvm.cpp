/*
 * Runs a compiled script on a stack of Values. execute() takes a routine's instructions one after
 * another; a call saves the caller in frames_ and puts the new routine's locals and working cells
 * above the arguments. Events come in through fire(), which runs the handler in a nested execute()
 * on a stack of its own. An error in such a handler waits in pending_ until rethrowPending()
 * raises it in the script. Freed objects leave the table at once, but collect() destroys them
 * later, when no member or handler is running any more.
 */
#include "platform/scriptvm.h"

#include "platform/scriptbuiltins.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace script {

namespace {

const std::vector<Value> noPath;

int compareDoubles(double a, double b) { return a < b ? -1 : a > b; }

} // namespace

Machine::Machine(const Program &program, const std::vector<TatScripter::Method> &methods,
                 const std::vector<std::shared_ptr<TatClass>> &classes, Control control)
    : program_(program), methods_(methods), control_(control), classes_(classes),
      prototypes_(program.routines.size())
{
}

Machine::~Machine()
{
    // With ending_ set, fire() runs no more handlers while the objects are torn down. busy_ is set
    // to 0 because collect() does nothing while it is above.
    ending_ = true;
    busy_ = 0;
    for (auto &[handle, o] : objects_)
        freed_.push_back(std::move(o));
    objects_.clear();
    collect();
}

void Machine::run()
{
    lastPoll_ = std::chrono::steady_clock::now();
    globals_.reserve(program_.globals.size());
    for (const SlotInit &s : program_.globals) {
        try {
            globals_.push_back(zeroOf(s.type, program_));
        } catch (const Error &e) {
            throw RunError{e.message(), s.pos};
        }
    }
    const Routine &main = program_.routines[0];
    // The stack starts with 256 cells or more: a maxStack of 100 gives 256, one of 1000 gives
    // 1016. Op::Call enlarges it when a call needs more.
    mainStack_.resize(std::max<std::size_t>(main.maxStack + 16, 256));
    execute(main, 0);
}

void Machine::checkStop()
{
    if (control_.stop->load(std::memory_order_relaxed))
        throw Error(QStringLiteral("Script stopped"));
}

// Called every so many statements; the hook itself about every
// pollInterval of run time.
void Machine::poll()
{
    pollCountdown_ = 1024;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastPoll_ < control_.pollInterval)
        return;
    lastPoll_ = now;
    if (*control_.poll)
        (*control_.poll)();
    // The hook may have let events in or set the stop flag, so both are looked at before the
    // script goes on.
    rethrowPending();
    checkStop();
}

// Back in the script after a routine that may have let events in.
void Machine::rethrowPending()
{
    if (pending_)
        throw *pending_;
    collect();
}

const std::vector<Value> &Machine::prototypes(const Routine &r)
{
    // Cached by the routine's place in program_.routines, so r must be an element of that vector.
    // The list is built at the first call; later calls copy its cells, and an array among them
    // stays shared until the routine writes to it.
    std::vector<Value> &p = prototypes_[&r - program_.routines.data()];
    if (p.size() != r.locals.size())
        for (const SlotInit &s : r.locals)
            p.push_back(zeroOf(s.type, program_));
    return p;
}

// slot is an index and not an address, so a reference stays good when Op::Call moves the stack to
// a larger block.
Value &Machine::target(const RefTarget &ref) { return ref.global ? globals_[ref.slot] : (*stack_)[ref.slot]; }

// Finds the variable behind code: 0 and up count from bp, below 0 are globals, -1 for the first
// and -3 for the third. If the cell holds a reference, the result is the referenced variable and
// path gets the indexes stored with it. One step is enough, since makeRef() copies the target of a
// reference instead of pointing at it.
Value &Machine::slot(Value *bp, int code, const std::vector<Value> **path)
{
    Value &s = code >= 0 ? bp[code] : globals_[-code - 1];
    if (s.type() != Type::Ref) {
        *path = &noPath;
        return s;
    }
    *path = &s.refValue().path;
    return target(s.refValue());
}

Value Machine::load(Value *bp, int code, const Value *indexes, int count)
{
    const std::vector<Value> *path;
    const Value &root = slot(bp, code, &path);
    if (path->empty())
        return loadAt(root, indexes, count);
    // The reference's own indexes come first: with a parameter bound to A[2], reading element [3]
    // of it looks up {2, 3} from A.
    std::vector<Value> all(*path);
    all.insert(all.end(), indexes, indexes + count);
    return loadAt(root, all.data(), int(all.size()));
}

void Machine::store(Value *bp, int code, const Value *indexes, int count, const Value &v)
{
    const std::vector<Value> *path;
    Value &root = slot(bp, code, &path);
    if (path->empty()) {
        storeAt(root, indexes, count, v);
        return;
    }
    std::vector<Value> all(*path);
    all.insert(all.end(), indexes, indexes + count);
    storeAt(root, all.data(), int(all.size()), v);
}

Value Machine::makeRef(Value *bp, int code, const Value *indexes, int count)
{
    Value &s = code >= 0 ? bp[code] : globals_[-code - 1];
    auto *t = new RefTarget;
    Value ref = Value::ref(t);
    if (s.type() == Type::Ref) {
        const RefTarget &outer = s.refValue();
        t->global = outer.global;
        t->slot = outer.slot;
        t->path = outer.path;
    } else {
        t->global = code < 0;
        // The distance from the start of the stack, not from bp: local 3 of a routine whose bp is
        // at cell 40 has slot 43.
        t->slot = code < 0 ? -code - 1 : &s - stack_->data();
    }
    t->path.insert(t->path.end(), indexes, indexes + count);
    return ref;
}

void Machine::unassigned(int name) const
{
    throw Error(QStringLiteral("Variable '%1' has no value").arg(program_.names[name]));
}

void Machine::callHost(const TatScripter::Method &m, Value *&sp, int argc, bool drop)
{
    TatVirtualMachine vm(sp - argc, argc, m.name, *control_.stop, *this);
    m.proc(vm);
    for (int k = 0; k < argc; ++k)
        (--sp)->clear();
    if (m.kind == tkNone || drop)
        return;
    *sp++ = result(m.kind, m.name, vm);
}

// Takes the result out of vm and brings it to the declared kind. An empty result passes for
// tkVariant but is an error for the other kinds that give a value, and an infinity or NaN is
// refused.
Value Machine::result(TTypeKind kind, const QString &name, TatVirtualMachine &vm) const
{
    Value r = std::move(vm.result_);
    if (kind == tkNone)
        return {};
    if (r.isEmpty() && kind != tkVariant)
        throw Error(QStringLiteral("'%1' gave no result").arg(name));
    switch (kind) {
    case tkInteger: r = convertTo(r, {Kind::Integer}, program_); break;
    case tkFloat: r = convertTo(r, {Kind::Double}, program_); break;
    case tkString: r = convertTo(r, {Kind::String}, program_); break;
    default: break;
    }
    if (r.type() == Type::Double && !std::isfinite(r.doubleValue()))
        throw Error(QStringLiteral("'%1' gave no finite number").arg(name));
    return r;
}

// Runs start to its end on the current stack. The caller has put parameters and locals at the
// bottom; top is the first free cell above them. An Error leaves as a RunError with the position
// of the instruction that raised it.
void Machine::execute(const Routine &start, std::size_t top)
{
    const Routine *routine = &start;
    // frames_ is shared with the runs further out, so this one ends at the return that finds the
    // depth it started with.
    const std::size_t entry = frames_.size();
    // Bound once, to this run's vector. fire() points stack_ at another vector for a handler, so
    // stk, bp and sp here stay valid while it runs.
    std::vector<Value> &stack = *stack_;
    Value *stk = stack.data();
    Value *bp = stk;
    Value *sp = stk + top;
    const Instr *code = routine->code.data();
    const Instr *ip = code;
    try {
        for (;;) {
            // From here ip is one past the running instruction; jumps overwrite it and the catch
            // blocks subtract 1.
            const Instr &in = *ip++;
            switch (in.op) {
            case Op::PushConst: *sp++ = program_.constants[in.a]; break;
            case Op::PushInt: *sp++ = Value::integer(in.a); break;
            case Op::LoadL: *sp++ = bp[in.a]; break;
            case Op::LoadG: *sp++ = globals_[in.a]; break;
            case Op::LoadLV:
                if (bp[in.a].isEmpty())
                    unassigned(in.b);
                *sp++ = bp[in.a];
                break;
            case Op::LoadGV:
                if (globals_[in.a].isEmpty())
                    unassigned(in.b);
                *sp++ = globals_[in.a];
                break;
            case Op::LoadRef: {
                Value v = load(bp, in.a, nullptr, 0);
                if (in.b >= 0 && v.isEmpty())
                    unassigned(in.b);
                *sp++ = std::move(v);
                break;
            }
            case Op::StoreL: bp[in.a] = std::move(*--sp); break;
            case Op::StoreG: globals_[in.a] = std::move(*--sp); break;
            case Op::StoreRef: {
                --sp;
                const std::vector<Value> *path;
                Value &root = slot(bp, in.a, &path);
                if (path->empty())
                    root = std::move(*sp);
                else
                    storeAt(root, path->data(), int(path->size()), *sp);
                sp->clear();
                break;
            }
            case Op::Pop: (--sp)->clear(); break;
            case Op::ToInt: sp[-1] = convertTo(sp[-1], {Kind::Integer}, program_); break;
            case Op::ToDbl: sp[-1] = convertTo(sp[-1], {Kind::Double}, program_); break;
            case Op::ToBool: sp[-1] = convertTo(sp[-1], {Kind::Boolean}, program_); break;
            case Op::ToStr: sp[-1] = convertTo(sp[-1], {Kind::String}, program_); break;
            case Op::ToShape: sp[-1] = convertTo(sp[-1], {Kind::Array, in.a}, program_); break;
            case Op::IntToDbl: {
                // in.a is the depth of the cell: 0 is the top, 1 the one below, so a left operand
                // can be converted after the right one has been pushed.
                Value &v = sp[-1 - in.a];
                v = Value::real(double(v.intValue()));
                break;
            }
            // The popped cell keeps its old contents in these numeric operations: a number holds
            // no reference, so there is nothing to release.
            case Op::AddI: --sp; sp[-1] = Value::integer(checkedInt(Tok::Plus, sp[-1].intValue(), sp->intValue())); break;
            case Op::SubI: --sp; sp[-1] = Value::integer(checkedInt(Tok::Minus, sp[-1].intValue(), sp->intValue())); break;
            case Op::MulI: --sp; sp[-1] = Value::integer(checkedInt(Tok::Star, sp[-1].intValue(), sp->intValue())); break;
            case Op::DivI: --sp; sp[-1] = Value::integer(divInt(sp[-1].intValue(), sp->intValue())); break;
            case Op::ModI: --sp; sp[-1] = Value::integer(modInt(sp[-1].intValue(), sp->intValue())); break;
            case Op::AndI: --sp; sp[-1] = Value::integer(sp[-1].intValue() & sp->intValue()); break;
            case Op::OrI: --sp; sp[-1] = Value::integer(sp[-1].intValue() | sp->intValue()); break;
            case Op::XorI: --sp; sp[-1] = Value::integer(sp[-1].intValue() ^ sp->intValue()); break;
            case Op::AddD: --sp; sp[-1] = Value::real(finite(sp[-1].doubleValue() + sp->doubleValue())); break;
            case Op::SubD: --sp; sp[-1] = Value::real(finite(sp[-1].doubleValue() - sp->doubleValue())); break;
            case Op::MulD: --sp; sp[-1] = Value::real(finite(sp[-1].doubleValue() * sp->doubleValue())); break;
            case Op::DivD: --sp; sp[-1] = Value::real(divReal(sp[-1].doubleValue(), sp->doubleValue())); break;
            case Op::XorB: --sp; sp[-1] = Value::boolean(sp[-1].boolValue() != sp->boolValue()); break;
            case Op::AddS:
            case Op::BinV:
                --sp;
                sp[-1] = binary(in.op == Op::AddS ? Tok::Plus : Tok(in.a), sp[-1], *sp);
                // The right operand may be a string or an array, and left uncleared it would keep
                // its reference until the cell is used again.
                sp->clear();
                break;
            case Op::NegI: sp[-1] = Value::integer(negInt(sp[-1].intValue())); break;
            case Op::NegD: sp[-1] = Value::real(-sp[-1].doubleValue()); break;
            case Op::NotI: sp[-1] = Value::integer(~sp[-1].intValue()); break;
            case Op::NotB: sp[-1] = Value::boolean(!sp[-1].boolValue()); break;
            case Op::UnV: sp[-1] = unary(Tok(in.a), sp[-1]); break;
            case Op::CmpI:
                --sp;
                sp[-1] = Value::boolean(relation(Tok(in.a), compareNumbers(sp[-1], *sp)));
                break;
            case Op::CmpD:
                --sp;
                sp[-1] = Value::boolean(relation(Tok(in.a), compareDoubles(sp[-1].doubleValue(), sp->doubleValue())));
                break;
            case Op::CmpS: {
                --sp;
                const int c = sp[-1].stringValue().compare(sp->stringValue());
                sp->clear();
                sp[-1] = Value::boolean(relation(Tok(in.a), c));
                break;
            }
            case Op::CmpB:
                --sp;
                sp[-1] = Value::boolean(relation(Tok(in.a), int(sp[-1].boolValue()) - int(sp->boolValue())));
                break;
            case Op::Jump: ip = code + in.a; break;
            case Op::JumpF:
                if (!(--sp)->boolValue())
                    ip = code + in.a;
                break;
            case Op::JumpT:
                if ((--sp)->boolValue())
                    ip = code + in.a;
                break;
            case Op::AndB:
                // A false left operand is the result of the whole expression and stays on the
                // stack for the jump. A true one is popped, and the right operand's value takes
                // its place.
                if (!sp[-1].boolValue())
                    ip = code + in.a;
                else
                    --sp;
                break;
            case Op::OrB:
                if (sp[-1].boolValue())
                    ip = code + in.a;
                else
                    --sp;
                break;
            case Op::AndV:
                // A Variant decides early if it is a Boolean false. Otherwise it stays on the
                // stack, unlike in AndB, so that the code that follows has it as well as the right
                // operand.
                if (sp[-1].type() == Type::Boolean && !sp[-1].boolValue())
                    ip = code + in.a;
                break;
            case Op::OrV:
                if (sp[-1].type() == Type::Boolean && sp[-1].boolValue())
                    ip = code + in.a;
                break;
            case Op::Stmt:
                checkStop();
                if (--pollCountdown_ == 0)
                    poll();
                break;
            case Op::Call: {
                const Routine &r = program_.routines[in.a];
                if (frames_.size() >= std::size_t(maxCallDepth))
                    throw Error(QStringLiteral("Stack overflow"));
                const std::vector<Value> &proto = prototypes(r);
                const std::size_t need = std::size_t(sp - stk) + proto.size() + r.maxStack;
                if (need > stack.size()) {
                    // resize() may move the cells, so sp and bp are kept as distances and rebuilt.
                    // The size at least doubles: with 256 cells and a need of 300 it becomes 512.
                    const std::ptrdiff_t spAt = sp - stk, bpAt = bp - stk;
                    const std::size_t size = std::max(need, stack.size() * 2);
                    checkMemory(size * sizeof(Value));
                    stack.resize(size);
                    stk = stack.data();
                    sp = stk + spAt;
                    bp = stk + bpAt;
                }
                frames_.push_back({routine, ip, std::size_t(bp - stk)});
                // The arguments become the first cells of the new frame and the locals follow.
                // With sp at cell 20, 2 parameters and 3 locals, bp is 18 and sp ends at 23.
                bp = sp - r.params;
                for (const Value &v : proto)
                    *sp++ = v;
                routine = &r;
                code = ip = r.code.data();
                break;
            }
            case Op::Return: {
                Value result;
                // A function's result is its first local, right after the parameters. It is moved
                // out before the loop clears the frame, arguments included.
                const bool function = routine->function;
                if (function)
                    result = std::move(bp[routine->params]);
                while (sp > bp)
                    (--sp)->clear();
                if (frames_.size() == entry)
                    return; // the end of the script or of the handler
                const Frame f = frames_.back();
                frames_.pop_back();
                routine = f.routine;
                code = routine->code.data();
                ip = f.returnTo;
                bp = stk + f.base;
                if (function)
                    *sp++ = std::move(result);
                break;
            }
            case Op::CallHost:
                // The low 16 bits of in.b are the argument count; dropResult is a flag beside
                // them.
                callHost(methods_[in.a], sp, in.b & 0xFFFF, in.b & dropResult);
                rethrowPending();
                break;
            case Op::CallBuiltin: {
                Value r = callBuiltin(Builtin(in.a), sp - in.b);
                for (int k = 0; k < in.b; ++k)
                    (--sp)->clear();
                if (returnsValue(Builtin(in.a)))
                    *sp++ = std::move(r);
                rethrowPending();
                break;
            }
            case Op::ToObj: sp[-1] = convertTo(sp[-1], {Kind::Object}, program_); break;
            case Op::New: {
                Value v = create(*classes_[in.a], sp - in.b, in.b);
                for (int k = 0; k < in.b; ++k)
                    (--sp)->clear();
                *sp++ = std::move(v);
                rethrowPending();
                break;
            }
            case Op::GetMember:
                sp[-1] = getMember(sp[-1], program_.members[in.a]);
                rethrowPending();
                break;
            case Op::SetMember:
                setMember(sp[-2], program_.members[in.a], sp[-1]);
                (--sp)->clear();
                (--sp)->clear();
                rethrowPending();
                break;
            case Op::CallMember: {
                const int argc = in.b & 0xFFFF;
                const bool want = !(in.b & dropResult);
                Value r = callMember(sp[-1 - argc], program_.members[in.a], sp - argc, argc, want);
                // One more than argc, for the object that lies below the arguments.
                for (int k = 0; k <= argc; ++k)
                    (--sp)->clear();
                if (want)
                    *sp++ = std::move(r);
                rethrowPending();
                break;
            }
            case Op::LoadIdx: {
                Value v = load(bp, in.a, sp - in.b, in.b);
                sp -= in.b;
                *sp++ = std::move(v);
                break;
            }
            case Op::StoreIdx:
                store(bp, in.a, sp - 1 - in.b, in.b, sp[-1]);
                (--sp)->clear();
                sp -= in.b;
                break;
            case Op::Index: {
                // The element is taken into v first, since overwriting sp[-1] may free the array
                // it comes from.
                Value v = loadAt(sp[-1 - in.b], sp - in.b, in.b);
                sp -= in.b;
                sp[-1] = std::move(v);
                break;
            }
            case Op::MakeRef: *sp++ = makeRef(bp, in.a, nullptr, 0); break;
            case Op::MakeRefIdx: {
                Value ref = makeRef(bp, in.a, sp - in.b, in.b);
                sp -= in.b;
                *sp++ = std::move(ref);
                break;
            }
            case Op::IncRef: {
                const RefTarget &t = sp[-2].refValue();
                Value &root = target(t);
                const Tok op = in.a > 0 ? Tok::Plus : Tok::Minus;
                if (t.path.empty())
                    root = binary(op, root, sp[-1]);
                else
                    storeAt(root, t.path.data(), int(t.path.size()),
                            binary(op, loadAt(root, t.path.data(), int(t.path.size())), sp[-1]));
                (--sp)->clear();
                (--sp)->clear();
                break;
            }
            case Op::ForUp:
            case Op::ForDown: {
                // The limit lies in the cell after the counter. Comparing before stepping means
                // the counter stops on the limit and cannot overflow: for 1 to 3 the jump back is
                // taken at 1 and 2, and at 3 the loop ends with the counter still 3. The test is
                // for equality, so the loop must not be entered with the counter past its limit.
                Value *counter = in.a >= 0 ? &bp[in.a] : &globals_[-in.a - 1];
                const std::int64_t c = counter[0].intValue();
                if (c != counter[1].intValue()) {
                    counter[0] = Value::integer(in.op == Op::ForUp ? c + 1 : c - 1);
                    ip = code + in.b;
                }
                break;
            }
            }
        }
    } catch (const Error &e) {
        // ip has already moved on, so the instruction that raised the error is the one before it;
        // pos runs parallel to the routine's code.
        throw RunError{e.message(), routine->pos[ip - 1 - code]};
    } catch (const std::bad_alloc &) {
        throw RunError{QStringLiteral("Out of memory"), routine->pos[ip - 1 - code]};
    } catch (const std::length_error &) {
        throw RunError{QStringLiteral("Out of memory"), routine->pos[ip - 1 - code]};
    }
}

// ---- Objects ----

Object *Machine::objectOf(const Value &v) const
{
    if (!v.isObject())
        throw Error(v.isEmpty() ? QStringLiteral("The value is unassigned")
                                : QStringLiteral("%1 is not an object").arg(v.typeName()));
    // Nil is a valid value and gives a null pointer; a handle no longer in the table is an error.
    // create() counts handles upward, so an old handle does not come to name a newer object.
    if (v.objectHandle() == 0)
        return nullptr;
    const auto it = objects_.find(v.objectHandle());
    if (it == objects_.end())
        throw Error(QStringLiteral("The object has been freed"));
    return it->second.get();
}

Object &Machine::objectFor(const Value &v, const QString &member) const
{
    Object *o = nullptr;
    try {
        o = objectOf(v);
    } catch (const Error &e) {
        throw Error(QStringLiteral("%1: '%2' cannot be used").arg(e.message(), member));
    }
    if (!o)
        throw Error(QStringLiteral("The object is nil: '%1' cannot be used").arg(member));
    return *o;
}

const TatClass::Member &Machine::memberOf(const Object &o, const QString &name) const
{
    const TatClass::Member *m = o.class_->find(name);
    if (!m)
        throw Error(QStringLiteral("%1 has no member '%2'").arg(o.class_->Name(), name));
    return *m;
}

Value Machine::create(const TatClass &cls, const Value *args, int argc)
{
    if (objects_.size() + freed_.size() >= maxObjects)
        throw Error(QStringLiteral("Too many objects: a run holds at most %1").arg(maxObjects));
    TatVirtualMachine vm(args, argc, cls.Name(), *control_.stop, *this);
    // The creator runs before the object has a handle or a class, and before it is in objects_, so
    // if it throws there is no table entry to undo.
    std::unique_ptr<Object> o = cls.creator()(vm);
    o->machine_ = this;
    o->class_ = &cls;
    o->handle_ = nextHandle_++;
    o->handlers_.assign(cls.eventCount(), -1);
    const Value v = Value::object(o->handle_);
    objects_.emplace(o->handle_, std::move(o));
    return v;
}

namespace {

bool isFree(const QString &name) { return name.compare(QLatin1String("Free"), Qt::CaseInsensitive) == 0; }

[[noreturn]] void noValue(const QString &name)
{
    throw Error(QStringLiteral("'%1' is a procedure and has no value").arg(name));
}

[[noreturn]] void wrongCount(const QString &name, int expected, int given)
{
    throw Error(QStringLiteral("'%1' expects %2 argument%3, %4 given")
                    .arg(name)
                    .arg(expected)
                    .arg(expected == 1 ? "" : "s")
                    .arg(given));
}

} // namespace

Value Machine::runMember(Object &o, const TatClass::Member &m, const TatMethod &proc, const Value *args, int argc)
{
    TatVirtualMachine vm(args, argc, m.name, *control_.stop, *this, &o);
    // While the count is above 0 collect() destroys nothing, so an object freed inside its own
    // member stays in memory until that member is done. The destructor takes the count back also
    // when proc throws.
    struct Busy {
        int &count;
        explicit Busy(int &c) : count(++c) {}
        ~Busy() { --count; }
    } busy(busy_);
    proc(vm);
    // A property run with one argument is being set, and what the setter leaves as a result is
    // ignored.
    return result(argc == 1 && m.what == TatClass::Member::What::Property ? tkNone : m.kind, m.name, vm);
}

Value Machine::getMember(const Value &object, const QString &name)
{
    if (isFree(name))
        noValue(name);
    Object &o = objectFor(object, name);
    const TatClass::Member &m = memberOf(o, name);
    switch (m.what) {
    case TatClass::Member::What::Event: {
        // An event reads as the name of its handler, or as an empty string without one;
        // handlerFor() takes either back.
        const int r = o.handlers_[m.event];
        return Value::string(r < 0 ? QString() : program_.routines[r].name);
    }
    case TatClass::Member::What::Method:
        if (m.args != 0)
            wrongCount(m.name, m.args, 0);
        if (m.kind == tkNone)
            noValue(m.name);
        break;
    case TatClass::Member::What::Property: break;
    }
    return runMember(o, m, m.get, nullptr, 0);
}

void Machine::setMember(const Value &object, const QString &name, const Value &v)
{
    Object &o = objectFor(object, name);
    const TatClass::Member &m = memberOf(o, name);
    switch (m.what) {
    case TatClass::Member::What::Event: o.handlers_[m.event] = handlerFor(v, m.name); return;
    case TatClass::Member::What::Method: throw Error(QStringLiteral("'%1' is a method and cannot be assigned").arg(m.name));
    case TatClass::Member::What::Property:
        if (!m.set)
            throw Error(QStringLiteral("'%1' is read-only").arg(m.name));
        runMember(o, m, m.set, &v, 1);
        return;
    }
}

Value Machine::callMember(const Value &object, const QString &name, const Value *args, int argc, bool want)
{
    if (isFree(name)) { // every object has it; freeing nil does nothing
        if (argc != 0)
            wrongCount(name, 0, argc);
        if (want)
            noValue(name);
        Object *o = nullptr;
        try {
            o = objectOf(object);
        } catch (const Error &e) {
            throw Error(QStringLiteral("%1: it cannot be freed").arg(e.message()));
        }
        if (o)
            freeObject(*o);
        return {};
    }
    Object &o = objectFor(object, name);
    const TatClass::Member &m = memberOf(o, name);
    if (m.what != TatClass::Member::What::Method)
        throw Error(QStringLiteral("'%1' is a property, not a method").arg(m.name));
    if (argc != m.args)
        wrongCount(m.name, m.args, argc);
    if (want && m.kind == tkNone)
        noValue(m.name);
    return runMember(o, m, m.get, args, argc);
}

// The script routine an event property is given, by name; -1 for none.
int Machine::handlerFor(const Value &v, const QString &event)
{
    if (v.isObject() && v.objectHandle() == 0)
        return -1;
    const QString name = v.toString();
    if (name.isEmpty())
        return -1;
    // Routine 0, the script's body, cannot be a handler. Names are compared without regard to
    // case, and the first match decides, whether it fits or not.
    for (std::size_t k = 1; k < program_.routines.size(); ++k) {
        const Routine &r = program_.routines[k];
        if (r.name.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // The one parameter must be by value and able to hold an object handle, since fire() puts
        // o.self() straight into its cell without converting.
        const bool sender = r.params == 1 && !r.byRef[0] &&
                            (r.paramTypes[0].kind == Kind::Variant || r.paramTypes[0].kind == Kind::Object);
        if (r.function || (r.params != 0 && !sender))
            throw Error(QStringLiteral("'%1' cannot handle %2: a handler is a procedure with no parameter or "
                                       "one (Sender: TObject)")
                            .arg(r.name, event));
        return int(k);
    }
    throw Error(QStringLiteral("Unknown procedure '%1' for %2").arg(name, event));
}

// Runs the handler set for an event; with none set there is nothing to do and the result is true.
// A RunError from the handler is kept in pending_ for rethrowPending() and the result is false, so
// the caller is not unwound by it.
bool Machine::fire(Object &o, int event)
{
    const int handler = o.handlers_[event];
    if (handler < 0 || ending_)
        return true;
    if (pending_)
        return false;
    const Routine &r = program_.routines[handler];
    if (nestedEvents_ >= maxNestedEvents) {
        pending_ = RunError{QStringLiteral("Event handlers are nested too deeply"), r.pos.front()};
        return false;
    }
    ++busy_;
    ++nestedEvents_;
    std::vector<Value> stack;
    // A run further out holds pointers into the old stack. The handler gets a vector of its own,
    // so growing it leaves those pointers alone.
    std::vector<Value> *outer = std::exchange(stack_, &stack);
    try {
        const std::vector<Value> &proto = prototypes(r);
        stack.resize(r.params + proto.size() + r.maxStack + 16);
        if (r.params == 1)
            stack[0] = o.self();
        std::copy(proto.begin(), proto.end(), stack.begin() + r.params);
        // The cells are now as Op::Call would leave them, parameters first and locals after, with
        // top just above.
        execute(r, r.params + proto.size());
    } catch (const RunError &e) {
        // An error recorded earlier, by an event inside this handler, is kept: it came first.
        if (!pending_)
            pending_ = e;
    } catch (const std::bad_alloc &) {
        if (!pending_)
            pending_ = RunError{QStringLiteral("Out of memory"), r.pos.front()};
    } catch (const std::length_error &) {
        if (!pending_)
            pending_ = RunError{QStringLiteral("Out of memory"), r.pos.front()};
    }
    stack_ = outer;
    --nestedEvents_;
    --busy_;
    return !pending_;
}

void Machine::freeObject(Object &first)
{
    // What the freed objects own or hold as parent goes with them.
    std::vector<std::int64_t> doomed{first.handle_};
    // doomed grows while it is walked, so what hangs on a found object is found in turn: a form, a
    // panel on it, a button on the panel. The search in doomed keeps an object whose owner and
    // parent are both in the list from being added twice.
    for (std::size_t k = 0; k < doomed.size(); ++k)
        for (const auto &[handle, o] : objects_)
            if ((o->owner_ == doomed[k] || o->parent_ == doomed[k]) &&
                std::find(doomed.begin(), doomed.end(), handle) == doomed.end())
                doomed.push_back(handle);
    const std::size_t from = freed_.size();
    for (const std::int64_t handle : doomed) {
        const auto it = objects_.find(handle);
        // Without handlers the object starts no more script routines while it waits to be
        // destroyed.
        it->second->handlers_.assign(it->second->handlers_.size(), -1);
        freed_.push_back(std::move(it->second));
        objects_.erase(it);
    }
    // Called when the whole group is out of the table, so a script's handle to one of them already
    // counts as freed.
    for (std::size_t k = from; k < from + doomed.size(); ++k)
        freed_[k]->freed();
}

void Machine::collect()
{
    if (busy_ > 0 || freed_.empty())
        return;
    // Moved to a local list, so that freed_ can take new entries while these objects are being
    // destroyed.
    std::vector<std::unique_ptr<Object>> doomed = std::move(freed_);
    freed_.clear();
    // The later first: a control before the form it was made for.
    std::sort(doomed.begin(), doomed.end(), [](const auto &a, const auto &b) { return a->handle_ > b->handle_; });
    // Reset one by one because a vector's own destructor promises no order for its elements:
    // handle 7 goes before handle 3.
    for (std::unique_ptr<Object> &o : doomed)
        o.reset();
}

} // namespace script
