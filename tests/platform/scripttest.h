#pragma once
// Runs scripts on a fresh interpreter that has one routine of its own,
// print(value), which collects the value's text; records the first error.

#include "platform/scripter.h"

#include <QStringList>
#include <functional>
#include <ostream>

struct ScriptRun {
    QStringList out;
    QString error; // empty when the script ran to its end
    int line = 0, col = 0;
    bool compileError = false;
};

inline std::ostream &operator<<(std::ostream &os, const ScriptRun &r)
{
    os << "out: [" << r.out.join(QStringLiteral(", ")).toStdString() << "]";
    if (!r.error.isEmpty())
        os << " error: \"" << r.error.toStdString() << "\" at " << r.line << ":" << r.col
           << (r.compileError ? " (compile)" : " (run)");
    return os;
}

inline ScriptRun runScript(const QString &source, const std::function<void(TatScripter &)> &setUp = {})
{
    ScriptRun run;
    TatScripter s;
    s.DefineMethod(QStringLiteral("print"), 1, tkNone,
                   [&run](TatVirtualMachine &vm) { run.out << vm.GetInputArgAsString(0); });
    const auto record = [&run](bool compile) {
        return [&run, compile](QString &msg, int row, int col, bool &show) {
            run.error = msg;
            run.line = row;
            run.col = col;
            run.compileError = compile;
            show = false;
        };
    };
    s.OnCompileError = record(true);
    s.OnRuntimeError = record(false);
    if (setUp)
        setUp(s);
    s.SourceCode = source;
    s.Execute();
    return run;
}
