#pragma once
// The Unitary Associations window on a table of the test's own: the table
// loaded and selected, the window opened and a grid row read back.

#include "../analysis/dialogfixture.h"
#include "../table/tabletest.h"
#include "platform/events.h"
#include "platform/resultgrid.h"
#include "strat/unitaryUnit.h"

#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <initializer_list>

namespace unitaryformtest {

// Compute, then the events until the run's task has handed its results back.
inline void compute(TunitaryForm &f)
{
    f.goButton->click();
    EXPECT_TRUE(waitfortask(&f));
}

class UnitaryFormFixture : public testing::Test {
protected:
    void SetUp() override { testsupport::modal().clear(); }
    void TearDown() override
    {
        platform::setPendingMessageHandler({});
        delete form;
    }

    // Data rows: the section, then one cell per taxon; row names in `names`.
    static void load(TmainData &d, std::initializer_list<std::initializer_list<const char *>> rows,
                     const QStringList &taxa, const QStringList &names)
    {
        d.MainGrid.setCell(tabletest::col(1), 1, QStringLiteral("Group"));
        d.MainGrid.setCell(tabletest::col(1), 2, QStringLiteral("Section"));
        for (int t = 0; t < taxa.size(); ++t)
            d.MainGrid.setCell(tabletest::col(t + 2), 2, taxa[t]);
        tabletest::putRows(d, 1, rows);
        for (int r = 0; r < names.size(); ++r)
            d.MainGrid.setCell(3, tabletest::row(r + 1), names[r]);
        tabletest::selectCells(d, 1, 1, static_cast<int>(taxa.size()) + 1, static_cast<int>(rows.size()));
    }
    void loadExample() { loadExample(data); }
    static void loadExample(TmainData &d)
    {
        load(d, {{"North", "1", "1", "0", "0"}, {"North", "0", "1", "1", "0"}, {"North", "0", "0", "1", "1"},
              {"South", "1", "0", "0", "0"}, {"South", "0", "1", "1", "0"}, {"South", "0", "0", "0", "1"}},
             {"A", "B", "C", "D"}, {"N1", "N2", "N3", "S1", "S2", "S3"});
    }
    TunitaryForm &open()
    {
        if (!form)
            form = new TunitaryForm;
        form->execute();
        return *form;
    }
    static QStringList gridRow(const platform::ResultGrid &grid, int r)
    {
        QStringList cells;
        for (int c = 0; c < grid.colCount(); ++c)
            cells << grid.cell(c, r);
        return cells;
    }

    TmainData data;
    QPointer<TunitaryForm> form;
};

} // namespace unitaryformtest
