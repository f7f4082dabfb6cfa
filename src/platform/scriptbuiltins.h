#pragma once
// The script language's own routines (abs ... MessageDlg) and constants
// (True, False, the message kinds and buttons of MessageDlg).

#include "platform/scriptcode.h"

namespace script {

enum class Builtin {
    Abs, Sqr, Sqrt, Sin, Cos, Arctan, Exp, Ln, Round, Trunc, Frac, Int, Odd, Inc, Dec, Ord, Chr, Length, Copy,
    Pos, UpperCase, LowerCase, Trim, IntToStr, FloatToStr, StrToInt, StrToFloat, ShowMessage, MessageDlg,
};

// What a built-in takes as an argument; a Variant passes for any.
enum class Need { Number, Integer, String, Ordinal, StringOrArray, Buttons };

struct BuiltinInfo {
    const char *name;
    Builtin id;
    std::vector<Need> args;
    Kind result;             // None for a procedure
    bool resultAsArgument;   // the result has the first argument's type (abs, sqr)
    int optional;            // how many of the last arguments may be left out
};

// In the order of Builtin.
const std::vector<BuiltinInfo> &builtins();

struct BuiltinConstant {
    const char *name;
    Kind kind;
    std::int64_t value;
};

const std::vector<BuiltinConstant> &builtinConstants();

// Runs a built-in on its arguments (Inc and Dec are compiled on their own).
Value callBuiltin(Builtin id, const Value *args);
// Whether the built-in leaves a value.
inline bool returnsValue(Builtin id)
{
    const BuiltinInfo &b = builtins()[int(id)];
    return b.result != Kind::None || b.resultAsArgument;
}

} // namespace script
