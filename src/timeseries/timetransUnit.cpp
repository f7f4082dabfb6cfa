/*
 * Shows the date and time conversion in a window whose lists set the formats, the unit and the
 * zero. execute records where the selected cells are and a stamp of their table; a press of the
 * button checks that stamp, reads the cells afresh, passes them to converttimes and writes the
 * values into the window's own grid.
 */
#include "timeseries/timetransUnit.h"

#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "table/maindata.h"

#include <QLabel>
#include <QListWidget>
#include <QToolButton>

namespace timetransform {

// The chosen row is cast to Timeformat, so this order must follow that enum.
const QStringList formats{"Year/Month/Day: 2014/8/14", "Day/Month/Year: 14/8/2014", "Hours:minutes: 16:45",
                          "Hours:mins:secs: 16:45:32.76"};

} // namespace timetransform

TtimetransForm::TtimetransForm(QWidget *owner) : TtestForm(owner, QStringLiteral("datetime.html"), 220)
{
    using namespace timetransform;
    setObjectName(QStringLiteral("timetransForm"));
    setWindowTitle(QStringLiteral("Time transformation"));
    const auto addlist = [this](const char *name, const QString &label, const QStringList &items) {
        addoption(new QLabel(label));
        auto *list = addoption(named(new QListWidget, name));
        list->addItems(items);
        list->setMaximumHeight(24 + 18 * int(items.size()));
        return list;
    };
    col1ListBox = addlist("col1ListBox", QStringLiteral("First column contains:"), formats);
    col2ListBox = addlist("col2ListBox", QStringLiteral("Second column contains:"), formats);
    // This list and the next must follow the order of Timeunit and Timezero, to which
    // goButtonClick casts their rows.
    outListBox = addlist("outListBox", QStringLiteral("Output unit:"), {"Years", "Days", "Hours", "Minutes", "seconds"});
    startListBox = addlist("startListBox", QStringLiteral("Starting (zero) time:"),
                           {"Smallest given time", "Start of first day", "Start of first year", "Year 0", "Julian day"});
    goButton = addoption(named(new QToolButton, "goButton"));
    goButton->setText(QStringLiteral("Convert"));
    connect(goButton, &QToolButton::clicked, this, &TtimetransForm::goButtonClick);
    timeGrid = named(new platform::ResultGrid, "timeGrid");
    timeGrid->setcolwidth(0, 200);
    timeGrid->setSelectionMode(QAbstractItemView::NoSelection);
    setview(timeGrid);
    resize(520, 560);
}

void TtimetransForm::execute()
{
    sel = timeselection(mainForm->MainGrid);
    // Taken together with the positions, since they mean something only in this table.
    selectedIn_ = mainForm->stamp();
    // With one column the second format plays no part, as converttimes is then given an empty
    // second list.
    col2ListBox->setEnabled(sel.numcols != 1);
    if (sel.numcols == 0 || sel.numcols > 2) {
        platform::showError(QStringLiteral("One or two columns required"));
        return;
    }
    col1ListBox->setCurrentRow(0);
    // The starting choice pairs dates with times, because two columns of the same kind are
    // refused.
    col2ListBox->setCurrentRow(3);
    outListBox->setCurrentRow(0);
    startListBox->setCurrentRow(0);
    show();
}

QStringList TtimetransForm::column(int c) const
{
    QStringList cells;
    // Reads M rows from the first used one whichever column is asked for, so two columns give
    // lists of equal length, matched row by row.
    for (int r = sel.top; r < sel.top + sel.M; ++r)
        cells << mainForm->MainGrid.cell(c, r);
    return cells;
}

void TtimetransForm::goButtonClick()
{
    if (!mainForm || sel.numcols == 0)
        return;
    // The places selected belong to the table they were selected in: under
    // another table opened or made since they hold other cells.
    if (const QString replaced = mainForm->replacedSince(selectedIn_); !replaced.isEmpty()) {
        platform::showError(replaced);
        return;
    }
    timeGrid->beginupdate();
    // One row for each cell read; converttimes returns as many values when it succeeds, so the
    // rows set below stay inside the grid.
    timeGrid->setsize(1, sel.M);
    timeGrid->endupdate();
    const QStringList second = sel.numcols == 2 ? column(sel.left + 1) : QStringList();
    const Timeconversion result = converttimes(
        column(sel.left), Timeformat(col1ListBox->currentRow()), second, Timeformat(col2ListBox->currentRow()),
        Timeunit(outListBox->currentRow()), Timezero(startListBox->currentRow()));
    if (!result.error.isEmpty()) {
        platform::showError(result.error);
        return;
    }
    timeGrid->beginupdate();
    for (size_t i = 0; i < result.values.size(); ++i)
        timeGrid->setcell(0, int(i), numfmt::floattostr(result.values[i]));
    timeGrid->endupdate();
}
