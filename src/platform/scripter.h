#pragma once
// The interpreter of the script language (Pascal syntax): the program gives
// it a source text, registers its own routines and constants on it, and runs
// scripts with Execute on the calling thread.
//
// Registering a routine: DefineMethod(name, argument count, result kind,
// procedure). Scripts call it by its name in any letter case; a call with
// another number of arguments is a compile error on the call's line. The
// procedure receives a TatVirtualMachine: it reads its arguments with
// GetInputArg / GetInputArgAs... (index from 0; a value that cannot be
// converted is a run-time error naming the routine), gives a function's
// result with ReturnOutputArg, and reports a failure with RaiseError, which
// the script sees as a run-time error on the line of the call. A routine
// that waits or works long calls CheckStop between its steps. Functions of
// kind tkInteger, tkFloat and tkString have their result converted to that
// type; tkVariant passes it as it is (a number, a String or an array).
//
// Arrays: script::Array (platform/scriptvalue.h). A registered function
// makes a vector or matrix with Array::vector(n) / Array::matrix(m, n)
// (bounds from 1, double elements, or integer or Variant elements by
// ElementType), reads one with value.arrayValue() (dimensions(), low(d),
// high(d), number(i), number(i, j), or the contiguous doubles() in row
// order), and writes one with value.mutableArray() (set, setNumber,
// doubles()). Arrays are shared until written: writing to an argument's
// array copies it first, so the script's own variable never changes.
//
// Classes: DefineClass(name, argument count, constructor) makes a class that
// scripts create objects of with Name.Create(args) and use through the
// properties, methods and events defined on the TatClass it returns
// (o.Caption := 'x'; o.Show; o.OnClick := 'ButtonClick'). Members are found
// by name when the script runs, in any letter case, so an unknown member, a
// member of a value that is no object, of nil or of a freed object is a
// run-time error on its line. The objects are script::Object subclasses the
// program writes; an object fires an event with fire(event), which runs the
// script procedure bound to it (with the object as Sender) while the
// script runs: within one of the object's methods (a form's ShowModal) or
// while the script lets window events through. Every object a run made is
// freed when the run ends.
//
// Errors: OnCompileError and OnRuntimeError receive the message, the line
// and column (from 1) and a flag; when the handler leaves the flag true the
// interpreter shows the message itself, otherwise the run ends quietly.
//
// Stopping: requestStop() may be called at any time, from any thread; the
// script ends at its next statement with the run-time error "Script
// stopped". While a script runs, the poll hook is called about every 100 ms
// of run time (the program lets window events through there, so that Stop
// can be pressed).

#include "platform/scriptvalue.h"

#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace script {
class Machine;
class Object;
struct Program;
} // namespace script
class TatClass;

// The result kind of a registered routine: tkNone for a procedure.
enum TTypeKind { tkNone, tkInteger, tkFloat, tkString, tkVariant };

// What a registered routine sees of the running script.
class TatVirtualMachine {
public:
    int InputArgCount() const { return count_; }
    // The argument as it is (a Variant: number, Boolean, String or array).
    const script::Value &GetInputArg(int index) const;
    const script::Value &GetInputArgAsVariant(int index) const { return GetInputArg(index); }
    // The argument converted; a Double becomes an Integer only when whole.
    std::int64_t GetInputArgAsInteger(int index) const;
    double GetInputArgAsFloat(int index) const;
    QString GetInputArgAsString(int index) const;
    bool GetInputArgAsBoolean(int index) const;

    void ReturnOutputArg(const script::Value &value) { result_ = value; }
    // Ends the routine with a run-time error of the script.
    [[noreturn]] void RaiseError(const QString &message) const;
    // Ends the routine with "Script stopped" when a stop was requested: a
    // routine that waits or works long calls it between its steps.
    void CheckStop() const;

    bool StopRequested() const { return stop_; }

    const QString &MethodName() const { return name_; }

    // The argument as an object; null for nil. Anything else, or a freed
    // object, is a run-time error.
    script::Object *GetInputArgAsObject(int index) const;
    // The object whose member runs, as the class's own type.
    template <class T> T &CurrentObject() const
    {
        T *o = dynamic_cast<T *>(object_);
        if (!o)
            RaiseError(QStringLiteral("'%1' needs an object of its class").arg(name_));
        return *o;
    }

private:
    friend class script::Machine;
    TatVirtualMachine(const script::Value *args, int count, const QString &name, const std::atomic<bool> &stop,
                      script::Machine &machine, script::Object *object = nullptr)
        : args_(args), count_(count), name_(name), stop_(stop), machine_(machine), object_(object)
    {
    }
    template <class F> auto converted(int index, F convert) const;

    const script::Value *args_;
    int count_;
    const QString &name_;
    const std::atomic<bool> &stop_;
    script::Machine &machine_;
    script::Object *object_;
    script::Value result_;
};

using TatMethod = std::function<void(TatVirtualMachine &)>;

namespace script {

// An object of a class the program defines (a form, a control). Scripts
// hold it by a handle; freeing it, its owner or its parent makes every
// handle to it read as freed. The object itself is destroyed once no
// routine of any object is running (so never under a method of its own).
class Object {
public:
    Object() = default;
    virtual ~Object() = default;
    Object(const Object &) = delete;
    Object &operator=(const Object &) = delete;

    // Runs the script procedure bound to the event (the number DefineEvent
    // gave) with this object as Sender. False when the handler failed: its
    // error ends the run as soon as control is back in the script.
    bool fire(int event);
    // Freeing the owner or the parent (a control's form) frees this object.
    void setOwner(const Object *owner) { owner_ = owner ? owner->handle_ : 0; }
    void setParent(const Object *parent) { parent_ = parent ? parent->handle_ : 0; }
    Value owner() const { return Value::object(owner_); }
    Value parent() const { return Value::object(parent_); }
    Value self() const { return Value::object(handle_); }

protected:
    // The script freed the object: put away what it shows. Its destruction
    // may come later.
    virtual void freed() {}

private:
    friend class Machine;
    Machine *machine_ = nullptr;
    const TatClass *class_ = nullptr;
    std::int64_t handle_ = 0, owner_ = 0, parent_ = 0;
    std::vector<int> handlers_; // script routine per event; -1 for none
};

} // namespace script

// A class scripts may use (TatScripter::DefineClass). The routines of its
// members find their object with TatVirtualMachine::CurrentObject.
class TatClass {
public:
    using Creator = std::function<std::unique_ptr<script::Object>(TatVirtualMachine &)>;
    TatClass(QString name, int createArgs, Creator create)
        : name_(std::move(name)), createArgs_(createArgs), create_(std::move(create))
    {
    }

    // A property: `get` answers with ReturnOutputArg, `set` reads argument 0;
    // without `set` it is read-only.
    void DefineProp(const QString &name, TatMethod get, TatMethod set = {});
    void DefineMethod(const QString &name, int argCount, TTypeKind resultKind, TatMethod proc);
    // An event property: scripts assign it the name of a procedure with no
    // parameter or one (Sender: TObject), or '' for none. Returns the number
    // Object::fire takes.
    int DefineEvent(const QString &name);

    const QString &Name() const { return name_; }
    int CreateArgCount() const { return createArgs_; }

    struct Member {
        enum class What { Property, Method, Event };
        QString name;
        What what = What::Property;
        int args = 0;
        TTypeKind kind = tkVariant;
        TatMethod get, set; // a method's routine is `get`
        int event = -1;
    };
    // The member of that name in any letter case, or null.
    const Member *find(const QString &name) const;
    const Creator &creator() const { return create_; }
    int eventCount() const { return events_; }

private:
    void add(Member m);

    QString name_;
    int createArgs_;
    Creator create_;
    std::vector<Member> members_;
    int events_ = 0;
};

class TatScripter {
public:
    TatScripter();
    ~TatScripter();
    TatScripter(const TatScripter &) = delete;
    TatScripter &operator=(const TatScripter &) = delete;

    // A routine scripts may call. A later definition of a name replaces an
    // earlier one; the routines of the language itself give way to it.
    void DefineMethod(const QString &name, int argCount, TTypeKind resultKind, TatMethod proc);
    // A named constant (an Integer, Double, Boolean or String).
    void AddConstant(const QString &name, const script::Value &value);
    // A class scripts create objects of with Name.Create(createArgs
    // arguments); also a type name for variables. Defined again, it replaces
    // the earlier one.
    TatClass &DefineClass(const QString &name, int createArgs, TatClass::Creator create);

    // The script to run; compiled again when it changed since the last run.
    QString SourceCode;
    // On: every variable must be declared. Off: a name first assigned
    // becomes a Variant of its routine.
    bool OptionExplicit = false;

    using ErrorHandler = std::function<void(QString &msg, int row, int col, bool &showException)>;
    ErrorHandler OnCompileError;
    ErrorHandler OnRuntimeError;

    // Compiles the source if needed; false after a compile error.
    bool Compile();
    // Compiles if needed and runs the script to its end; false after an
    // error, and at once when a script is already running.
    bool Execute();

    void requestStop() { stop_ = true; }
    bool running() const { return running_; }
    void setPollHook(std::function<void()> hook) { poll_ = std::move(hook); }
    // How often the hook is called, in milliseconds of run time (tests).
    void setPollInterval(int ms) { pollMs_ = ms; }

    struct Method {
        QString name;
        int args;
        TTypeKind kind;
        TatMethod proc;
    };

private:
    void report(const ErrorHandler &handler, QString message, int row, int col);

    std::vector<Method> methods_;
    std::vector<std::shared_ptr<TatClass>> classes_;
    std::vector<std::pair<QString, script::Value>> constants_;
    std::shared_ptr<const script::Program> program_;
    QString compiled_; // the source of program_
    bool compiledExplicit_ = false;
    std::atomic<bool> stop_{false};
    bool running_ = false;
    std::function<void()> poll_;
    int pollMs_ = 100;
};
