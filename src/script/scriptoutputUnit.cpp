/*
 * A script call enters through a procedure in scriptoutputprocs, which reads and checks its
 * arguments and then calls the matching operation of the one output window, scriptoutputForm. The
 * window's operations write to a text memo, a graph or a table. Most graph operations just add
 * objects to the graph record; the picture changes when drawnow renders the record and asks for a
 * repaint. Data arrays count from 1 with slot 0 unused, whereas table cells count from 0. A
 * procedure becomes known to scripts through its entry in the rows table, which
 * defineoutputprocedures registers.
 */
#include "script/scriptoutputUnit.h"

#include "analysis/graphpanel.h"
#include "graph/graphboxplot.h"
#include "graph/graphcolors.h"
#include "graph/graphdraw.h"
#include "graph/graphellipses.h"
#include "graph/graphfiles.h"
#include "graph/graphgroups.h"
#include "graph/graphhistogram.h"
#include "graph/graphlines.h"
#include "graph/graphmatrix.h"
#include "graph/graphpoints.h"
#include "graph/graphrose.h"
#include "graph/graphseries.h"
#include "graph/graphshapes.h"
#include "graph/graphsymbols.h"
#include "graph/graphtexts.h"
#include "graph/graphview.h"
#include "graph/graphviewport.h"
#include "platform/events.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "platform/scripter.h"
#include "script/scriptUnit.h"
#include "script/scriptarrays.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QThread>
#include <algorithm>
#include <limits>

namespace {

// These numbers are passed as the layer of each added object: matrix cells have the lowest, text
// the highest.
constexpr int scriptoutputLineLayer = 1; // lines, points, shapes and plots
constexpr int scriptoutputTextLayer = 2;
constexpr int scriptoutputMatrixLayer = 0;
// Bounds the table that a script may ask for; tablesizeProc applies it to each count and to their
// product.
constexpr qint64 scriptoutputMaxCells = 1000000;

// A number of an array element as textout writes it.
void appendscriptnumber(std::string &line, double v)
{
    // An exact comparison works here because the missing code is a whole number that a double
    // holds exactly.
    if (v == missingcode)
        line += '?';
    else
        line += numfmt::general(v);
}

} // namespace

TAlphaColor inttocolor(int col)
{
    static constexpr TAlphaColor colours[] = {0xFF000000u, 0xFFFF0000u, 0xFF0000FFu, 0xFF008000u,
                                              0xFF800080u, 0xFFFFFF00u, 0xFF808080u, 0xFFA52A2Au};
    // The range test guards the array index; everything outside 0 to 7 falls back to entry 0. Each
    // entry has its alpha byte at FF, fully opaque.
    return col >= 0 && col < 8 ? colours[col] : colours[0];
}

QString textoutlines(const script::Value &value)
{
    if (!value.isArray()) {
        // The missing value has to be caught before toString, which would write it out as a
        // number.
        if (value.isNumber() && value.toDouble() == missingcode)
            return QStringLiteral("?");
        return value.toString();
    }
    const script::Array &a = value.arrayValue();
    std::string text;
    if (a.dimensions() == 1) {
        // The newline goes in front of every element but the first, so the text does not end with
        // one; the memo starts a new paragraph for each append by itself. An empty vector gives an
        // empty string.
        for (std::int64_t i = 1; i <= a.high(1); ++i) {
            if (i > 1)
                text += '\n';
            appendscriptnumber(text, a.number(i));
        }
    } else {
        // Every element is followed by a TAB, the last one in the row included: the matrix 1, 2 /
        // 3, 4 becomes "1 TAB 2 TAB newline 3 TAB 4 TAB".
        for (std::int64_t i = 1; i <= a.high(1); ++i) {
            if (i > 1)
                text += '\n';
            for (std::int64_t j = 1; j <= a.high(2); ++j) {
                appendscriptnumber(text, a.number(i, j));
                text += '\t';
            }
        }
    }
    return QString::fromStdString(text);
}

// Builds the three tabs in their display order. The order of steps matters, since graph() goes
// through graphPanel and tablesize through TMSFMXGrid1, so each can be called only after its
// widget exists.
TscriptoutputForm::TscriptoutputForm(QWidget *owner) : TtestForm(owner, QStringLiteral("scriptoutput.html"))
{
    setObjectName(QStringLiteral("scriptoutputForm"));
    setWindowTitle(QStringLiteral("Script output"));
    keepwhenclosed();
    resize(568, 418);

    Memo1 = new QPlainTextEdit;
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    // Must follow setReadOnly, which sets the interaction flags itself and would replace these.
    Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    addtab(Memo1, QStringLiteral("Text"));

    graphPanel = new TgraphPanel(this, 408, 354, 160);
    // Shortcuts to widgets that the panel has made, not further widgets.
    PaintBox1 = graphPanel->PaintBox1;
    graphsetButton = graphPanel->graphsetButton;
    addtab(graphPanel, QStringLiteral("Graphic"));
    // The panel keeps this callback for its own redraws. It captures the form, so it must not be
    // called once the form is gone.
    graphPanel->beginplot([this] { drawnow(); });
    grsetscale(graph());

    TMSFMXGrid1 = new platform::ResultGrid;
    TMSFMXGrid1->setObjectName(QStringLiteral("TMSFMXGrid1"));
    TMSFMXGrid1->setSelectionMode(QAbstractItemView::NoSelection);
    addtab(TMSFMXGrid1, QStringLiteral("Table"));
    tablesize(5, 5);
    TabControl1->setCurrentIndex(0);
}

grcontextP TscriptoutputForm::graph() const { return graphPanel->graph(); }

// Renders the graph record first and then asks the view to repaint. The repaint is just queued,
// which is why redrawgraphic and setaxes let events through afterwards: otherwise nothing would
// show while the script is still running.
void TscriptoutputForm::drawnow()
{
    grdraw(graph());
    PaintBox1->update();
}

void TscriptoutputForm::textout(const script::Value &value) { Memo1->appendPlainText(textoutlines(value)); }

void TscriptoutputForm::cleartext() { Memo1->clear(); }

void TscriptoutputForm::cleargraphic() { grclear(graph()); }

void TscriptoutputForm::redrawgraphic()
{
    // The scale is recomputed from the objects, which replaces one given by setaxes. A script that
    // wants its own axes calls setaxes last, since that draws as well.
    grautoscale(graph(), true, true);
    drawnow();
    platform::processPendingMessages();
}

QString TscriptoutputForm::savegraphic(const QString &name)
{
    // The extension as written: ".SVG" is a raster type, and fails as one.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // The extension runs from the last dot, so "a.b.svg" gives ".svg"; a name without a dot gives
    // an empty one and takes the raster path.
    const QString extension = dot < 0 ? QString() : name.mid(dot);
    if (extension == QLatin1String(".svg") || extension == QLatin1String(".pdf")) {
        grexport(graph(), name);
        return {};
    }
    // The bitmap holds what the last drawing put there: points added just before saving are not in
    // it unless the script redraws in between.
    return grwriteimage(PaintBox1->bitmap, name);
}

void TscriptoutputForm::setaxes(double x1, double x2, double y1, double y2)
{
    grcontextP grc = graph();
    grc->xscalestart = x1;
    grc->xscaleend = x2;
    grc->yscalestart = y1;
    grc->yscaleend = y2;
    // The four limits must be set before this call, which works from them, and the drawing has to
    // come after it.
    grsetscale(grc);
    drawnow();
    platform::processPendingMessages();
}

void TscriptoutputForm::drawline(double x1, double y1, double x2, double y2, TAlphaColor color)
{
    addline(graph(), x1, y1, x2, y2, scriptoutputLineLayer, color, TStrokeDash::Solid, -1);
}

void TscriptoutputForm::drawpoints(const TarrayD &x, const TarrayD &y, TAlphaColor color)
{
    // Starts at 1 to skip the unused slot. y is read at the same indexes, so it must be at least
    // as long as x.
    for (size_t i = 1; i < x.size(); ++i)
        adddot(graph(), x[i], y[i], scriptoutputLineLayer, color);
}

void TscriptoutputForm::drawconvexhull(const TarrayD &x, const TarrayD &y, TAlphaColor color)
{
    // All points go into group 1 of 1, which gives one hull around everything. The colours count
    // from 1 as well, so the list needs a second entry for group 1 to find its colour.
    const TarrayI groups(x.size(), 1);
    const TarrayCol colours{color, color};
    plotconvexhulls(graph(), x, y, groups, 1, colours, false);
}

void TscriptoutputForm::drawsymbols(const TarrayD &x, const TarrayD &y, TAlphaColor color, const QString &sym)
{
    for (size_t i = 1; i < x.size(); ++i)
        addsymbol(graph(), x[i], y[i], scriptoutputLineLayer, sym, color);
}

void TscriptoutputForm::drawtext(double x, double y, const QString &text, TAlphaColor color)
{
    addtext(graph(), x, y, scriptoutputTextLayer, color, text, true);
}

bool TscriptoutputForm::drawmatrix(const TarrayDD &a, int m, int n, bool interpol)
{
    double lo = 0, hi = 0;
    bool present = false;
    for (int i = 1; i <= m; ++i)
        for (int j = 1; j <= n; ++j)
            if (const double v = a[i][j]; v != missingcode) {
                // The first present value sets both limits and later ones widen them: 7, missing,
                // 3 ends with lo 3 and hi 7. Starting from 0 instead would wrongly pull 0 into the
                // colour range.
                lo = present ? std::min(lo, v) : v;
                hi = present ? std::max(hi, v) : v;
                present = true;
            }
    // Leaving before the graph is touched keeps the previous picture and scale when there is
    // nothing to draw.
    if (!present)
        return false;
    grcontextP grc = graph();
    // Each cell is one unit wide and high, with x from 0 to n and y from -m to 0. In a 2 by 3
    // matrix, cell (1, 1) covers x 0 to 1 and y -1 to 0, and cell (2, 3) covers x 2 to 3 and y -2
    // to -1.
    addmatrix(grc, a, 0, -m, n, 0, scriptoutputMatrixLayer, 0, interpol);
    grc->colorscale = true;
    grc->colorscalemin = lo;
    grc->colorscalemax = hi;
    grc->xscalestart = 0;
    grc->xscaleend = n;
    grc->yscalestart = -m;
    grc->yscaleend = 0;
    grc->negativey = true; // rows counted downwards from 1
    grsetscale(grc);
    drawnow();
    return true;
}

void TscriptoutputForm::drawhistogram(const TarrayD &x, int nbins, TAlphaColor color, bool kde)
{
    double start = missingcode, end = missingcode; // the data's own range
    plothistogram(graph(), x, 0, 1, color, nbins, start, end, false, kde, false, false, false);
}

void TscriptoutputForm::drawbars(const TarrayD &x, TAlphaColor color)
{
    // One colour per entry of x, the unused slot included, so that bar i finds its colour at index
    // i.
    plotseriesbars(graph(), x, 1.0, 1, 1, TarrayCol(x.size(), color), false);
}

void TscriptoutputForm::drawboxplot(TarrayD &x, double xpos, bool outliers)
{
    plotboxplot(graph(), x, xpos, 1.0, 1, false, outliers, false, 0xFFD2B48Cu);
}

void TscriptoutputForm::drawrose(const TarrayD &x, int nbins, bool equalarea, bool kde)
{
    // Receives a count from plotrose that this window has no use for.
    int maxcount = 0;
    plotrose(graph(), x, nbins, equalarea, false, true, true, kde, false, maxcount);
}

void TscriptoutputForm::drawellipse(double cx, double cy, double major, double minor, double angle,
                                    TAlphaColor color)
{
    addellipse(graph(), cx, cy, major, minor, angle, scriptoutputLineLayer, color, TStrokeDash::Solid, 0, true, false);
}

void TscriptoutputForm::drawrectangle(double x1, double y1, double x2, double y2, TAlphaColor color)
{
    addrect(graph(), x1, y1, x2, y2, scriptoutputLineLayer, color, false);
}

void TscriptoutputForm::tablesize(int rows, int cols)
{
    // The grid takes columns before rows, the reverse of this method and of the script procedure;
    // tableout swaps its indexes in the same way.
    TMSFMXGrid1->setsize(cols, rows);
    for (int c = 0; c < cols; ++c)
        TMSFMXGrid1->setcolwidth(c, 80);
}

void TscriptoutputForm::tableout(int row, int col, const QString &s) { TMSFMXGrid1->setcell(col, row, s); }

// The memo copies its own selection; the graph and the table as a result page.
void TscriptoutputForm::copyButtonClick()
{
    if (showingpage() == Memo1)
        Memo1->copy();
    else
        TtestForm::copyButtonClick();
}

// The script procedures: each reads its arguments as the script value
// convention says and calls the window's operation.
namespace scriptoutputprocs {

TscriptoutputForm &window(const TatVirtualMachine &vm)
{
    // The dereference below depends on RaiseError not returning.
    if (!scriptoutputForm)
        vm.RaiseError(QStringLiteral("%1: there is no output window").arg(vm.MethodName()));
    return *scriptoutputForm;
}

int intarg(const TatVirtualMachine &vm, int index)
{
    const std::int64_t v = vm.GetInputArgAsInteger(index);
    // Script integers have 64 bits. Without this test the cast could turn 2147483648 into a
    // negative number instead of raising an error.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        vm.RaiseError(QStringLiteral("%1: %2 is out of range").arg(vm.MethodName()).arg(v));
    return static_cast<int>(v);
}

TAlphaColor colourarg(const TatVirtualMachine &vm, int index)
{
    const std::int64_t v = vm.GetInputArgAsInteger(index);
    // The range is tested in 64 bits before the cast: cut to 32 bits, 4294967297 would become 1
    // and draw in red. Unlike intarg, a number out of range is no error here but gives black.
    return inttocolor(v >= 0 && v < 8 ? static_cast<int>(v) : 0);
}

using scriptarrays::arrayarg;

// Elements 1 to the upper bound of a vector, or the first column of a matrix.
TarrayD dataarg(const TatVirtualMachine &vm, int index)
{
    const script::Array &a = arrayarg(vm, index);
    // An upper bound below 0 is raised to 0, so the result has at least the unused slot and the
    // loops over it simply find no data.
    const std::int64_t n = std::max<std::int64_t>(a.high(1), 0);
    TarrayD data(n + 1, 0.0);
    for (std::int64_t i = 1; i <= n; ++i)
        data[i] = a.dimensions() == 1 ? a.number(i) : a.number(i, 1);
    return data;
}

// Points 1 to the upper bound of x, y read at the same indexes; two numbers
// are one point unless arrays are demanded.
void pointsarg(const TatVirtualMachine &vm, TarrayD &x, TarrayD &y, bool arraysonly)
{
    // The first argument alone decides the form. If it is a number, the second is read as a number
    // too; if it is an array, the second has to be one as well.
    if (!arraysonly && !vm.GetInputArg(0).isArray()) {
        x = {0.0, vm.GetInputArgAsFloat(0)};
        y = {0.0, vm.GetInputArgAsFloat(1)};
        return;
    }
    const script::Array &xa = arrayarg(vm, 0), &ya = arrayarg(vm, 1);
    const std::int64_t n = std::max<std::int64_t>(xa.high(1), 0);
    x.assign(n + 1, 0.0);
    y.assign(n + 1, 0.0);
    for (std::int64_t i = 1; i <= n; ++i) {
        x[i] = xa.number(i);
        y[i] = ya.number(i);
    }
}

void textoutProc(TatVirtualMachine &vm)
{
    try {
        // The whole value is converted before anything reaches the memo, so a bad element halfway
        // through an array leaves the text as it was. The catch turns the conversion error into a
        // run-time error of the script that names the procedure.
        window(vm).textout(vm.GetInputArg(0));
    } catch (const script::Error &e) {
        vm.RaiseError(QStringLiteral("textout: ") + e.message());
    }
}
void cleartextProc(TatVirtualMachine &vm) { window(vm).cleartext(); }

// Waits in short slices, letting events through, so that Stop ends it.
void sleepProc(TatVirtualMachine &vm)
{
    const std::int64_t ms = vm.GetInputArgAsInteger(0);
    if (ms < 0)
        vm.RaiseError(QStringLiteral("sleep: negative time %1").arg(ms));
    QElapsedTimer clock;
    clock.start();
    // The time left is taken from the clock and not by subtracting slices, so time spent handling
    // events counts as well. A sleep of 120 ms waits about 50, 50 and 20 ms if the events take no
    // time; 0 returns at once.
    for (std::int64_t left = ms; left > 0; left = ms - clock.elapsed()) {
        QThread::msleep(static_cast<unsigned long>(std::min<std::int64_t>(left, 50)));
        platform::processPendingMessages();
        // Comes after the events, because a click on Stop is delivered there. A stop is therefore
        // noticed after at most one 50 ms slice plus the event handling.
        vm.CheckStop();
    }
}

void cleargraphicProc(TatVirtualMachine &vm) { window(vm).cleargraphic(); }
void redrawProc(TatVirtualMachine &vm) { window(vm).redrawgraphic(); }

void savegraphicProc(TatVirtualMachine &vm)
{
    // An empty string means no error to report, so the script goes on.
    const QString error = window(vm).savegraphic(vm.GetInputArgAsString(0));
    if (!error.isEmpty())
        vm.RaiseError(error);
}

void setaxesProc(TatVirtualMachine &vm)
{
    window(vm).setaxes(vm.GetInputArgAsFloat(0), vm.GetInputArgAsFloat(1), vm.GetInputArgAsFloat(2),
                       vm.GetInputArgAsFloat(3));
}

void drawlineProc(TatVirtualMachine &vm)
{
    window(vm).drawline(vm.GetInputArgAsFloat(0), vm.GetInputArgAsFloat(1), vm.GetInputArgAsFloat(2),
                        vm.GetInputArgAsFloat(3), colourarg(vm, 4));
}

void drawpolylineProc(TatVirtualMachine &vm)
{
    TarrayD x, y;
    // Arrays are demanded because a single point makes no line.
    pointsarg(vm, x, y, true);
    const TAlphaColor colour = colourarg(vm, 2);
    // Joins each point to the next: 4 points have size 5, so i runs from 1 to 3 and gives 3
    // segments. With no point or one point nothing is drawn. Writing i + 1 < size avoids
    // subtracting from an unsigned size.
    for (size_t i = 1; i + 1 < x.size(); ++i)
        window(vm).drawline(x[i], y[i], x[i + 1], y[i + 1], colour);
}

void drawtextProc(TatVirtualMachine &vm)
{
    window(vm).drawtext(vm.GetInputArgAsFloat(0), vm.GetInputArgAsFloat(1), vm.GetInputArgAsString(2),
                        colourarg(vm, 3));
}

void drawpointsProc(TatVirtualMachine &vm)
{
    TarrayD x, y;
    pointsarg(vm, x, y, false);
    window(vm).drawpoints(x, y, colourarg(vm, 2));
}

void drawconvexhullProc(TatVirtualMachine &vm)
{
    TarrayD x, y;
    pointsarg(vm, x, y, true);
    window(vm).drawconvexhull(x, y, colourarg(vm, 2));
}

void drawsymbolsProc(TatVirtualMachine &vm)
{
    TarrayD x, y;
    pointsarg(vm, x, y, false);
    window(vm).drawsymbols(x, y, colourarg(vm, 2), symbolname(intarg(vm, 3)));
}

void drawmatrixProc(TatVirtualMachine &vm)
{
    const script::Array &a = arrayarg(vm, 0);
    const bool interpol = vm.GetInputArgAsBoolean(1);
    const int m = scriptarrays::rowsof(a), n = scriptarrays::colsof(a);
    // Missing values stay in the copy on purpose, since the window's drawmatrix skips them when it
    // looks for the colour range.
    const TarrayDD copy = scriptarrays::matrixof(vm, a, m, n);
    if (!window(vm).drawmatrix(copy, m, n, interpol))
        vm.RaiseError(QStringLiteral("drawmatrix: no values"));
}

void drawhistogramProc(TatVirtualMachine &vm)
{
    window(vm).drawhistogram(dataarg(vm, 0), intarg(vm, 1), colourarg(vm, 2), vm.GetInputArgAsBoolean(3));
}

void drawbarsProc(TatVirtualMachine &vm) { window(vm).drawbars(dataarg(vm, 0), colourarg(vm, 1)); }

void drawboxplotProc(TatVirtualMachine &vm)
{
    TarrayD data = dataarg(vm, 0); // sorted by the plot: the script's array stays as it was
    // The position is read as an integer and widened to a double, so a script places its boxes at
    // whole numbers.
    window(vm).drawboxplot(data, intarg(vm, 1), vm.GetInputArgAsBoolean(2));
}

void drawroseProc(TatVirtualMachine &vm)
{
    window(vm).drawrose(dataarg(vm, 0), intarg(vm, 1), vm.GetInputArgAsBoolean(2), vm.GetInputArgAsBoolean(3));
}

void drawellipseProc(TatVirtualMachine &vm)
{
    window(vm).drawellipse(vm.GetInputArgAsFloat(0), vm.GetInputArgAsFloat(1), vm.GetInputArgAsFloat(2),
                           vm.GetInputArgAsFloat(3), vm.GetInputArgAsFloat(4), colourarg(vm, 5));
}

void drawrectangleProc(TatVirtualMachine &vm)
{
    window(vm).drawrectangle(vm.GetInputArgAsFloat(0), vm.GetInputArgAsFloat(1), vm.GetInputArgAsFloat(2),
                             vm.GetInputArgAsFloat(3), colourarg(vm, 4));
}

void tablesizeProc(TatVirtualMachine &vm)
{
    const std::int64_t rows = vm.GetInputArgAsInteger(0), cols = vm.GetInputArgAsInteger(1);
    if (rows < 0 || cols < 0)
        vm.RaiseError(QStringLiteral("tablesize: negative count"));
    // Each count is bounded before they are multiplied, so the product is at most 10^12 and cannot
    // overflow 64 bits. 1000 by 1000 is just allowed, 1001 by 1000 is not. The limits also make
    // the later casts to int exact.
    if (rows > scriptoutputMaxCells || cols > scriptoutputMaxCells || rows * cols > scriptoutputMaxCells)
        vm.RaiseError(QStringLiteral("tablesize: table too large"));
    window(vm).tablesize(static_cast<int>(rows), static_cast<int>(cols));
}

void tableoutProc(TatVirtualMachine &vm)
{
    TscriptoutputForm &form = window(vm);
    const std::int64_t row = vm.GetInputArgAsInteger(0), col = vm.GetInputArgAsInteger(1);
    // Rows and columns count from 0, so after tablesize(5, 5) the last cell is (4, 4). The
    // comparison is made in 64 bits, before the indexes are cut to int.
    if (row < 0 || col < 0 || row >= form.TMSFMXGrid1->rowCount() || col >= form.TMSFMXGrid1->colCount())
        vm.RaiseError(QStringLiteral("tableout: cell (%1, %2) is outside the table").arg(row).arg(col));
    form.tableout(static_cast<int>(row), static_cast<int>(col), vm.GetInputArgAsString(2));
}

// One script procedure: its name in scripts, its number of arguments and its handler. The number
// has to cover the highest argument index the handler reads, plus one: drawellipse reads 0 to 5
// and is listed with 6.
struct Row {
    const char *name;
    int args;
    void (*proc)(TatVirtualMachine &vm);
};

// A new procedure needs an entry here as well as its handler, or scripts cannot call it.
constexpr Row rows[] = {
    {"textout", 1, textoutProc},         {"cleartext", 0, cleartextProc},
    {"sleep", 1, sleepProc},             {"cleargraphic", 0, cleargraphicProc},
    {"redraw", 0, redrawProc},           {"savegraphic", 1, savegraphicProc},
    {"setaxes", 4, setaxesProc},         {"drawline", 5, drawlineProc},
    {"drawpolyline", 3, drawpolylineProc}, {"drawtext", 4, drawtextProc},
    {"drawpoints", 3, drawpointsProc},   {"drawconvexhull", 3, drawconvexhullProc},
    {"drawsymbols", 4, drawsymbolsProc}, {"drawmatrix", 2, drawmatrixProc},
    {"drawhistogram", 4, drawhistogramProc}, {"drawbars", 2, drawbarsProc},
    {"drawboxplot", 3, drawboxplotProc}, {"drawrose", 4, drawroseProc},
    {"drawellipse", 6, drawellipseProc}, {"drawrectangle", 5, drawrectangleProc},
    {"tablesize", 2, tablesizeProc},     {"tableout", 3, tableoutProc},
};

} // namespace scriptoutputprocs

void defineoutputprocedures(TatScripter &scripter)
{
    // tkNone is passed for every entry, as none of these handlers returns a value.
    for (const scriptoutputprocs::Row &row : scriptoutputprocs::rows)
        scripter.DefineMethod(QLatin1String(row.name), row.args, tkNone, row.proc);
}
