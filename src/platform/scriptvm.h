#pragma once
// The stack machine that runs a compiled script. Calls between script
// routines use the machine's own stack, not the processor's, so deep
// recursion ends in the script's "Stack overflow" and never in a crash.
//
// The machine also keeps the run's objects. An object's event runs its
// handler on a stack of its own while the routine that let the event in (a
// method such as ShowModal, a registered routine, the poll hook) waits, so
// the waiting routine's arguments stay where they are. A handler's error
// cannot pass through the window system's event loop: it waits until
// control is back in the script, which then ends with it.

#include "platform/scripter.h"
#include "platform/scriptcode.h"

#include <chrono>
#include <map>
#include <optional>

namespace script {

// A run-time error with the position of the instruction that raised it.
struct RunError {
    QString message;
    Pos pos;
};

// Calls deeper than this end the run with "Stack overflow".
constexpr int maxCallDepth = 10000;
// Event handlers running one inside another (each under a method of an
// object that lets events in) beyond this end the run.
constexpr int maxNestedEvents = 64;
// Objects a run may hold at once (each may be a window's widget).
constexpr std::size_t maxObjects = 100000;

class Machine {
public:
    struct Control {
        const std::atomic<bool> *stop;
        const std::function<void()> *poll;
        std::chrono::milliseconds pollInterval;
    };

    Machine(const Program &program, const std::vector<TatScripter::Method> &methods,
            const std::vector<std::shared_ptr<TatClass>> &classes, Control control);
    // Frees the objects of the run.
    ~Machine();
    Machine(const Machine &) = delete;
    Machine &operator=(const Machine &) = delete;

    // Runs the script to its end; raises RunError.
    void run();

    // The object a value holds; null for nil. Raises Error for anything
    // else and for a freed object.
    Object *objectOf(const Value &v) const;
    // Runs the handler of the object's event; false when it failed.
    bool fire(Object &object, int event);

private:
    struct Frame {
        const Routine *routine;
        const Instr *returnTo;
        std::size_t base;
    };

    // Runs `routine`, whose arguments and locals fill the current stack up
    // to `top`, until it returns.
    void execute(const Routine &routine, std::size_t top);
    void checkStop();
    void rethrowPending();
    void poll();
    const std::vector<Value> &prototypes(const Routine &r);
    // The slot a slot code names in the frame at `bp`; a var parameter's
    // slot leads to the variable it refers to, with the indexes that lead
    // from there to its element.
    Value &slot(Value *bp, int code, const std::vector<Value> **path);
    Value &target(const RefTarget &ref);
    Value load(Value *bp, int code, const Value *indexes, int count);
    void store(Value *bp, int code, const Value *indexes, int count, const Value &v);
    Value makeRef(Value *bp, int code, const Value *indexes, int count);
    void callHost(const TatScripter::Method &m, Value *&sp, int argc, bool drop);
    // A registered routine's or a member's result, converted to its kind.
    Value result(TTypeKind kind, const QString &name, TatVirtualMachine &vm) const;
    [[noreturn]] void unassigned(int name) const;

    // ---- Objects ----
    Value create(const TatClass &cls, const Value *args, int argc);
    Object &objectFor(const Value &v, const QString &member) const;
    const TatClass::Member &memberOf(const Object &o, const QString &name) const;
    Value getMember(const Value &object, const QString &name);
    void setMember(const Value &object, const QString &name, const Value &v);
    // `want`: the result is used.
    Value callMember(const Value &object, const QString &name, const Value *args, int argc, bool want);
    Value runMember(Object &o, const TatClass::Member &m, const TatMethod &proc, const Value *args, int argc);
    int handlerFor(const Value &v, const QString &event);
    void freeObject(Object &o);
    // Destroys the freed objects when no routine of an object is running.
    void collect();

    const Program &program_;
    const std::vector<TatScripter::Method> &methods_;
    Control control_;
    const std::vector<std::shared_ptr<TatClass>> &classes_;
    std::vector<Value> globals_;
    std::vector<Value> mainStack_;
    std::vector<Value> *stack_ = &mainStack_; // that of the running handler
    std::vector<Frame> frames_;
    std::vector<std::vector<Value>> prototypes_; // per routine, made at its first call
    int pollCountdown_ = 1;
    std::chrono::steady_clock::time_point lastPoll_;

    std::map<std::int64_t, std::unique_ptr<Object>> objects_; // live objects by handle
    std::vector<std::unique_ptr<Object>> freed_;             // waiting to be destroyed
    std::int64_t nextHandle_ = 1;
    int busy_ = 0;        // object routines and handlers running
    int nestedEvents_ = 0;
    bool ending_ = false; // the run is over: no more handlers
    std::optional<RunError> pending_; // a handler's error, until control is back in the script
};

} // namespace script
