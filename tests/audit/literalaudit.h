#pragma once
// The audit of the numbers the code starts searches from, stops at, or
// compares against: every such literal in src/ stands in a reviewed list with
// its reason and the class of its unit, so that none in the data's own unit
// (which fails on data in another unit or far from zero) slips in unseen.
//
// What counts as such a literal, in code (comments and strings skipped):
// - a small one, above 0 and below 1e-3 (a tolerance, a floor, a guard);
// - a large one, from 9999 on however written, or with an exponent from 1e4
//   on (a sentinel such as -999999 or the missing code 2147483647, a start, a
//   cut-off, a seed or size); whole numbers below 9999 are not audited;
// - a signed type's largest in hexadecimal (0x7fffffff); other hexadecimal
//   numbers are colours, masks and codes;
// - a cut-off: a number with a point or an exponent from 1e-3 on that is an
//   operand of a comparison ("d < 0.01", "0.5 >= u"), or that is given by
//   "=" to a name that reads as a tolerance (tol, eps, threshold, cutoff,
//   criterion, converge, accuracy, precision) to be compared later;
// on a line of more than three numbers (a table of coefficients) only the
// compared ones and the hexadecimal limits; and a named limit
// (std::numeric_limits<...>::max(), lowest() or min(), INT_MAX, DBL_MAX, ...)
// that starts a value or bounds one: given by "=", in a brace list or as an
// argument of a call (a search's bound, a clamp).
// A smallest or largest started at the missing code, or anything at minus the
// missing code, is refused outright: it cannot be listed. A share of a
// magnitude (a small literal or a tolerance's name times a name that reads
// as the values' largest size, or negligible() against such a name at a
// share that is not a count of units in the last place) decides degeneracy
// against the values' size, not their spread or rounding: far from 0 it
// takes a spread for none. It is listed only where the name holds a spread
// or the share is a weight, never as a relative tolerance.

#include <string>
#include <vector>

namespace literalaudit {

// One line of code that holds an audited literal.
struct Hit {
    std::string file; // relative to the source root, with forward slashes
    int line = 0;
    std::string text;      // the code of the line, blanks collapsed
    std::string literal;   // the first audited literal (or named limit) on it
    bool forbidden = false; // a start at the missing code: never listed
    // A figure judged against a share of the values' magnitude (a tolerance
    // times a largest |value|, negligible(x, largest) at a share): listed
    // only as a share of a spread or a weight, never as a tolerance.
    bool magnitudeshare = false;
};

// One reviewed line: file and code text (as in Hit), the unit class and why.
struct Entry {
    std::string file, text, unitclass, reason;
};

// The classes an entry may give.
const std::vector<std::string> &unitclasses();

// The audited lines of one file's source text.
std::vector<Hit> scan(const std::string &file, const std::string &source);

// Reads the list: one entry a line, "file ## code ## class ## reason"; blank
// lines and lines from "#" on are skipped. A malformed line is reported in
// problems.
std::vector<Entry> readlist(const std::string &text, std::vector<std::string> &problems);

// What fails: forbidden hits, hits with no entry, entries with an unknown
// class, no reason, or no hit left to cover (stale).
std::vector<std::string> judge(const std::vector<Hit> &hits, const std::vector<Entry> &entries);

} // namespace literalaudit
