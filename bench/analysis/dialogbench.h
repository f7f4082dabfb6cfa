#pragma once
// A whole analysis window in a benchmark: its selection typed into the table,
// then a computation started and waited for until the window has shown the
// result (its background task and the hand-back that fills grids and graphs).
#include "analysis/testframe.h"
#include "table/maindata.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QString>
#include <functional>

namespace dialogbench {

// cols x rows values from value(column, row) (both from 0) in the data cells
// with precision significant digits (QLocale::FloatingPointShortest: the
// shortest exact text), all of them selected.
inline void filltable(TmainData &d, int cols, int rows, const std::function<double(int, int)> &value,
                      int precision = 17)
{
    d.MainGrid.setColCount(cols + TmainData::FirstDataCol);
    d.MainGrid.setRowCount(rows + TmainData::FirstDataRow);
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r)
            d.MainGrid.setCell(TmainData::FirstDataCol + c, TmainData::FirstDataRow + r,
                               QString::number(value(c, r), 'g', precision));
    d.MainGrid.selectRange({TmainData::FirstDataCol, TmainData::FirstDataRow, TmainData::FirstDataCol + cols - 1,
                            TmainData::FirstDataRow + rows - 1});
}

// start() and the wait for form's task (its busy indicator shows while it
// runs) and its hand-back. The wait sleeps until an event comes, as the
// program's event loop does: a loop that polls takes a core from the work.
inline void runandwait(const TtestForm &form, const std::function<void()> &start)
{
    start();
    while (!form.AniIndicator1->isHidden())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
}

} // namespace dialogbench
