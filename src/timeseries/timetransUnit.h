#pragma once
// Timeseries > "Date/time conversion": a column of dates, of clock times,
// or both side by side, turned into one column of elapsed times in the
// window's grid, for the user to copy into the table. The table is only
// read; Convert reads the cells again at the positions the window opened on,
// and converts nothing once another table has replaced that one.

#include "analysis/testframe.h"
#include "numlib/records.h"
#include "timeseries/timetrans.h"

class QListWidget;
class QToolButton;

namespace platform {
class ResultGrid;
}

class TtimetransForm : public TtestForm {
    Q_OBJECT
public:
    explicit TtimetransForm(QWidget *owner = nullptr);

    void execute();
    void goButtonClick();

    QListWidget *col1ListBox = nullptr;
    QListWidget *col2ListBox = nullptr;
    QListWidget *outListBox = nullptr;
    QListWidget *startListBox = nullptr;
    QToolButton *goButton = nullptr;
    platform::ResultGrid *timeGrid = nullptr;

private:
    QStringList column(int c) const;

    Timeselection sel;
    TableStamp selectedIn_; // the table the selection was read from
};
