#pragma once
// The compiler: binds every name of a parsed script to a slot, a constant or
// a routine, checks the types it knows, and writes the instructions.

#include "platform/scriptcode.h"

namespace script {

// What the program has registered on the interpreter.
struct Environment {
    struct Method {
        QString name;
        int args;
        Kind result; // None, Integer, Double, String or Variant
    };
    std::vector<Method> methods; // in order; a call refers to its position
    struct Class {
        QString name;
        int createArgs;
    };
    std::vector<Class> classes; // likewise
    std::vector<std::pair<QString, Value>> constants;
    bool explicitVariables = false;
};

// Raises CompileError on the first error.
Program compile(const QString &source, const Environment &env);

// "Integer", "array[1..10] of Double", ...
QString typeName(const StaticType &t, const Program &p);

} // namespace script
