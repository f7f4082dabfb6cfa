#pragma once
// The script language's own routines (abs ... MessageDlg) and constants
// (True, False, the message kinds and buttons of MessageDlg).

#include "platform/scriptcode.h"

namespace script {

enum class Builtin {
    Abs, Sqr, Sqrt, Sin, Cos, Arctan, Exp, Ln, Round, Trunc, Frac, Int, Odd, Inc, Dec, Ord, Chr, Length, Copy,
    Pos, UpperCase, LowerCase, Trim, IntToStr, FloatToStr, StrToInt, StrToFloat, ShowMessage, MessageDlg,
};

struct BuiltinInfo {
    const char *name;
    Builtin id;
    int minArgs, maxArgs;
};

const std::vector<BuiltinInfo> &builtins();

struct BuiltinConstant {
    const char *name;
    Kind kind;
    std::int64_t value;
};

const std::vector<BuiltinConstant> &builtinConstants();

// Runs a built-in on its arguments (Inc and Dec are compiled on their own).
Value callBuiltin(Builtin id, const Value *args);
// Whether the built-in leaves a value (all but ShowMessage, Inc and Dec).
inline bool returnsValue(Builtin id) { return id != Builtin::ShowMessage && id != Builtin::Inc && id != Builtin::Dec; }

} // namespace script
