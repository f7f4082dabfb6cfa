#pragma once
// A compiled script: every name bound to a slot or a routine before the run,
// each routine a list of instructions for the interpreter's stack machine,
// with the source position of each instruction for error messages. Also the
// operations on values that both the compiler (folding constants) and the
// machine (running) perform.

#include "platform/scriptlexer.h"
#include "platform/scriptvalue.h"

#include <vector>

namespace script {

// The types the compiler knows of an expression.
enum class Kind : std::uint8_t {
    None,    // a procedure: no value
    Integer,
    Double,
    Boolean,
    String,
    Variant,
    Object,  // an object of a class the program defines, or nil
    Array,   // a static array, of a Shape
    Button,  // mbOK, mbCancel
    Buttons, // a set of them
};

struct StaticType {
    Kind kind = Kind::None;
    int shape = -1; // Array: index into Program::shapes
};

// A static array type: array[a..b] of T or array[a..b, c..d] of T.
struct Shape {
    std::vector<Bounds> bounds;
    Kind element = Kind::Double;
    ElementType storage = ElementType::Double;
};

// How a variable starts each run or call: the zero of its type, or a new
// array of its shape.
struct SlotInit {
    StaticType type;
    Pos pos;
};

// Instructions. Slots of the current routine are "local" (from its first
// parameter), slots of the script "global". Where an instruction takes a
// slot code, a local slot s is s and a global slot g is -g - 1.
enum class Op : std::uint8_t {
    PushConst,  // a: constant                       +1
    PushInt,    // a: the value                        +1
    LoadL,      // a: local slot                       +1
    LoadG,      // a: global slot                      +1
    LoadLV,     // as LoadL for a Variant; b: name, for "has no value"
    LoadGV,     // as LoadG for a Variant
    LoadRef,    // a: local slot of a var parameter; b: name or -1   +1
    StoreL,     // a: local slot                       -1
    StoreG,     // a: global slot                      -1
    StoreRef,   // a: local slot of a var parameter    -1
    Pop,        //                                     -1
    ToInt, ToDbl, ToBool, ToStr, // the top converted   0
    IntToDbl,   //                                      0
    ToShape,    // a: shape: the top made an array of that shape   0
    ToObj,      // the top checked to be an object (or nil)         0
    AddI, SubI, MulI, DivI, ModI, AndI, OrI, XorI,   // Integers   -1
    AddD, SubD, MulD, DivD,                           // Doubles    -1
    AddS,                                             // Strings    -1
    XorB,                                             // Booleans   -1
    NegI, NegD, NotI, NotB,                           //            0
    CmpI, CmpD, CmpS, CmpB, // a: the relation (a Tok)  -1
    BinV,       // a: the operator (a Tok), on any values      -1
    UnV,        // a: the operator (a Tok)                      0
    Jump,       // a: target
    JumpF,      // a: target, if the Boolean on top is False    -1
    JumpT,      // a: target, if True                           -1
    AndB,       // a: target: False on top jumps keeping it, else it is dropped
    OrB,        // a: target: True on top jumps keeping it, else it is dropped
    AndV,       // a: target: a Boolean False on top jumps; anything else stays
    OrV,        // a: target: a Boolean True on top jumps; anything else stays
    Stmt,       // a statement begins: the stop request and the poll
    Call,       // a: routine; its arguments on top        -params (+1 for a function)
    CallHost,   // a: registered routine; b: argument count, +0x10000 to drop the result
    CallBuiltin,// a: built-in; b: argument count
    Return,
    LoadIdx,    // a: slot code; b: index count; the indexes on top        +1 - b
    StoreIdx,   // a: slot code; b: index count; the indexes, then the value   -1 - b
    Index,      // b: index count; the indexed value below the indexes      -b
    MakeRef,    // a: slot code: a reference to the variable               +1
    MakeRefIdx, // a: slot code; b: index count: a reference to the element   +1 - b
    IncRef,     // a: +1 or -1: a reference and an amount: the variable changed by it   -2
    ForUp,      // a: slot code of the counter (the limit follows it); b: the body:
    ForDown,    //    unless the counter is at the limit, step it and jump to b
    New,        // a: class; b: argument count: Class.Create(args)             +1 - b
    GetMember,  // a: member name: the object on top replaced by the property's value
                //    (or a method's without arguments)                        0
    SetMember,  // a: member name: the object, then the value                   -2
    CallMember, // a: member name; b: argument count, +0x10000 to drop the result:
                //    the object, then the arguments                            -1 - count (+1)
};

struct Instr {
    Op op;
    std::int32_t a = 0;
    std::int32_t b = 0;
};

constexpr std::int32_t dropResult = 0x10000;

struct Routine {
    QString name;
    bool function = false;
    int params = 0;
    std::vector<bool> byRef;        // per parameter
    std::vector<StaticType> paramTypes;
    StaticType result;
    std::vector<SlotInit> locals;    // after the parameters: the result (functions), locals, hidden
    std::vector<Instr> code;
    std::vector<Pos> pos;           // per instruction
    int maxStack = 0;               // deepest evaluation stack above the locals
};

struct Program {
    std::vector<Routine> routines;  // routines[0]: the script's own statements
    std::vector<SlotInit> globals;
    std::vector<Value> constants;
    std::vector<QString> names;     // variable names, for messages
    std::vector<QString> members;   // names of the object members the script uses
    std::vector<Shape> shapes;
};

// ---- Operations on values ----

// a + b, a - b or a * b by `op`; raises "Integer overflow".
std::int64_t checkedInt(Tok op, std::int64_t a, std::int64_t b);
std::int64_t divInt(std::int64_t a, std::int64_t b); // truncates toward zero
std::int64_t modInt(std::int64_t a, std::int64_t b); // the sign of a
std::int64_t negInt(std::int64_t a);
// A Double result: raises an error for an infinity or NaN.
double finite(double v);
double divReal(double a, double b);
bool relation(Tok op, int comparison); // comparison < 0, 0 or > 0
int compareNumbers(const Value &a, const Value &b);

// Any operator on any two values, the rules of the typed instructions
// extended to Variants; `and` and `or` here evaluate both sides.
Value binary(Tok op, const Value &a, const Value &b);
Value unary(Tok op, const Value &a);
// The zero of a static type; a new array for an Array.
Value zeroOf(const StaticType &t, const Program &p);
// A value converted to a static type.
Value convertTo(const Value &v, const StaticType &t, const Program &p);
// The text of an operator for messages: "+", "div".
QString operatorText(Tok op);

// The element at the indexes (Integers), applied level by level: an array
// of arrays takes V[i, j] as V[i][j]; a String gives one character.
Value loadAt(const Value &root, const Value *indexes, int count);
// Writes the element, copying shared arrays and strings on the way.
void storeAt(Value &root, const Value *indexes, int count, const Value &v);

} // namespace script
