#pragma once
// What the tests of an analysis dialog on a table share: waiting for the
// dialog's background task, and a fixture that opens one dialog on a
// selection of the table.

#include "../table/tabletest.h"
#include "analysis/testframe.h"
#include "graph/graphprefUnit.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QProgressBar>

// Events are processed until the dialog's busy indicator hides (at most a
// minute, or the given milliseconds), then a few more rounds so that the
// hand-back has drawn. False on timeout.
inline bool waitfortask(const TtestForm *form, int milliseconds = 60000)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!form->AniIndicator1->isHidden() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    return !deadline.hasExpired();
}

// One dialog of type Form on the table `data`, made at the first run and
// deleted after the test.
template <class Form> class DialogOnTable : public testing::Test {
protected:
    void SetUp() override
    {
        usegraphprefforms();
        testsupport::modal().clear();
    }
    void TearDown() override
    {
        delete form;
        setprefformmaker(nullptr);
    }
    Form &run(int c1, int r1, int c2, int r2)
    {
        tabletest::selectCells(data, c1, r1, c2, r2);
        if (!form)
            form = new Form;
        form->execute();
        wait();
        return *form;
    }
    bool wait() { return waitfortask(form, 120000); }
    QStringList messages() const { return testsupport::modal().messages(); }

    TmainData data;
    QPointer<Form> form;
};

// Eight rows of four measured variables, the table of the ordination
// dialogs' tests.
inline void puteightbyfour(TmainData &data)
{
    tabletest::putRows(data, 1,
                       {{"2.1", "3.4", "1.2", "7.7"}, {"3.5", "2.9", "2.8", "6.1"}, {"1.7", "4.4", "0.9", "8.3"},
                        {"4.2", "2.2", "3.9", "5.0"}, {"3.3", "3.7", "2.5", "6.9"}, {"5.1", "1.8", "4.4", "4.2"},
                        {"2.8", "3.1", "1.9", "7.4"}, {"4.6", "2.6", "3.1", "5.5"}});
}
