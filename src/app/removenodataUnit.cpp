/*
 * Deletes the columns and rows that match the chosen kinds of uninformative content. Each cell is
 * classified, the classes of one line are summed in a LineCounts, and that decides whether the
 * line goes. Columns are handled first, so rows are judged only by the columns that remain. The
 * dialog merely collects the eight choices and passes them on.
 */
#include "app/removenodataUnit.h"

#include "table/maindata.h"
#include "table/tablecommand.h"
#include "platform/numberformat.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// What one non-empty cell says about its line. Numbers and, along columns,
// the nucleotide letters C, A, G, T take part in the constancy test.
struct CellClass {
    bool missing = false, zero = false, comparable = false;
    int letter = 0; // 0 for a number
    double value = 0;
};

// The cast matters where char is signed: the bytes of a non-ASCII UTF-8 character would be
// negative there and pass for blanks.
bool isBlank(char ch) { return static_cast<unsigned char>(ch) <= ' '; }

// Other text, such as "abc", is neither missing nor zero, so it counts as a present value but
// stays out of the constancy test.
CellClass classify(std::string_view text, bool lettersCount)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    CellClass k;
    if (text == "?") {
        k.missing = true;
    } else if (numfmt::parse(text, k.value, '.', ',')) { // "1,5" and "1.5" alike, as the table reads them
        k.zero = k.value == 0;
        k.comparable = true;
    } else if (lettersCount && text.size() == 1) {
        // Clearing bit 0x20 turns a lower-case ASCII letter into upper case: 'g' (0x67) becomes
        // 'G' (0x47). The letter is stored even when it is not one of the four; add() does not
        // look at it then, because comparable is false.
        const char up = static_cast<char>(text[0] & ~0x20);
        k.comparable = up == 'C' || up == 'A' || up == 'G' || up == 'T';
        k.letter = up;
    }
    return k;
}

// The counts of one row or column over its non-empty cells.
class LineCounts {
public:
    // The cells 0, ?, 3 give filled 3, present 1 and valued 2: a singleton, but not all-zero or
    // all-missing. Missing cells do not break constancy, so 5, ?, 5 is constant. A letter next to
    // a number does break it, since a number's letter is 0.
    void add(const CellClass &k)
    {
        ++filled_;
        present_ += !k.missing && !k.zero;
        valued_ += !k.missing;
        if (!k.comparable)
            return;
        if (!haveFirst_) {
            first_ = k;
            haveFirst_ = true;
        } else if (k.letter != first_.letter || (k.letter == 0 && k.value != first_.value)) {
            constant_ = false;
        }
    }
    // A line without any filled cell is kept, whatever was chosen. constant_ starts out true, so a
    // line with a single number, or with only "?", counts as constant.
    bool uninformative(bool allZero, bool allMissing, bool singleton, bool constant) const
    {
        return filled_ > 0 && ((allZero && present_ == 0) || (allMissing && valued_ == 0) ||
                               (singleton && present_ == 1) || (constant && constant_));
    }

private:
    int filled_ = 0, present_ = 0, valued_ = 0;
    bool constant_ = true, haveFirst_ = false;
    CellClass first_;
};

} // namespace

void removeUninformative(TmainData &d, const UninformativeKinds &kinds)
{
    const TableStamp read = d.stamp();
    GridModel &g = d.MainGrid;
    if (!confirmChange(d, read))
        return;
    {
        GridUpdate update(g);
        // Going from right to left, a removal shifts only columns that were already checked, so
        // the indexes still to come stay valid.
        for (int c = g.colCount() - 1; c >= TmainData::FirstDataCol; --c) {
            // A column with exactly this text in row 1 is never removed, but its cells still count
            // when the rows are judged.
            if (g.cell(c, 1) == QLatin1String("Group"))
                continue;
            LineCounts counts;
            for (int r = TmainData::FirstDataRow; r < g.rowCount(); ++r)
                if (!g.isEmpty(c, r))
                    counts.add(classify(g.cellView(c, r), true));
            if (counts.uninformative(kinds.allZeroColumns, kinds.allMissingColumns, kinds.singletonColumns,
                                     kinds.constantColumns))
                g.removeCols(c, 1);
        }
        // Rows are only collected during the scan and removed together afterwards, so the indexes
        // in the list stay valid. A row 0, 0, 7 becomes all-zero if the column holding the 7 has
        // just been removed.
        std::vector<int> rows;
        for (int r = TmainData::FirstDataRow; r < g.rowCount(); ++r) {
            LineCounts counts;
            // Letters are not compared along a row: A, 5, 5 is constant here, while the same cells
            // in a column are not.
            for (int c = TmainData::FirstDataCol; c < g.colCount(); ++c)
                if (!g.isEmpty(c, r))
                    counts.add(classify(g.cellView(c, r), false));
            if (counts.uninformative(kinds.allZeroRows, kinds.allMissingRows, kinds.singletonRows, kinds.constantRows))
                rows.push_back(r);
        }
        g.removeRowList(rows);
        scrollHome(d);
    }
    // Runs after the block above has ended, so the GridUpdate is already destroyed.
    finishTableChange(d);
}

// ---- The dialog ----

TremovenodataForm::TremovenodataForm(QWidget *owner) : Tform(owner)
{
    setObjectName(QStringLiteral("removenodataForm"));
    setWindowTitle(QStringLiteral("Remove uninformative rows/columns"));
    // The form is destroyed when it closes, so the choices are not kept for the next time.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(324, 182);
    auto check = [this](const char *name, const char *caption) {
        auto *box = new QCheckBox(QString::fromUtf8(caption), this);
        box->setObjectName(QLatin1String(name));
        return box;
    };
    allzerorowCheck = check("allzerorowCheck", "All-zero rows");
    allmissrowCheck = check("allmissrowCheck", "All-missing rows");
    singletonrowCheck = check("singletonrowCheck", "Singleton rows");
    constantrowCheck = check("constantrowCheck", "Constant rows");
    allzerocolumnCheck = check("allzerocolumnCheck", "All-zero columns");
    allmisscolumnCheck = check("allmisscolumnCheck", "All-missing columns");
    singletoncolumnCheck = check("singletoncolumnCheck", "Singleton columns");
    constantcolumnCheck = check("constantcolumnCheck", "Constant columns");

    auto *boxes = new QGridLayout;
    boxes->addWidget(new QLabel(QStringLiteral("Remove:"), this), 0, 0);
    // The first index is the grid column, rows' boxes on the left and columns' boxes on the right;
    // k + 1 leaves grid row 0 to the label.
    QCheckBox *const order[2][4] = {
        {allzerorowCheck, allmissrowCheck, singletonrowCheck, constantrowCheck},
        {allzerocolumnCheck, allmisscolumnCheck, singletoncolumnCheck, constantcolumnCheck}};
    for (int side = 0; side < 2; ++side)
        for (int k = 0; k < 4; ++k)
            boxes->addWidget(order[side][k], k + 1, side);

    auto *closeButton = new QPushButton(QStringLiteral("Close"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    auto *computeButton = new QPushButton(QStringLiteral("Remove"), this);
    computeButton->setObjectName(QStringLiteral("computeButton"));
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(computeButton, &QPushButton::clicked, this, &TremovenodataForm::computeButtonClick);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(closeButton);
    buttons->addWidget(computeButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addStretch();
    layout->addLayout(buttons);
}

void TremovenodataForm::execute() { show(); }

// The choices are copied before close(). The form closes even if the change was not confirmed,
// because removeUninformative() reports nothing back.
void TremovenodataForm::computeButtonClick()
{
    UninformativeKinds k;
    k.allZeroRows = allzerorowCheck->isChecked();
    k.allMissingRows = allmissrowCheck->isChecked();
    k.singletonRows = singletonrowCheck->isChecked();
    k.constantRows = constantrowCheck->isChecked();
    k.allZeroColumns = allzerocolumnCheck->isChecked();
    k.allMissingColumns = allmisscolumnCheck->isChecked();
    k.singletonColumns = singletoncolumnCheck->isChecked();
    k.constantColumns = constantcolumnCheck->isChecked();
    removeUninformative(*mainForm, k);
    close();
}
