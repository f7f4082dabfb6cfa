#pragma once
// The syntax tree of a script, as the parser builds it and the compiler
// reads it, and the parser itself.
//
// A script is any sequence of var, const, procedure and function
// declarations and statements, separated by semicolons; a main block
// "begin ... end." ends it.

#include "platform/scriptlexer.h"

#include <memory>
#include <vector>

namespace script {

// Deeper nesting of expressions or statements than this is refused, so that
// neither the parser nor the compiler can run out of stack.
constexpr int maxNesting = 400;

struct Expr;
struct Stmt;
using ExprPtr = std::unique_ptr<Expr>;
using StmtPtr = std::unique_ptr<Stmt>;

struct Expr {
    enum class Kind {
        Integer, // integer
        Real,    // real
        String,  // text
        Name,    // text: a variable, constant or routine called without arguments
        Call,    // text(args), with parentheses
        Index,   // base[args], consecutive brackets merged: V[i][j] is V[i, j]
        Unary,   // op args[0]
        Binary,  // args[0] op args[1]
        Set,     // [args]
        Member,  // base.text, or base.text(args) when called
    };
    Kind kind = Kind::Integer;
    Pos pos;
    int height = 1; // of the tree below, this node included
    Tok op = Tok::End;
    std::int64_t integer = 0;
    double real = 0;
    QString text;
    ExprPtr base;
    std::vector<ExprPtr> args;
    bool called = false; // Member: written with parentheses
};

// A type as written: a scalar type by name, or a static array.
struct TypeSpec {
    Pos pos;
    QString name;                              // "Integer", "Double", ...; empty for an array
    std::vector<std::pair<ExprPtr, ExprPtr>> bounds; // an array's bounds, one pair per dimension
    QString element;                           // an array's element type
    bool isArray() const { return !bounds.empty(); }
};

struct CaseLabel {
    ExprPtr low, high; // high null for a single value
};

struct CaseArm {
    std::vector<CaseLabel> labels;
    StmtPtr body;
};

struct Stmt {
    enum class Kind { Empty, Assign, Call, Compound, If, While, Repeat, For, Case, Break, Continue, Exit };
    Kind kind = Kind::Empty;
    Pos pos;
    ExprPtr target;          // Assign: the variable or element; For: the loop variable (a Name)
    ExprPtr value;           // Assign: the value; If/While/Repeat: the condition; Case: the selector;
                             // For: the first value; Exit: the function's result, if given; Call: the call
    ExprPtr limit;           // For: the last value
    bool downto = false;
    std::vector<StmtPtr> body; // Compound, Repeat: the statements; If: then, else (may be null); While, For: one
    std::vector<CaseArm> arms;
    StmtPtr otherwise;       // Case: the else part
};

struct VarDecl {
    std::vector<std::pair<QString, Pos>> names;
    TypeSpec type;
};

struct ConstDecl {
    QString name;
    Pos pos;
    ExprPtr value;
};

struct Param {
    QString name;
    Pos pos;
    bool byRef = false;
    TypeSpec type;
};

struct RoutineDecl;

// One item of a script or of a routine's declarations.
struct Item {
    enum class Kind { Var, Const, Routine, Statement };
    Kind kind = Kind::Statement;
    std::unique_ptr<VarDecl> var;
    std::unique_ptr<ConstDecl> constant;
    std::unique_ptr<RoutineDecl> routine;
    StmtPtr statement;
};

struct RoutineDecl {
    QString name;
    Pos pos;
    bool isFunction = false;
    std::vector<Param> params;
    TypeSpec result;
    std::vector<Item> decls; // var and const sections
    StmtPtr body;
};

struct Script {
    std::vector<Item> items;
};

// Raises CompileError on the first syntax error.
Script parse(const QString &source);

} // namespace script
