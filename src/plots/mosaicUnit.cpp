/*
 * Turns a table of counts into a mosaic of rectangles whose areas follow the counts. mosaictable()
 * checks the selection and reduces either input form to one list of cells; mosaiclayout() converts
 * that list into rectangles, texts and viewport limits without touching a graph. The form keeps
 * the table from execute(), and columnsplot() lays it out anew with the current spacing and
 * annotation, so a changed option doesn't read the data again. Categories count from 1 in the
 * cells, while names and palette entries count from 0.
 */
#include "plots/mosaicUnit.h"

#include "graph/graphUnit.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "plots/radiogroup.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <algorithm>
#include <set>
#include <tuple>

namespace {

// Missing cells become 0 here so that the missing code never enters a total.
double count(double c) { return ismissing(c) ? 0 : c; }

// num / den, or 0 for a total that is not positive.
double fraction(double num, double den) { return den > 0 ? num / den : 0; }
double percent(double num, double den) { return den > 0 ? num * 100 / den : 0; }

bool ingroups(int g, int groups) { return g >= 1 && g <= groups; }

// The two data columns become the categories of the second factor. N3 and p stay at 1, so the
// cells have the same form as those from group columns.
void tablelayout(const Tmyarray &arr, MosaicTable &table)
{
    table.dims = 2;
    table.N1 = arr.numrows;
    table.N2 = 2;
    table.names1 = arr.rownames;
    table.names2 = arr.colnames;
    for (int i = 1; i <= arr.numrows; ++i)
        for (int j = 1; j <= 2; ++j)
            table.cells.push_back({i, j, 1, count(arr.arr[i][j])});
}

// False when two rows share a combination of categories.
bool grouplayout(const Tmyarray &arr, MosaicTable &table)
{
    const int dims = arr.numgroups;
    table.dims = dims;
    table.grouplayout = true;
    table.N1 = arr.numgroups1;
    table.N2 = arr.numgroups2;
    table.N3 = dims == 3 ? arr.numgroups3 : 1;
    table.names1 = arr.group1names;
    table.names2 = arr.group2names;
    table.names3 = arr.group3names;
    std::set<std::tuple<int, int, int>> seen;
    for (int r = 1; r <= arr.numrows; ++r) {
        const int i = arr.group1nums[r], j = arr.group2nums[r], p = dims == 3 ? arr.group3nums[r] : 1;
        // Rows without a valid group are dropped before the duplicate check, so several of them
        // are not taken for a repeated combination.
        if (!ingroups(i, table.N1) || !ingroups(j, table.N2) || !ingroups(p, table.N3))
            continue;
        // insert() reports false in second when the combination is already there. The table is
        // then only partly filled and must not be used.
        if (!seen.insert({i, j, p}).second)
            return false;
        table.cells.push_back({i, j, p, count(arr.arr[r][1])});
    }
    return true;
}

} // namespace

QString mosaictable(const Tmyarray &arr, MosaicTable &table)
{
    // The caller may pass a table from an earlier run, whose cells would otherwise stay in front
    // of the new ones.
    table = MosaicTable();
    if (arr.numcolumns > 2 || arr.numcolumns < 1)
        return QStringLiteral("Too many columns - must be either 2, or 1 with groups");
    // A negative count has no area (it was drawn as 0).
    if (const QString negative = negativecounts(arr, "mosaic plot"); !negative.isEmpty())
        return negative;
    if (arr.numcolumns == 2) {
        tablelayout(arr, table);
        return {};
    }
    if (arr.numgroups != 2 && arr.numgroups != 3)
        return QStringLiteral("Must have either 2 or 3 group columns");
    if (!grouplayout(arr, table))
        return QStringLiteral("Duplicate group assignments - must be unique");
    return {};
}

namespace {

// Builds one layout, adding to out_ as it goes, so an object serves for a single call of
// twofactors() or threefactors(). It keeps a reference to the table, which must outlive it.
class Layout {
public:
    Layout(const MosaicTable &t, double a, MosaicAnnotation annotation, bool hidezero)
        : t_(t), a_(a), annotation_(annotation), hidezero_(hidezero)
    {
        for (const MosaicCell &c : t.cells)
            total_ += c.count;
    }

    MosaicLayout twofactors();
    MosaicLayout threefactors();

private:
    // The cell of height h at the top y of strip x..x + w; y moves below it
    // and its gap. The row label goes beside the first strip.
    void cell(const MosaicCell &c, double x, double w, double &y, double h, int colour, const QString &label,
              double labelraise)
    {
        if (h > 0 || !hidezero_) {
            out_.rects.push_back({x, y, x + w, y - h, colour});
            if (annotation_ != MosaicAnnotation::None) {
                const QString text = annotation_ == MosaicAnnotation::Given ? numfmt::floattostr(c.count)
                                                                           : numfmt::gen(percent(c.count, total_), 3);
                out_.texts.push_back({x + w / 2 - 3, y - h / 2 + 1, text, false, 2});
            }
            // Callers pass a null string for strips after the first. The label belongs to the
            // drawn cell, so a hidden cell in the first strip loses its label too.
            if (!label.isNull())
                out_.texts.push_back({-8, y - h + labelraise, label, true, 2});
        }
        // This runs for hidden cells as well, so the cells below keep their places. From y = 106,
        // a cell 30 high with gap 2 puts the next top at 74.
        y -= h + a_;
    }

    const MosaicTable &t_;
    double a_;
    MosaicAnnotation annotation_;
    bool hidezero_;
    double total_ = 0;
    MosaicLayout out_;
};

MosaicLayout Layout::twofactors()
{
    std::vector<MosaicCell> cells = t_.cells;
    // Sorting by column and then row lets the single iterator next pass through the cells once,
    // strip by strip, whatever order the data rows came in.
    std::stable_sort(cells.begin(), cells.end(),
                     [](const MosaicCell &u, const MosaicCell &v) { return std::tie(u.j, u.i) < std::tie(v.j, v.i); });
    std::vector<double> columntotal(t_.N2 + 1, 0);
    for (const MosaicCell &c : cells)
        columntotal[c.j] += c.count;
    out_.colours = t_.N1;
    const double labelraise = t_.grouplayout ? 1 : 0;
    double x = 0;
    auto next = cells.begin();
    for (int j = 1; j <= t_.N2; ++j) {
        out_.texts.push_back({x, t_.N1 * a_ + 107, t_.names2.value(j - 1), false, 1});
        // The width is the column's share of the whole table: a column with 40 of 200 counts is 20
        // wide. A column without counts has width 0 but still takes its gap.
        const double w = percent(columntotal[j], total_);
        // With 3 row categories and gap 2 the strips start at 106. A full strip uses 100 for its
        // cells and 4 for the gaps between them, so it ends at 2, just above the viewport's lower
        // limit of 0.
        double y = t_.N1 * a_ + 100;
        // Heights are shares of the strip's own total: counts of 30 and 10 in a column of 40 give
        // 75 and 25.
        for (; next != cells.end() && next->j == j; ++next)
            cell(*next, x, w, y, percent(next->count, columntotal[j]), next->i - 1,
                 j == 1 ? t_.names1.value(next->i - 1) : QString(), labelraise);
        x += w + a_;
    }
    out_.xstart = -10;
    out_.xend = t_.N2 * a_ + 100;
    out_.ystart = 0;
    out_.yend = t_.N1 * a_ + 115;
    return out_;
}

MosaicLayout Layout::threefactors()
{
    std::vector<MosaicCell> cells = t_.cells;
    // The order is block, strip, then cell within the strip, the same nesting as the loops below,
    // which rely on it to find the cells of a strip side by side.
    std::stable_sort(cells.begin(), cells.end(), [](const MosaicCell &u, const MosaicCell &v) {
        return std::tie(u.i, u.j, u.p) < std::tie(v.i, v.j, v.p);
    });
    std::vector<double> blocktotal(t_.N1 + 1, 0);
    for (const MosaicCell &c : cells)
        blocktotal[c.i] += c.count;
    out_.colours = t_.N3;
    // The total of all gaps: 2a between blocks and a between the cells within a block. With 2
    // blocks, 3 third-factor groups and a = 2 that is 4 + 8 = 12, so the first block starts at
    // 112.
    const double height = (t_.N1 - 1) * 2 * a_ + t_.N1 * (t_.N3 - 1) * a_;
    double top = height + 100;
    auto next = cells.begin();
    for (int k = 1; k <= t_.N1; ++k) {
        const double B = blocktotal[k];
        out_.texts.push_back({-14, top - percent(B, total_) + 1, t_.names1.value(k - 1), true, 1});
        double x = 0, y = top;
        for (int j = 1; j <= t_.N2; ++j) {
            if (k == 1)
                out_.texts.push_back({x, top + 10, t_.names2.value(j - 1), false, 1});
            // A first pass finds the end of this strip's cells and sums them, because both the
            // width and the cell heights need the total C before a cell can be placed. A strip
            // without cells leaves next where it is.
            auto end = next;
            double C = 0;
            for (; end != cells.end() && end->i == k && end->j == j; ++end)
                C += end->count;
            const double w = percent(C, B);
            y = top;
            // The height is the block's share of 100 times the cell's share of its strip. For a
            // block with 50 of 200 counts and a cell with 10 of its strip's 20, that is 25 * 0.5 =
            // 12.5.
            for (; next != end; ++next)
                cell(*next, x, w, y, fraction(B, total_) * 100 * fraction(next->count, C), next->p - 1,
                     j == 1 ? t_.names3.value(next->p - 1) : QString(), 1);
            x += w + a_;
        }
        // cell() has already moved y one gap below the last cell; the second gap here makes up the
        // 2a between blocks that height allows for.
        top = y - a_;
    }
    out_.xstart = -16;
    out_.xend = t_.N2 * a_ + 100;
    out_.ystart = 0;
    out_.yend = height + 115;
    return out_;
}

} // namespace

MosaicLayout mosaiclayout(const MosaicTable &table, double a, MosaicAnnotation annotation, bool hidezero)
{
    Layout layout(table, a, annotation, hidezero);
    return table.dims == 3 ? layout.threefactors() : layout.twofactors();
}

TmosaicForm::TmosaicForm(QWidget *owner) : TplotForm(owner, 404, 375)
{
    setObjectName(QStringLiteral("mosaicForm"));
    setWindowTitle(QStringLiteral("Mosaic plot"));
    spacingTrack = addoption(new QSlider(Qt::Horizontal));
    spacingTrack->setObjectName(QStringLiteral("spacingTrack"));
    spacingTrack->setRange(0, 5);
    spacingTrack->setValue(2);
    // Connected after setValue(), so setting the initial spacing doesn't ask for a plot while the
    // form is still being built.
    connect(spacingTrack, &QSlider::valueChanged, this, [this] { replot(); });
    Label1 = addlabel("Label1", QStringLiteral("Spacing: 2"));
    const RadioGroup anno = makeradiogroup("GroupBox1", QStringLiteral("Annotation"),
                                           {{"noneRadio", QStringLiteral("None")},
                                            {"givenRadio", QStringLiteral("Given values")},
                                            {"percentRadio", QStringLiteral("Percentages")}},
                                           0, [this] { replot(); });
    GroupBox1 = addoption(anno.box);
    // The buttons are taken by position, so these indices must follow the order of the list above.
    noneRadio = anno.buttons[0];
    givenRadio = anno.buttons[1];
    percentRadio = anno.buttons[2];
    hidezeroCheck = addcheck("hidezeroCheck", QStringLiteral("Hide zero cells"));
    resize(552, 415);
}

void TmosaicForm::execute()
{
    restart();
    if (!takearray(false))
        return;
    const QString refusal = mosaictable(*arr, table_);
    // A refused table never reaches showplot(), which matters because table_ may then be empty or
    // incomplete.
    if (!refusal.isEmpty()) {
        platform::showError(refusal);
        return;
    }
    dims = table_.dims;
    N1 = table_.N1;
    N2 = table_.N2;
    N3 = table_.N3;
    showplot();
}

void TmosaicForm::columnsplot()
{
    if (beginplot()) {
        grc->axes = false;
        grc->frame = false;
    }
    grsetscale(grc);
    const double a = spacingTrack->value();
    Label1->setText(QStringLiteral("Spacing: ") + numfmt::gen(a, 2));
    const MosaicAnnotation annotation = givenRadio->isChecked()     ? MosaicAnnotation::Given
                                        : percentRadio->isChecked() ? MosaicAnnotation::Percent
                                                                    : MosaicAnnotation::None;
    const MosaicLayout layout = mosaiclayout(table_, a, annotation, hidezeroCheck->isChecked());
    // The palette is sized by the layout's number of colour categories, so the index stored in a
    // rectangle, a category number less 1, stays within it.
    const TarrayCol colours = seriescolors(layout.colours);
    for (const MosaicRect &r : layout.rects)
        addrect(grc, r.x1, r.y1, r.x2, r.y2, 1, colours[r.colour], false);
    for (const MosaicText &t : layout.texts)
        if (t.rotated)
            addtextrot(grc, t.x, t.y, t.layer, 0, colors::Black, t.text);
        else
            addtext(grc, t.x, t.y, t.layer, colors::Black, t.text, true);
    // The limits come from the layout rather than from the drawn objects, so hiding zero cells
    // doesn't change the scale.
    grc->xscalestart = layout.xstart;
    grc->xscaleend = layout.xend;
    grc->yscalestart = layout.ystart;
    grc->yscaleend = layout.yend;
    grsetscale(grc);
    endplot();
}
