#pragma once
// A fixture for the model dialogs: a table to select from and the dialog
// run on a selection of it (in the window of the previous run while that is
// open), with the messages it gave.

#include "../plots/plotdialogtest.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

template <class Form> class ModelDialog : public plottest::PlotDialogTest<Form> {
protected:
    void SetUp() override
    {
        plottest::PlotDialogTest<Form>::SetUp();
        testsupport::modal().clear();
    }
    QStringList messages() const { return testsupport::modal().messages(); }
};

// Waits for the dialog's background task; false when it still runs.
template <class Form> bool waitWhileBusy(const Form &f)
{
    const QDeadlineTimer deadline(60000);
    while (f.processing() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    return !f.processing();
}
