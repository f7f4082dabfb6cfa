#pragma once
// A distance window on a table of eight rows by four columns: opened on a
// selection, waited for while its background task runs, its index chosen.
#include "../table/tabletest.h"
#include "graph/graphprefUnit.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

namespace distancetest {

using namespace tabletest;

template <class Form> class DistanceDialog : public testing::Test {
protected:
    void SetUp() override
    {
        usegraphprefforms();
        testsupport::modal().clear();
        putRows(data, 1, {{"2.1", "3.4", "1.2", "7.7"}, {"3.5", "2.9", "2.8", "6.1"}, {"1.7", "4.4", "0.9", "8.3"},
                          {"4.2", "2.2", "3.9", "5.0"}, {"3.3", "3.7", "2.5", "6.9"}, {"5.1", "1.8", "4.4", "4.2"},
                          {"2.8", "3.1", "1.9", "7.4"}, {"4.6", "2.6", "3.1", "5.5"}});
    }
    void TearDown() override
    {
        delete form;
        setprefformmaker(nullptr);
    }
    Form &open(int c1, int r1, int c2, int r2)
    {
        selectCells(data, c1, r1, c2, r2);
        if (!form)
            form = new Form;
        form->execute();
        wait();
        return *form;
    }
    void wait()
    {
        const QDeadlineTimer deadline(120000);
        while (!form->AniIndicator1->isHidden() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    void click(QPushButton *button)
    {
        button->click();
        wait();
    }
    void choose(simindex index)
    {
        form->corrCombo->setCurrentIndex(simindexposition(simindexlist::master, index));
    }

    TmainData data;
    QPointer<Form> form;
};

} // namespace distancetest
