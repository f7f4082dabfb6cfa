#pragma once
// A fixture for the model dialogs: a table to select from and the dialog
// run on a selection of it (in the window of the previous run while that is
// open), with the messages it gave.

#include "../plots/plotdialogtest.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

template <class Form> class ModelDialog : public testing::Test {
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
        return *form;
    }
    QStringList messages() const { return testsupport::modal().messages(); }

    TmainData data;
    QPointer<Form> form;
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
