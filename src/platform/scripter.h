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
struct Program;
} // namespace script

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

    const QString &MethodName() const { return name_; }

private:
    friend class script::Machine;
    TatVirtualMachine(const script::Value *args, int count, const QString &name, const std::atomic<bool> &stop)
        : args_(args), count_(count), name_(name), stop_(stop)
    {
    }
    template <class F> auto converted(int index, F convert) const;

    const script::Value *args_;
    int count_;
    const QString &name_;
    const std::atomic<bool> &stop_;
    script::Value result_;
};

using TatMethod = std::function<void(TatVirtualMachine &)>;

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
    std::vector<std::pair<QString, script::Value>> constants_;
    std::shared_ptr<const script::Program> program_;
    QString compiled_; // the source of program_
    bool compiledExplicit_ = false;
    std::atomic<bool> stop_{false};
    bool running_ = false;
    std::function<void()> poll_;
    int pollMs_ = 100;
};
