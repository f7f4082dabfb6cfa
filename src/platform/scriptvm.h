#pragma once
// The stack machine that runs a compiled script. Calls between script
// routines use the machine's own stack, not the processor's, so deep
// recursion ends in the script's "Stack overflow" and never in a crash.

#include "platform/scripter.h"
#include "platform/scriptcode.h"

#include <chrono>

namespace script {

// A run-time error with the position of the instruction that raised it.
struct RunError {
    QString message;
    Pos pos;
};

// Calls deeper than this end the run with "Stack overflow".
constexpr int maxCallDepth = 10000;

class Machine {
public:
    struct Control {
        const std::atomic<bool> *stop;
        const std::function<void()> *poll;
        std::chrono::milliseconds pollInterval;
    };

    Machine(const Program &program, const std::vector<TatScripter::Method> &methods, Control control);

    // Runs the script to its end; raises RunError.
    void run();

private:
    struct Frame {
        const Routine *routine;
        const Instr *returnTo;
        std::size_t base;
    };

    void execute();
    void checkStop();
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
    [[noreturn]] void unassigned(int name) const;

    const Program &program_;
    const std::vector<TatScripter::Method> &methods_;
    Control control_;
    std::vector<Value> globals_;
    std::vector<Value> stack_;
    std::vector<Frame> frames_;
    std::vector<std::vector<Value>> prototypes_; // per routine, made at its first call
    int pollCountdown_ = 1;
    std::chrono::steady_clock::time_point lastPoll_;
};

} // namespace script
