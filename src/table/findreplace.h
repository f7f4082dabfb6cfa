#pragma once
// Find and Replace on the data table. The search text "empty" (any case)
// also finds empty cells; case folding touches only the letters a to z.

#include <QString>
#include <string>
#include <string_view>

class TmainData;

struct FindOptions {
    QString text;
    bool caseSensitive = false;
    bool wholeWord = false;
};

// The cell test of Find and Replace, on cell texts as stored (UTF-8).
class CellMatcher {
public:
    explicit CellMatcher(const FindOptions &options);
    bool matches(std::string_view cell) const;
    // Replace: the cell's new text, or false when the cell does not change.
    bool replaced(std::string_view cell, std::string_view with, std::string &out) const;

private:
    bool equalsText(std::string_view cell) const;
    std::string folded(std::string_view s) const;

    std::string text_;   // folded unless case-sensitive
    bool caseSensitive_, wholeWord_, findsEmpty_;
};

// Searches from the search position (findstartcol, findstartrow) forward
// (down the columns) or backward. A match is selected and scrolled to, the
// search position moves one step past it, and the result is true; when
// every searchable cell has been tested, "Not found" is shown.
bool findInTable(TmainData &d, const FindOptions &options, bool forward);

// Replaces in every selected cell at once; one undo step for all of them.
// Shows "Not found" and returns false when no cell changed.
bool replaceInSelection(TmainData &d, const FindOptions &options, const QString &with);
