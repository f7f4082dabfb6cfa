// The script language: statements, expressions, types and built-ins run
// against the results of the same statements under Free Pascal 3.2
// (fpc -Mobjfpc, writeln of IntToStr/FloatToStr/BoolToStr), and its
// compile and run-time errors with their line and column.
#include "platform/numberformat.h"
#include "scripttest.h"
#include "testsupport.h"

#include <gtest/gtest.h>

namespace scriptlanguage_test {

namespace {

// One script and the texts its print calls must leave, in order. Each call adds one entry, so a
// script that prints twice needs two entries in out.
struct OutputCase {
    const char *script;
    QStringList out;
};

// Each case gets its own interpreter from runScript, so variables and routines of one script are
// not seen by the next. EXPECT rather than ASSERT lets the remaining cases run after a failure.
void expectOutputs(const std::vector<OutputCase> &cases)
{
    for (const OutputCase &c : cases) {
        const ScriptRun r = runScript(QString::fromUtf8(c.script));
        // The error is checked together with the output because prints made before a run-time
        // error stay in out: a script that printed everything right and then failed would pass on
        // the output alone.
        EXPECT_TRUE(r.error.isEmpty() && r.out == c.out) << c.script << "\n" << r;
    }
}

// A script that must fail, with the exact message and place. One that runs to its end leaves an
// empty error and 0:0, so it cannot match by accident.
struct ErrorCase {
    const char *script;
    const char *error;
    // Both count from 1, and each \n in the script starts a new line: "break" alone is reported at
    // 1:1. In "x := 1; x := cos" the name cos starts at column 14.
    int line, col;
    // True when the error must arrive through OnCompileError, false when through OnRuntimeError.
    // The same kind of mistake can be either, depending on whether the types are known before the
    // run.
    bool compile;
};

// Output is not compared here. It only shows up in the failure message, through the operator<< of
// ScriptRun.
void expectErrors(const std::vector<ErrorCase> &cases)
{
    for (const ErrorCase &c : cases) {
        const ScriptRun r = runScript(QString::fromUtf8(c.script));
        EXPECT_EQ(r.error, QString::fromUtf8(c.error)) << c.script << "\n" << r;
        EXPECT_EQ(r.line, c.line) << c.script;
        EXPECT_EQ(r.col, c.col) << c.script;
        EXPECT_EQ(r.compileError, c.compile) << c.script;
    }
}

} // namespace

// Expected values: Free Pascal 3.2.2 on the same statements.
TEST(ScriptLanguage, ArithmeticAndPrecedence)
{
    // div cuts towards zero and mod takes the sign of the left operand: -7 div 2 is -3, so -7 mod
    // 2 is -7 + 6 = -1, while 7 mod -2 is 1. round takes halves to the even neighbour, 2.5 to 2
    // and 3.5 to 4. On integers and, or, xor and not work on bits, so not 5 is -6. A whole Double
    // prints without a decimal part, as 2 * 3.5 gives "7".
    expectOutputs({
        {"print(-7 div 2); print(-7 mod 2); print(7 div -2); print(7 mod -2); print(-7 div -2); print(-7 mod -2)",
         {"-3", "-1", "-3", "1", "3", "-1"}},
        {"print(7 / 2); print(7 div 2); print(1 / 3)", {"3.5", "3", "0.333333333333333"}},
        {"print(2 + 3 * 4 - 6 div 4); print(not (1 > 2) and (3 > 2))", {"13", "True"}},
        {"print(5 and 3); print(5 or 3); print(5 xor 3); print(not 5)", {"1", "7", "6", "-6"}},
        {"print(2 * 3.5); print(1e3 + 1)", {"7", "1001"}},
        {"print(round(2.5)); print(round(3.5)); print(round(-2.5)); print(trunc(-2.7))", {"2", "4", "-2", "-2"}},
        {"print(frac(-2.75)); print(int(-2.75))", {"-0.75", "-2"}},
        {"print(abs(-5)); print(abs(-2.5)); print(sqr(7)); print(sqr(1.5))", {"5", "2.5", "49", "2.25"}},
        {"var i: integer; begin i := 10; inc(i); inc(i, 5); dec(i, 2); dec(i); print(i) end.", {"13"}},
        {"print(odd(-3)); print(odd(4))", {"True", "False"}},
        {"print(sqrt(2.25)); print(exp(0)); print(ln(1)); print(sin(0)); print(cos(0)); print(arctan(0))",
         {"1.5", "1", "0", "0", "1", "0"}},
    });
}

// Strings are indexed from 1. copy treats a start of 0 as 1 without shortening the count, cuts a
// count that runs past the end, and gives an empty string for a start beyond it. pos answers 0
// both for text not found and for an empty search text. 0.1 + 0.2 must print as 0.3, so the
// rounding error of the binary sum may not reach the text.
TEST(ScriptLanguage, StringsAndConversions)
{
    expectOutputs({
        {"var s: string; begin s := 'abc'; print(s[2]); print(s + 'de'); s[2] := 'x'; print(s); print(length(s)) end.",
         {"b", "abcde", "axc", "3"}},
        {"print(copy('abcdef', 2, 3) + '|' + copy('abcdef', 0, 2) + '|' + copy('abcdef', 5, 10) + '|' + "
         "copy('abcdef', 9, 1) + '|')",
         {"bcd|ab|ef||"}},
        {"print(pos('cd', 'abcdcd')); print(pos('x', 'abc')); print(pos('', 'abc'))", {"3", "0", "0"}},
        {"print(uppercase('aBc') + lowercase('AbC') + '[' + trim('  a b  ') + ']')", {"ABCabc[a b]"}},
        {"print(ord('A')); print(chr(66)); print(ord(true))", {"65", "B", "1"}},
        {"print('It''s' + #65); print(\"say \"\"hi\"\"\")", {"It'sA", "say \"hi\""}},
        {"print(IntToStr(-12) + FloatToStr(0.1 + 0.2)); print(StrToInt(' 42') + 1); print(StrToFloat('2.5e1') / 5)",
         {"-120.3", "43", "5"}},
    });
}

// Worked results: with continue at 3 and break at 6 the sum is 1 + 2 + 4 + 5 = 12. repeat tests
// after the body, so i goes 2, 4, 6, 8 and stops at 8. The while loop takes i through 1, 3, 7, 15,
// 31, 63 to 127, the first value not below 100. The downto loop appends digits, which shows the
// order of the passes as well as their number.
TEST(ScriptLanguage, Statements)
{
    expectOutputs({
        // Loop bounds are evaluated once; an empty range runs nothing.
        {"var i, n, count: integer; begin n := 3; count := 0; for i := 1 to n do begin n := 10; count := count + 1 end;"
         " print(count); count := 0; for i := 5 downto 1 do count := count * 10 + i; print(count);"
         " count := 0; for i := 5 to 1 do count := count + 1; print(count) end.",
         {"3", "54321", "0"}},
        {"function classify(k: integer): string;\n"
         "begin\n"
         "  case k of\n"
         "    0: result := 'zero';\n"
         "    1, 2: result := 'small';\n"
         "    3..9: result := 'digit';\n"
         "  else result := 'big';\n"
         "  end;\n"
         "end;\n"
         "print(classify(0) + classify(2) + classify(7) + classify(10))",
         {"zerosmalldigitbig"}},
        {"var i, count: integer; begin count := 0; for i := 1 to 10 do begin if i = 3 then continue;"
         " if i = 6 then break; count := count + i end; print(count) end.",
         {"12"}},
        {"var i: integer; begin i := 0; repeat i := i + 2 until i > 7; print(i); i := 0;"
         " while i < 100 do begin i := i * 2 + 1 end; print(i) end.",
         {"8", "127"}},
        {"if 1 > 2 then print('a') else if 2 > 1 then print('b') else print('c')", {"b"}},
    });
}

// fact(20) is the largest factorial that fits a signed 64-bit integer, so it checks the full width
// without overflowing. fib assigns its result through its own name, while fib(k-1) in the same
// body must still be a call. exit keeps the result set before it, here j = 3. m[2, 3] and m[2][3]
// name the same element.
TEST(ScriptLanguage, RoutinesParametersAndRecursion)
{
    expectOutputs({
        {"procedure swap(var p, q: integer); var t: integer; begin t := p; p := q; q := t end;\n"
         "var i, n: integer;\n"
         "i := 1; n := 2; swap(i, n); print(IntToStr(i) + IntToStr(n))",
         {"21"}},
        {"function fact(k: integer): integer; begin if k <= 1 then result := 1 else result := k * fact(k - 1) end;\n"
         "function fib(k: integer): integer; begin if k < 2 then fib := k else fib := fib(k-1) + fib(k-2) end;\n"
         "print(fact(20)); print(fib(15))",
         {"2432902008176640000", "610"}},
        {"function firstThird(k: integer): integer; var j: integer;\n"
         "begin result := 0; for j := 1 to k do begin if j mod 3 = 0 then begin result := j; exit end end end;\n"
         "print(firstThird(10))",
         {"3"}},
        // A var parameter may be an array element; value parameters are copies.
        {"procedure bump(var v: integer; by: integer); begin v := v + by; by := 0 end;\n"
         "var a: array[1..5] of integer; k: integer;\n"
         "a[3] := 7; k := 5; bump(a[3], k); print(a[3]); print(k)",
         {"12", "5"}},
        {"var m: array[1..2, 1..3] of double; begin m[2, 3] := 1.5; print(m[2][3] * 2) end.", {"3"}},
        // Routines may be called before their text; exit(value) in functions.
        {"print(twice(4)); function twice(x: double): double; begin exit(2 * x) end;", {"8"}},
    });
}

// Names match in any letter case. In the last script x is 1, so the left side of or is already
// True; evaluating the right side would divide by x - 1 = 0 and end the run with an error. An
// array element of type boolean that was never assigned reads as False.
TEST(ScriptLanguage, NamesUndeclaredVariablesAndArrays)
{
    expectOutputs({
        {"VAR Total: Integer; BEGIN total := 2; PRINT(TOTAL * 3); Print(UpperCase('x')) END.", {"6", "X"}},
        // Undeclared names become Variants when assigned, also inside routines.
        {"x := 2.5; y := x * 2; s := 'a' + 'b'; print(y); print(s);\n"
         "procedure p; begin z := 1; print(z + 1) end; p",
         {"5", "ab", "2"}},
        {"for k := 1 to 3 do total := k * 10; print(total)", {"30"}},
        // Static arrays are values: a copy does not change the original.
        {"var a, b: array[1..3] of integer; begin a[1] := 1; b := a; b[1] := 5; print(a[1]); print(b[1]) end.",
         {"1", "5"}},
        {"var v: variant; a: array[0..2] of string; begin a[0] := 'x'; v := a; a[0] := 'y'; print(v[0]); print(a[0])"
         " end.",
         {"x", "y"}},
        {"const n = 4; half = n / 2; title = 'n=' + 'four'; var a: array[1..n] of boolean;\n"
         "print(half); print(title); print(a[n]); print(length(a))",
         {"2", "n=four", "False", "4"}},
        {"x := 1; if (x > 0) and (x < 2) or (1 div (x - 1) = 0) then print('short-circuit')", {"short-circuit"}},
    });
}

// The place is that of the token where the compiler notices the fault: a missing semicolon is
// reported at the word that follows, 'y' at 3:3, and a wrong type at the value being assigned.
// Label 3 in the case statement is a duplicate because the range 1..3 already covers it.
TEST(ScriptLanguage, CompileErrors)
{
    expectErrors({
        // Pascal's precedence: b and c binds first, then the Boolean meets d.
        {"var a, b, c, d: integer;\nif a < b and c < d then print(1)", "Operator '<' is not defined for Boolean and Integer", 2,
         16, true},
        {"var x: integer end", "';' expected but 'end' found", 1, 16, true},
        {"begin\n  x := 1\n  y := 2\nend.", "';' expected but 'y' found", 3, 3, true},
        {"y := x + 1", "Unknown identifier 'x'", 1, 6, true},
        {"var i: integer;\ni := 2.5", "Incompatible types: Double given, Integer expected", 2, 6, true},
        {"print('a' + 1)", "Operator '+' is not defined for String and Integer", 1, 11, true},
        {"procedure p(a: integer); begin end;\np(1, 2)", "'p' expects 1 argument, 2 given", 2, 1, true},
        {"x := 1; x := cos", "'cos' expects 1 argument, 0 given", 1, 14, true},
        {"var i: integer; begin for i := 1 to 3 do i := 5 end.", "Cannot assign to the loop variable 'i'", 1, 42, true},
        {"break", "'break' is not inside a loop", 1, 1, true},
        {"if true then print(1); else print(2)", "';' is not allowed before 'else'", 1, 22, true},
        {"with x do y := 1", "'with' is not supported", 1, 1, true},
        {"s := 'abc", "Unterminated string", 1, 6, true},
        {"{ never closed", "Unterminated comment", 1, 1, true},
        {"var a: array[1..3] of integer; begin a[1, 2] := 0 end.", "Too many indexes", 1, 39, true},
        {"case 2 of 1..3: print(1); 3: print(2) end", "Duplicate case label", 1, 27, true},
        {"procedure p(var v: integer); begin end; p(3)", "Variable expected", 1, 43, true},
        {"x := ShowMessage('a')", "'ShowMessage' is a procedure and has no value", 1, 6, true},
    });
}

// An index error points at the bracket, an arithmetic error at its operator, a failing built-in at
// its name. Here x := 'a'; x * 2 fails only when run, since an undeclared x is a Variant, whereas
// 'a' + 1 is refused by the compiler. Integer overflow is an error instead of wrapping round:
// 9223372036854775807 is the largest 64-bit value.
TEST(ScriptLanguage, RunTimeErrors)
{
    expectErrors({
        {"var a: array[1..10] of double; i: integer;\nfor i := 1 to 11 do\n  a[i] := i", "Index 11 out of range 1..10", 3,
         4, false},
        {"x := 0;\nprint(1 div x)", "Division by zero", 2, 9, false},
        {"x := 0.0;\nprint(1 / x)", "Division by zero", 2, 9, false},
        {"var i: integer;\ni := 9223372036854775807;\ni := i + 1", "Integer overflow", 3, 8, false},
        {"x := 1e300;\nx := x * x", "Floating point overflow", 2, 8, false},
        {"print(ln(0))", "ln of a number that is not positive", 1, 7, false},
        {"x := -1;\nprint(sqrt(x))", "sqrt of a negative number", 2, 7, false},
        {"if false then y := 1;\nprint(y)", "Variable 'y' has no value", 2, 7, false},
        {"procedure down(k: integer); begin down(k + 1) end;\ndown(1)", "Stack overflow", 1, 35, false},
        {"print(StrToInt('1x'))", "StrToInt: '1x' is not an integer", 1, 7, false},
        {"s := 'abc'; print(s[4])", "Index 4 out of range 1..3", 1, 20, false},
        {"x := 'a'; y := x * 2", "Operator '*' is not defined for String and Integer", 1, 18, false},
        {"var i: integer; v: variant; begin v := 2.5; i := v end.", "2.5 is not a whole number", 1, 50, false},
    });
}

// A recursion exactly 10,000 calls deep is allowed.
TEST(ScriptLanguage, RecursionTenThousandDeep)
{
    // Each level adds 1 on the way back, so the printed number equals the number of calls open at
    // the deepest point. Endless recursion must still end in "Stack overflow", as RunTimeErrors
    // checks, so the limit on calls can be neither removed nor set below this depth.
    const ScriptRun r = runScript("function depth(k: integer): integer;\n"
                                  "begin if k = 1 then result := 1 else result := depth(k - 1) + 1 end;\n"
                                  "print(depth(10000))");
    EXPECT_EQ(r.out, QStringList{"10000"}) << r;
}

// Numbers become text, and text numbers, with the user's decimal separator.
TEST(ScriptLanguage, DecimalSeparatorOfTheUser)
{
    // Must be in scope while the script runs, because the conversions happen then. Number literals
    // in the source, such as 2.5, keep the point.
    numfmt::SeparatorGuard comma(',');
    const ScriptRun r = runScript("var d: double; begin print(FloatToStr(2.5)); print(StrToFloat('1,25') * 2);"
                                  " x := '0,5'; d := x; print(d * 3) end.");
    // The last value shows that implicit conversion follows the separator too: '0,5' held in a
    // Variant becomes 0.5 when assigned to d, and times 3 gives "1,5". The extra parentheses keep
    // the macro from splitting the list at its commas.
    EXPECT_EQ(r.out, (QStringList{"2,5", "2,5", "1,5"})) << r;
}

// Deep nesting compiles up to a bound and is refused beyond it, never
// running the compiler out of stack.
TEST(ScriptLanguage, NestingIsBounded)
{
    // Nests an expression and a block equally deep. For n = 2 the script is x := ((1)); followed
    // by begin begin print(x) end end.
    const auto nested = [](int n) {
        return "x := " + QString(n, '(') + "1" + QString(n, ')') + ";\n" + QString("begin ").repeated(n) + "print(x)" +
               QString(" end").repeated(n);
    };
    EXPECT_EQ(runScript(nested(190)).out, QStringList{"1"});
    EXPECT_EQ(runScript(nested(5000)).error, "The script is nested too deeply");
    // Nothing is bracketed here: one flat sum of 100,001 terms is enough to be refused, with a
    // message of its own.
    EXPECT_EQ(runScript("x := 1" + QString("+1").repeated(100000)).error, "The expression is too complex");
    // As many additions spread over separate statements must pass, so the bound is on a single
    // expression and not on the length of the script. x starts at 1 and grows by 1 each time, to
    // 100001.
    EXPECT_EQ(runScript("x := 1" + QString("; x := x + 1").repeated(100000) + "; print(x)").out, QStringList{"100001"});
}

} // namespace scriptlanguage_test
