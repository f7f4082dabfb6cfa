/*
 * Connects the host program's routines, classes and constants to the script compiler and machine.
 * The Define calls fill tables on the scripter and drop the compiled program, so the next Compile
 * builds a new environment from those tables and the source text. Execute compiles when needed,
 * then hands the program and copies of the routine and class tables to a machine that lives for
 * that one run. During the run a routine reads its arguments through TatVirtualMachine, and its
 * failures travel as script::Error. Compile and run-time errors both end in report, where a
 * handler may keep the message from being shown.
 */
#include "platform/scripter.h"

#include "platform/modal.h"
#include "platform/scriptcompiler.h"
#include "platform/scriptvm.h"

// ---- TatVirtualMachine ----

const script::Value &TatVirtualMachine::GetInputArg(int index) const
{
    // The index counts from 0 but the message from 1, so index 2 with two arguments reports "no
    // argument 3".
    if (index < 0 || index >= count_)
        RaiseError(QStringLiteral("%1: no argument %2").arg(name_).arg(index + 1));
    return args_[index];
}

// A conversion of an argument; its failure names the routine.
template <class F> auto TatVirtualMachine::converted(int index, F convert) const
{
    // Fetched outside the try: the error for a missing argument already names the routine, and the
    // catch below would add the name a second time.
    const script::Value &v = GetInputArg(index);
    try {
        return convert(v);
    } catch (const script::Error &e) {
        RaiseError(QStringLiteral("%1: %2").arg(name_, e.message()));
    }
}

std::int64_t TatVirtualMachine::GetInputArgAsInteger(int index) const
{
    return converted(index, [](const script::Value &v) { return v.toInteger(); });
}

double TatVirtualMachine::GetInputArgAsFloat(int index) const
{
    return converted(index, [](const script::Value &v) { return v.toDouble(); });
}

QString TatVirtualMachine::GetInputArgAsString(int index) const
{
    return converted(index, [](const script::Value &v) { return v.toString(); });
}

bool TatVirtualMachine::GetInputArgAsBoolean(int index) const
{
    return converted(index, [](const script::Value &v) { return v.toBoolean(); });
}

script::Object *TatVirtualMachine::GetInputArgAsObject(int index) const
{
    const script::Value &v = GetInputArg(index);
    try {
        // An object value carries only a handle, so the machine has to find the object behind it.
        return machine_.objectOf(v);
    } catch (const script::Error &e) {
        RaiseError(QStringLiteral("%1: %2").arg(name_, e.message()));
    }
}

void TatVirtualMachine::RaiseError(const QString &message) const { throw script::Error(message); }

void TatVirtualMachine::CheckStop() const
{
    if (stop_)
        RaiseError(QStringLiteral("Script stopped"));
}

// ---- Objects and classes ----

bool script::Object::fire(int event) { return !machine_ || machine_->fire(*this, event); }

void TatClass::add(Member m)
{
    // Letter case is ignored, so Caption and CAPTION clash. The clash raises std::logic_error,
    // which a catch of script::Error does not take.
    if (find(m.name))
        throw std::logic_error("member defined twice");
    members_.push_back(std::move(m));
}

void TatClass::DefineProp(const QString &name, TatMethod get, TatMethod set)
{
    add({name, Member::What::Property, 0, tkVariant, std::move(get), std::move(set), -1});
}

void TatClass::DefineMethod(const QString &name, int argCount, TTypeKind resultKind, TatMethod proc)
{
    add({name, Member::What::Method, argCount, resultKind, std::move(proc), {}, -1});
}

int TatClass::DefineEvent(const QString &name)
{
    // Events are numbered from 0 in order of definition. The counter moves only after add, so a
    // duplicate name, which throws, uses up no number.
    add({name, Member::What::Event, 0, tkString, {}, {}, events_});
    return events_++;
}

const TatClass::Member *TatClass::find(const QString &name) const
{
    for (const Member &m : members_)
        if (m.name.compare(name, Qt::CaseInsensitive) == 0)
            return &m;
    return nullptr;
}

// ---- TatScripter ----

TatScripter::TatScripter() = default;
TatScripter::~TatScripter() = default;

void TatScripter::DefineMethod(const QString &name, int argCount, TTypeKind resultKind, TatMethod proc)
{
    for (Method &m : methods_)
        if (m.name.compare(name, Qt::CaseInsensitive) == 0) {
            m = {name, argCount, resultKind, std::move(proc)};
            program_.reset();
            return;
        }
    methods_.push_back({name, argCount, resultKind, std::move(proc)});
    program_.reset();
}

TatClass &TatScripter::DefineClass(const QString &name, int createArgs, TatClass::Creator create)
{
    auto c = std::make_shared<TatClass>(name, createArgs, std::move(create));
    program_.reset();
    for (std::shared_ptr<TatClass> &old : classes_)
        if (old->Name().compare(name, Qt::CaseInsensitive) == 0)
            return *(old = std::move(c));
    // The vector holds shared pointers, so its growth moves no class: the returned reference stays
    // good until the same name is defined again.
    return *classes_.emplace_back(std::move(c));
}

void TatScripter::AddConstant(const QString &name, const script::Value &value)
{
    constants_.emplace_back(name, value);
    program_.reset();
}

void TatScripter::report(const ErrorHandler &handler, QString message, int row, int col)
{
    // The message is a copy, which a handler may reword through its reference before it is shown.
    bool show = true;
    if (handler)
        handler(message, row, col, show);
    if (show)
        platform::showError(message);
}

bool TatScripter::Compile()
{
    // Both settings are public fields, so a change to them is noticed only by this comparison.
    if (program_ && compiled_ == SourceCode && compiledExplicit_ == OptionExplicit)
        return true;
    program_.reset();
    script::Environment env;
    for (const Method &m : methods_) {
        // Indexed by TTypeKind, so the entries must keep the order of that enum: tkFloat is 2 and
        // gives Kind::Double.
        static const script::Kind kinds[] = {script::Kind::None, script::Kind::Integer, script::Kind::Double,
                                             script::Kind::String, script::Kind::Variant};
        env.methods.push_back({m.name, m.args, kinds[m.kind]});
    }
    for (const std::shared_ptr<TatClass> &c : classes_)
        env.classes.push_back({c->Name(), c->CreateArgCount()});
    env.constants = constants_;
    env.explicitVariables = OptionExplicit;
    try {
        program_ = std::make_shared<script::Program>(script::compile(SourceCode, env));
    } catch (const script::CompileError &e) {
        report(OnCompileError, e.message(), e.pos().line, e.pos().col);
        return false;
    } catch (const script::Error &e) { // a constant too large for the memory
        report(OnCompileError, e.message(), 1, 1);
        return false;
    }
    compiled_ = SourceCode;
    compiledExplicit_ = OptionExplicit;
    return true;
}

bool TatScripter::Execute()
{
    // A routine, handler or poll hook that calls Execute during a run gets false at once.
    if (running_)
        return false;
    running_ = true;
    // Forgets a stop requested before this point; one that arrives while the script compiles stays
    // set for the run.
    stop_ = false;
    bool ok = Compile();
    if (ok) {
        // Kept for the run, whatever the script's routines define meanwhile.
        const std::shared_ptr<const script::Program> program = program_;
        const std::vector<Method> methods = methods_;
        const std::vector<std::shared_ptr<TatClass>> classes = classes_;
        try {
            // The stop flag and the hook go in by address, so requestStop reaches the machine
            // while it runs; the interval is fixed at the start.
            script::Machine(*program, methods, classes, {&stop_, &poll_, std::chrono::milliseconds(pollMs_)}).run();
        } catch (const script::RunError &e) {
            report(OnRuntimeError, e.message, e.pos.line, e.pos.col);
            ok = false;
        }
    }
    running_ = false;
    return ok;
}
