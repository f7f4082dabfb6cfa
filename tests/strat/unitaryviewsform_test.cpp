// The taxa and clique views of the Unitary Associations window after a
// run, the contradiction details window opened from its link, and the
// views' rules while a run is under way.
#include "unitaryformtest.h"
#include "../support/poollatch.h"
#include "analysis/graphpanel.h"
#include "platform/events.h"
#include "platform/resultgrid.h"
#include "strat/uacontdetailUnit.h"
#include "strat/unitaryUnit.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

namespace unitaryviewsform_test {

using namespace tabletest;

QStringList gridRow(const platform::ResultGrid &grid, int r)
{
    QStringList cells;
    for (int c = 0; c < grid.colCount(); ++c)
        cells << grid.cell(c, r);
    return cells;
}

int objectsOf(const TgraphPanel *panel, TAlphaColor colour)
{
    int n = 0;
    if (panel->graph())
        for (const grobject &o : panel->graph()->grobjects)
            n += o.otyp == otype::Line && o.Color == colour;
    return n;
}

// Taxa A, B, C, D. C lies below A in sections N1 and N2, B below D in S1;
// A and B co-occur in E, C and D in W: the cliques {A, B} ("e1") and
// {C, D} ("w1") contradict each other, one taxon pair each way.
class UnitaryViewsFormTest : public testing::Test {
protected:
    void SetUp() override
    {
        testsupport::modal().clear();
        const std::initializer_list<std::initializer_list<const char *>> rows = {
            {"N1", "1", "0", "0", "0"}, {"N1", "0", "0", "1", "0"}, {"N2", "1", "0", "0", "0"},
            {"N2", "0", "0", "1", "0"}, {"S1", "0", "0", "0", "1"}, {"S1", "0", "1", "0", "0"},
            {"E", "1", "1", "0", "0"},  {"W", "0", "0", "1", "1"}};
        const QStringList names = {"n1a", "n1b", "n2a", "n2b", "s1a", "s1b", "e1", "w1"};
        data.MainGrid.setCell(col(1), 1, QStringLiteral("Group"));
        data.MainGrid.setCell(col(1), 2, QStringLiteral("Section"));
        const QStringList taxa = {"A", "B", "C", "D"};
        for (int t = 0; t < taxa.size(); ++t)
            data.MainGrid.setCell(col(t + 2), 2, taxa[t]);
        putRows(data, 1, rows);
        for (int r = 0; r < names.size(); ++r)
            data.MainGrid.setCell(3, tabletest::row(r + 1), names[r]);
        selectCells(data, 1, 1, 5, static_cast<int>(rows.size()));
        form = new TunitaryForm;
        form->execute();
    }
    void TearDown() override
    {
        platform::setPendingMessageHandler({});
        delete form;
    }

    TunitaryForm &run()
    {
        unitaryformtest::compute(*form);
        EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
        return *form;
    }
    TuacontdetailForm *details() const { return form->findChild<TuacontdetailForm *>(); }

    TmainData data;
    QPointer<TunitaryForm> form;
};

// Worked by hand from the table: every section pair shares 0, 1 of 3 or
// (N1 and N2) all of its taxa; A and C occur in three sections.
TEST_F(UnitaryViewsFormTest, TaxaGridsAfterARun)
{
    const platform::ResultGrid &sim = *form->secsimGrid; // filled before any run
    ASSERT_EQ(sim.rowCount(), 11);
    EXPECT_EQ(gridRow(sim, 0), (QStringList{"Section 1", "Section 2", "Common species", "Percentage"}));
    EXPECT_EQ(gridRow(sim, 1), (QStringList{"N1", "N2", "2", "100"}));
    EXPECT_EQ(sim.cell(3, 2), "33");
    EXPECT_EQ(sim.cell(3, 10), "0");

    TunitaryForm &f = run();
    const platform::ResultGrid &co = *f.cooccurGrid;
    ASSERT_EQ(co.rowCount(), 3);
    EXPECT_EQ(gridRow(co, 0), (QStringList{"Taxon 1", "Taxon 2", "Cooccurrences", "Superpositions", "Ratio",
                                           "FAD tax 1 (sol)"}));
    EXPECT_EQ(gridRow(co, 1), (QStringList{"B", "A", "1", "1", "1", "e1"}));
    EXPECT_EQ(gridRow(co, 2), (QStringList{"D", "C", "1", "1", "1", "w1"}));

    const platform::ResultGrid &freq = *f.taxfreqGrid;
    ASSERT_EQ(freq.colCount(), 2);
    EXPECT_EQ(gridRow(freq, 0), (QStringList{"Taxon", "Localities"}));
    EXPECT_EQ(gridRow(freq, 1), (QStringList{"A", "3"}));
    EXPECT_EQ(gridRow(freq, 4), (QStringList{"D", "2"}));

    // With a dictionary a column of full names; the window keeps its width.
    data.dictionarynum = 1;
    data.dictionarycode = QStringList{"A"};
    data.dictionaryname = QStringList{"Alpha"};
    const int width = f.width();
    unitaryformtest::compute(f);
    EXPECT_EQ(gridRow(freq, 0), (QStringList{"Taxon", "", "Localities"}));
    EXPECT_EQ(gridRow(freq, 1), (QStringList{"A", "Alpha", "3"}));
    EXPECT_EQ(f.width(), width);

    // Two UAs, the first at the bottom; one column per section.
    const platform::ResultGrid &dist = *f.distributionGrid;
    ASSERT_EQ(dist.rowCount(), 3);
    EXPECT_EQ(gridRow(dist, 0), (QStringList{"", "1", "2", "3", "4", "5"}));
    EXPECT_EQ(dist.cell(0, 2), "1");
    EXPECT_EQ(f.taxLabel2->text(), "A");
    EXPECT_EQ(f.taxLabel3->text(), "Alpha");
    f.taxdistribSpin->setValue(2);
    EXPECT_EQ(f.taxLabel2->text(), "B");
    EXPECT_TRUE(f.taxLabel3->text().isEmpty());
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 5; ++c) {
            const QString code = dist.cell(c, r);
            EXPECT_EQ(dist.swatch(c, r), code == "2" ? 0xFF000000u : code == "1" ? 0xFF808080u : 0xFFFFFFFFu);
        }
    EXPECT_EQ(f.taxdistribSpin->maximum(), 4);
}

TEST_F(UnitaryViewsFormTest, GraphsFollowTheirOptions)
{
    TunitaryForm &f = run();
    EXPECT_EQ(f.biostratPanel->PaintBox1->objectName(), "PaintBox3");
    EXPECT_EQ(f.biostratCombo->count(), 5);
    EXPECT_EQ(f.maxcliqCombo->count(), 3);
    // Two co-occurrences, blue; the superpositions C < A and B < D in red
    // once they are asked for, two halves each.
    EXPECT_EQ(objectsOf(f.biostratPanel, 0xFF0000FFu), 2);
    f.biostratarcCheck->setChecked(true);
    EXPECT_EQ(objectsOf(f.biostratPanel, 0xFFFF0000u), 4);
    f.biostratCombo->setCurrentIndex(1); // taxon A: only C < A
    EXPECT_EQ(objectsOf(f.biostratPanel, 0xFFFF0000u), 2);
    EXPECT_EQ(objectsOf(f.biostratPanel, 0xFF0000FFu), 1);
    EXPECT_FALSE(f.biostratPanel->graph()->axes);

    // One contradictory arc between the two cliques.
    EXPECT_EQ(objectsOf(f.cliquePanel, 0xFFFF0000u), 2);
    f.contraCheck->setChecked(false);
    EXPECT_EQ(objectsOf(f.cliquePanel, 0xFFFF0000u), 0);
    int texts = 0;
    for (const grobject &o : f.cliquePanel->graph()->grobjects)
        texts += o.otyp == otype::Txt;
    EXPECT_EQ(texts, 2);
}

TEST_F(UnitaryViewsFormTest, CliqueGridsAndTheContradictionDetails)
{
    TunitaryForm &f = run();
    ASSERT_EQ(f.longestGrid->rowCount(), 2);
    EXPECT_EQ(f.longestGrid->colCount(), 2);
    EXPECT_EQ(f.cherryGrid->rowCount(), 1) << "no dead end: one empty row";
    EXPECT_EQ(gridRow(*f.cherryGrid, 0), (QStringList{"", ""}));
    EXPECT_EQ(gridRow(*f.virtualedgesGrid, 0), (QStringList{"Taxon 1", "Taxon 2", "Frequency"}));
    EXPECT_EQ(f.virtualedgesGrid->rowCount(), 2);

    // Clique 2 {C, D}: C below A (counted for 2 below 1), B below D.
    const platform::ResultGrid &g = *f.contrasGrid;
    ASSERT_EQ(g.rowCount(), 2);
    EXPECT_EQ(gridRow(g, 0), (QStringList{"Clique i", "Clique j", "i below j", "j below i", "Ratio", "Details"}));
    const QStringList row = gridRow(g, 1);
    EXPECT_EQ(row.mid(2), (QStringList{"1", "1", "1", "<a href=\"1\">Click</a>"}));
    EXPECT_TRUE(g.islink(5, 1));
    const bool cdFirst = row[0] == "2: w1";
    EXPECT_EQ(row[0], cdFirst ? "2: w1" : "2: e1");

    emit f.contrasGrid->anchorclicked(5, 1, "1");
    TuacontdetailForm *d = details();
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->windowTitle(), "Contradiction details");
    EXPECT_EQ(d->underclique->text(), row[0]);
    EXPECT_EQ(d->overclique->text(), row[1]);
    const QStringList lower = cdFirst ? QStringList{"C", "A", "under", "2"} : QStringList{"A", "C", "over", "2"};
    const QStringList upper = cdFirst ? QStringList{"D", "B", "over", "1"} : QStringList{"B", "D", "under", "1"};
    ASSERT_EQ(d->contGrid->rowCount(), 3);
    EXPECT_EQ(gridRow(*d->contGrid, 0), (QStringList{row[0], row[1], "Over/under", "Reproducibility"}));
    EXPECT_EQ(gridRow(*d->contGrid, 1), lower);
    EXPECT_EQ(gridRow(*d->contGrid, 2), upper);

    // Copy of the table: TAB between cells, CR LF after each line.
    d->TabControl1->setCurrentIndex(1);
    d->copyButton->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              row[0] + "\t" + row[1] + "\tOver/under\tReproducibility\r\n" + lower.join('\t') + "\r\n" +
                  upper.join('\t') + "\r\n");
    EXPECT_FALSE(d->printButton->isVisible());

    // The graph: names or numbers in the rows, reproducibilities in red.
    const auto texts = [d] {
        QStringList t;
        for (const grobject &o : d->graphPanel->graph()->grobjects)
            if (o.otyp == otype::Txt)
                t << o.text;
        return t;
    };
    EXPECT_EQ(texts().size(), 4);
    EXPECT_TRUE(texts().contains("3"));
    d->codeCheck->setChecked(true);
    d->reproCheck->setChecked(true);
    EXPECT_TRUE(texts().contains("C"));
    EXPECT_TRUE(texts().contains("2"));
    EXPECT_EQ(texts().size(), 6);

    // A new run frees the old contradictions; the open window keeps its
    // own copy and is reused by the next link.
    unitaryformtest::compute(f);
    d->codeCheck->setChecked(false);
    EXPECT_EQ(d->contGrid->rowCount(), 3);
    emit f.contrasGrid->anchorclicked(5, 1, "1");
    EXPECT_EQ(details(), d);
    emit f.contrasGrid->anchorclicked(5, 1, "2"); // no such row: nothing
    EXPECT_EQ(f.findChildren<TuacontdetailForm *>().size(), 1);
    // A run that stops early leaves the grid and its links as they were.
    QPointer<TuacontdetailForm> closed = d;
    d->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(closed);
    f.sectionListBox->clearSelection();
    unitaryformtest::compute(f);
    EXPECT_EQ(messages(), QStringList{"Only one residual horizon - no stratigraphic information"});
    emit f.contrasGrid->anchorclicked(5, 1, "1");
    ASSERT_TRUE(details());
    EXPECT_EQ(details()->underclique->text(), row[0]);
}

// While a run is under way the option handlers draw nothing; the graph
// and grids show the results once the run has ended.
TEST_F(UnitaryViewsFormTest, ViewsWaitForARunToEnd)
{
    TunitaryForm &f = run();
    {
        testsupport::PoolLatch latch; // the run waits, started but not run
        f.goButton->click();
        ASSERT_TRUE(f.running());
        f.biostratarcCheck->setChecked(true);
        f.maxcliqCombo->setCurrentIndex(1);
        f.taxdistribSpin->setValue(3);
        emit f.contrasGrid->anchorclicked(5, 1, "1");
    }
    ASSERT_TRUE(waitfortask(&f));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
    EXPECT_FALSE(details());
    EXPECT_EQ(objectsOf(f.biostratPanel, 0xFFFF0000u), 4) << "drawn by the run's end with the new option";
    EXPECT_EQ(f.maxcliqCombo->currentIndex(), 0);
}

} // namespace unitaryviewsform_test
