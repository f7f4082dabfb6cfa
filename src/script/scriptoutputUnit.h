#pragma once
// The script output window ("Script output"): what scripts write, on three
// tabs: "Text" (the read-only memo Memo1), "Graphic" (one graph, PaintBox1,
// with its "Graph settings" button) and "Table" (the grid TMSFMXGrid1). Made
// once at start-up; closing it hides it. Text, graph and table carry over
// from one run to the next until a script clears or overwrites them.
//
// The adding operations only append objects to the graph: they appear at the
// next redrawgraphic, setaxes or drawmatrix, on a resize, or after the run.
// Scripts reach the window through the procedures that
// defineoutputprocedures registers on the script window's interpreter.

#include "analysis/testframe.h"
#include "graph/graphrecord.h"
#include "numlib/arrays.h"

class QPlainTextEdit;
class TatScripter;
class TgraphPanel;
class TgraphView;
namespace platform {
class ResultGrid;
}
namespace script {
class Value;
}

// The colour of a script's colour number 0 to 7 (black, red, blue, green,
// purple, yellow, gray, brown); any other number is black.
TAlphaColor inttocolor(int col);

// The lines that textout appends for a value (see textout), joined by
// newlines. A value of an array that is no number raises a script::Error.
QString textoutlines(const script::Value &value);

class TscriptoutputForm : public TtestForm {
    Q_OBJECT
public:
    explicit TscriptoutputForm(QWidget *owner = nullptr);

    // Text: a number, string or Boolean gives one line (the missing value
    // 2147483647 as "?"); a vector one line per element; a matrix one line
    // per row, each element followed by a TAB. Numbers in the shortest form.
    void textout(const script::Value &value);
    void cleartext();

    void cleargraphic();
    // Autoscales to the objects (axes rounded), draws and lets events through.
    void redrawgraphic();
    // SVG and PDF are drawn afresh (an error is shown and the script goes
    // on); any other extension saves the picture as last drawn, and its
    // error text is returned (empty when written).
    QString savegraphic(const QString &name);
    void setaxes(double x1, double x2, double y1, double y2);

    void drawline(double x1, double y1, double x2, double y2, TAlphaColor color);
    void drawpoints(const TarrayD &x, const TarrayD &y, TAlphaColor color);
    void drawconvexhull(const TarrayD &x, const TarrayD &y, TAlphaColor color);
    void drawsymbols(const TarrayD &x, const TarrayD &y, TAlphaColor color, const QString &sym);
    void drawtext(double x, double y, const QString &text, TAlphaColor color);
    // a[1..m][1..n] as colour cells, row 1 at the top, with the colour scale
    // over its present values; false (nothing drawn) when none is present.
    bool drawmatrix(const TarrayDD &a, int m, int n, bool interpol);
    void drawhistogram(const TarrayD &x, int nbins, TAlphaColor color, bool kde);
    void drawbars(const TarrayD &x, TAlphaColor color);
    // Sorts x; callers pass a copy of the script's data.
    void drawboxplot(TarrayD &x, double xpos, bool outliers);
    void drawrose(const TarrayD &x, int nbins, bool equalarea, bool kde);
    void drawellipse(double cx, double cy, double major, double minor, double angle, TAlphaColor color);
    void drawrectangle(double x1, double y1, double x2, double y2, TAlphaColor color);

    void tablesize(int rows, int cols);
    void tableout(int row, int col, const QString &s);

    void copyButtonClick() override;

    grcontextP graph() const;

    QPlainTextEdit *Memo1 = nullptr;
    TgraphPanel *graphPanel = nullptr;
    TgraphView *PaintBox1 = nullptr;
    QToolButton *graphsetButton = nullptr;
    platform::ResultGrid *TMSFMXGrid1 = nullptr;

private:
    void drawnow();
};

// Registers textout, cleartext, sleep and the graph and table procedures of
// the window scriptoutputForm (scriptUnit.h) on the interpreter.
void defineoutputprocedures(TatScripter &scripter);
