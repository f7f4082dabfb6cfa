#pragma once
// The view of a result text: result markup laid out in lines.
//
// "<br>", "<p>" and "<hr>" each begin a new line ("<hr>" draws a rule
// across the view); "<ind x="N">" moves the text that follows to N pixels
// from the start of its line (a tab stop of that line); "<b>", "<i>",
// "<sup>", "<sub>", "<p align="center">" (or "right") and
// "<font color="claRed">" format it; "&lt;" shows "<". A tag the view does
// not know, or one that closes what was never opened, is passed over and
// the rest still shows. setmarkup replaces the whole text; the markup stays
// in the property "markup", which Copy and the test driver read.

#include <QColor>
#include <QFont>
#include <QScrollArea>
#include <QString>
#include <vector>

namespace platform {

// A piece of text of one format on a line, at x pixels from the line's start.
struct ResultRun {
    QString text;
    int x = 0;
    int width = 0;
    bool bold = false, italic = false;
    int shift = 0; // 1 superscript, -1 subscript
    QColor colour;
};

struct ResultLine {
    std::vector<ResultRun> runs;
    Qt::Alignment align = Qt::AlignLeft;
    bool rule = false; // a horizontal rule in place of text
    int width() const { return runs.empty() ? 0 : runs.back().x + runs.back().width; }
};

class ResultText : public QScrollArea {
    Q_OBJECT
public:
    explicit ResultText(QWidget *parent = nullptr);

    void setmarkup(const QString &markup);
    QString markup() const;
    // The laid-out lines of the markup.
    const std::vector<ResultLine> &lines() const { return lines_; }

    // The font of a run of this format.
    QFont runfont(const ResultRun &run) const;

    // Room for the widest line and the first lines (at most 30): the window
    // opens wide enough to show every line whole.
    QSize sizeHint() const override;

private:
    friend class ResultCanvas;
    std::vector<ResultLine> lines_;
};

} // namespace platform
