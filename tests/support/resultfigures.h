#pragma once
// The figures a result window prints, read from the test driver's dump of it
// (drive::dialogText): every number of its grids, texts and named labels,
// each with the words that name it, and the cells that print a missing
// value ("NA", "N/A", "Undefined", "error", ...).
//
// In a grid (TAB-separated rows) a cell is a figure when it holds a number
// and nothing else, or a missing value; its column label is the nearest
// text cell above it (the header row, or a heading row of a grid cut into
// sections: a row of no number and two words or more, where "Error" is a
// word) and its row label the nearest text cell to its left. In a text,
// a number is labelled by the words between it and the number before it on
// its line (a number right after another takes that one's words), and its
// column label is the field above it in the same TAB column when the lines
// before it, down to the last empty line, hold a header: a line of at least
// two fields and no numbers; a number right after "name=" is named by that
// name alone, and the words before it pass to the number after it ("Perm p,
// n=999: 0.49"). A named label ("NAME: text") is read as a text line whose
// words start with the label's name without its kind ("pLabel" gives "p").
// A number right after "<" or ">" is a threshold ("p < 0.05"), not a figure,
// and a whole number between a word and its colon is part of a name ("Chao 2:").

#include <QString>
#include <vector>

namespace resultfigures {

struct Figure {
    QString window; // the window's object name, as "== window NAME ==" gives it
    QString block;  // "grid NAME", "text NAME" or "labels"
    int line = 0;   // the grid row or the text line, from 0 in its block
    int place = 0;  // the grid column, or the figure's place among the figures of its line
    QString row;    // the row label (grid) or the words before the figure (text)
    QString column; // the column label, or empty
    QString heading; // in a text, the first field of the last header line above it, or empty
    QString text;   // as printed
    double value = 0; // NaN for a missing value
    bool missing = false;
    bool percent = false; // printed with "%" after it

    // "row / column" for messages.
    QString label() const;
    // The figure's place, for messages and for finding it in a twin's dump.
    QString where() const;
};

// A missing value as the program prints one.
bool isMissing(const QString &cell);
// A number as the program prints one (numfmt, "." separator): the whole
// text, blanks around it allowed, a trailing "%" allowed.
bool readNumber(const QString &text, double &value);

// The figures of a dump of one window or of several, each window's dump
// under a line "== window NAME ==".
std::vector<Figure> readFigures(const QString &dump);

} // namespace resultfigures
