#include "platform/scriptvm.h"

#include "platform/scriptbuiltins.h"

#include <cmath>

namespace script {

namespace {

const std::vector<Value> noPath;

int compareDoubles(double a, double b) { return a < b ? -1 : a > b; }

} // namespace

Machine::Machine(const Program &program, const std::vector<TatScripter::Method> &methods, Control control)
    : program_(program), methods_(methods), control_(control), prototypes_(program.routines.size())
{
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
    execute();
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
    checkStop();
}

const std::vector<Value> &Machine::prototypes(const Routine &r)
{
    std::vector<Value> &p = prototypes_[&r - program_.routines.data()];
    if (p.size() != r.locals.size())
        for (const SlotInit &s : r.locals)
            p.push_back(zeroOf(s.type, program_));
    return p;
}

Value &Machine::target(const RefTarget &ref) { return ref.global ? globals_[ref.slot] : stack_[ref.slot]; }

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
        t->slot = code < 0 ? -code - 1 : &s - stack_.data();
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
    TatVirtualMachine vm(sp - argc, argc, m.name, *control_.stop);
    m.proc(vm);
    for (int k = 0; k < argc; ++k)
        (--sp)->clear();
    if (m.kind == tkNone || drop)
        return;
    Value r = std::move(vm.result_);
    if (r.isEmpty() && m.kind != tkVariant)
        throw Error(QStringLiteral("'%1' gave no result").arg(m.name));
    switch (m.kind) {
    case tkInteger: r = convertTo(r, {Kind::Integer}, program_); break;
    case tkFloat: r = convertTo(r, {Kind::Double}, program_); break;
    case tkString: r = convertTo(r, {Kind::String}, program_); break;
    default: break;
    }
    if (r.type() == Type::Double && !std::isfinite(r.doubleValue()))
        throw Error(QStringLiteral("'%1' gave no finite number").arg(m.name));
    *sp++ = std::move(r);
}

void Machine::execute()
{
    const Routine *routine = &program_.routines[0];
    stack_.resize(std::max<std::size_t>(routine->maxStack + 16, 256));
    Value *stk = stack_.data();
    Value *bp = stk;
    Value *sp = stk;
    const Instr *code = routine->code.data();
    const Instr *ip = code;
    try {
        for (;;) {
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
                Value &v = sp[-1 - in.a];
                v = Value::real(double(v.intValue()));
                break;
            }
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
                if (need > stack_.size()) {
                    const std::ptrdiff_t spAt = sp - stk, bpAt = bp - stk;
                    const std::size_t size = std::max(need, stack_.size() * 2);
                    checkMemory(size * sizeof(Value));
                    stack_.resize(size);
                    stk = stack_.data();
                    sp = stk + spAt;
                    bp = stk + bpAt;
                }
                frames_.push_back({routine, ip, std::size_t(bp - stk)});
                bp = sp - r.params;
                for (const Value &v : proto)
                    *sp++ = v;
                routine = &r;
                code = ip = r.code.data();
                break;
            }
            case Op::Return: {
                Value result;
                const bool function = routine->function;
                if (function)
                    result = std::move(bp[routine->params]);
                while (sp > bp)
                    (--sp)->clear();
                if (frames_.empty())
                    return; // the end of the script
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
            case Op::CallHost: callHost(methods_[in.a], sp, in.b & 0xFFFF, in.b & dropResult); break;
            case Op::CallBuiltin: {
                Value r = callBuiltin(Builtin(in.a), sp - in.b);
                for (int k = 0; k < in.b; ++k)
                    (--sp)->clear();
                if (returnsValue(Builtin(in.a)))
                    *sp++ = std::move(r);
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
        throw RunError{e.message(), routine->pos[ip - 1 - code]};
    } catch (const std::bad_alloc &) {
        throw RunError{QStringLiteral("Out of memory"), routine->pos[ip - 1 - code]};
    }
}

} // namespace script
