// What the windows of the menu commands show: the component names that
// scripts, the test driver and the manual find their results by (tab pages,
// result grids and result texts each under its own name), and results that
// fit their window at its first size.
#include "app/window/mainUnit.h"
#include "app/window/startup.h"
#include "platform/forms.h"
#include "platform/resultgrid.h"
#include "platform/resultview.h"
#include "table/maindata.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QScrollBar>
#include <QThreadPool>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace windowcontents_test {

namespace {

struct WindowNames {
    const char *menu;
    std::vector<const char *> names;
};

// The names each window's description lists for its tabs, grids and texts.
const WindowNames windowNames[] = {
    {"Plot > Histogram", {"TabItem1", "TabItem2", "TMSFMXGrid1"}},
    {"Plot > Percentiles", {"TabItem1", "TabItem2", "TMSFMXGrid"}},
    {"Plot > Normal probability plot", {"TabItemPlot", "TabItemNumbers", "TMSFMXGrid"}},
    {"Univariate > ANOVA etc. (several samples) > Several-sample repeated measures tests",
     {"TabItemANOVA", "anova_HTMLText", "TabItemTukey", "TMSFMXGrid1", "TabItemFriedman", "friedman_HTMLText",
      "TabItemWilcoxon", "TMSFMXGrid2"}},
    {"Univariate > ANOVA etc. (several samples) > Two-way ANOVA",
     {"TabItemANOVA", "anova_HTMLText", "TabItemGraph", "TabItemPosthoc", "TMSFMXGrid2"}},
    {"Univariate > ANOVA etc. (several samples) > Two-way repeated measures ANOVA",
     {"TabItemANOVA", "anova_HTMLText", "TabItemGraph"}},
    {"Univariate > ANOVA etc. (several samples) > One-way ANCOVA",
     {"TabItemANCOVA", "ancova_HTMLText", "TabItemPlot", "TabItemGroups", "TMSFMXGrid1"}},
    {"Univariate > Correlation", {"TabItemTable", "corrGrid", "TabItemPlot"}},
    {"Univariate > Contingency table (chi^2 etc.)",
     {"TabItemTests", "contingency_HTMLText", "TabItemResiduals", "TMSFMXGrid1"}},
    {"Univariate > Multiple proportion CIs", {"TabItemPlot", "TabItemScores", "TMSFMXGrid1"}},
    {"Univariate > Survival analysis",
     {"TabItemPlot", "TabItemTable", "TMSFMXGrid1", "TabItemTests", "survival_HTMLText"}},
    {"Multivariate > Ordination > Principal components (PCA)",
     {"TabItemSummary", "summaryGrid", "TabItemScatter", "TabItemScores", "TMSFMXGrid1", "TabItemLoadingsplot",
      "TabItemLoadings", "TMSFMXGrid2", "TabItemScree", "TabItemSphericity", "sphericityHTMLText", "TabItem3d",
      "Viewport3D1"}},
    {"Multivariate > Ordination > Correspondence (CA)",
     {"TabItemSummary", "summaryGrid", "TabItemScatter", "TabItemRowscores", "TMSFMXGrid1", "TabItemColscores",
      "TMSFMXGrid2"}},
    {"Multivariate > Ordination > Detrended correspondence (DCA)",
     {"TabItemScatter", "TabItemRowScores", "TMSFMXGrid1", "TabItemColScores", "TMSFMXGrid2"}},
    {"Multivariate > Ordination > Canonical correspondence (CCA)",
     {"TabItemScatter", "TabItemScores", "TMSFMXGrid1", "TabItemEigenvals", "TMSFMXGrid2", "TabItemPermutation",
      "TMSFMXGrid3"}},
    {"Multivariate > Ordination > Discriminant analysis (LDA)",
     {"TabItemScatter", "TabItemScores", "TMSFMXGrid1", "TabItemLoadings", "TMSFMXGrid2", "TabItemClassifier",
      "TMSFMXGrid3", "TabItemConfuse", "TMSFMXGrid4"}},
    {"Multivariate > Ordination > Partial Least Squares (PLS)",
     {"TabItemSummary", "summaryGrid", "TabItemScatter", "TabItemScores", "TMSFMXGrid1", "TabItemLoadingsplot",
      "TabItemLoadings", "TMSFMXGrid2"}},
    {"Multivariate > Ordination > Factor analysis (CABFAC)",
     {"summaryTab", "scatterTab", "factorsTab", "factorsGrid", "scoreplotTab", "scoresTab", "scoresGrid",
      "reconplotTab", "reconTab", "reconGrid"}},
    {"Multivariate > Ordination > Redundancy Analysis (RDA)",
     {"TabItemScatter", "TabItemScores", "TMSFMXGrid1", "TabItemEigenvals", "TMSFMXGrid2", "TabItemStats",
      "TMSFMXHTMLText1"}},
    {"Model > Linear > Multiple (1 dependent, n independent)",
     {"TabItemStats", "stat_HTMLText", "TabItemNumbers", "TMSFMXGrid1"}},
    {"Diversity > SHE analysis", {"TabItemPlot", "TabItemNumbers", "TMSFMXGrid1"}},
    {"Diversity > Diversity profiles", {"TabItemPlot", "TabItemNumbers", "TMSFMXGrid1"}},
};

// Runs a menu command and returns the window it made (null when it made
// none), after its background work has handed back.
Tform *commandwindow(TmainForm &main, const char *menu)
{
    QAction *command = main.menuAction(QString::fromUtf8(menu));
    if (!command)
        return nullptr;
    const std::vector<Tform *> before = Tform::screenForms();
    command->trigger();
    const QDeadlineTimer deadline(60000);
    do
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    while (QThreadPool::globalInstance()->activeThreadCount() > 0 && !deadline.hasExpired());
    // A result handed back asks for room through layout requests that pass
    // up the window one level per round of the event loop.
    for (int round = 0; round < 20; ++round)
        QApplication::processEvents();
    std::vector<Tform *> made;
    for (Tform *form : Tform::screenForms())
        if (std::find(before.begin(), before.end(), form) == before.end())
            made.push_back(form);
    // The command's window is made first; a graph's settings window may follow.
    return made.empty() ? nullptr : made.front();
}

} // namespace

// Each command runs on an empty selection: its window is made (and refuses
// the selection with a message), and every listed name is found in it once.
TEST(WindowContents, EveryListedWindowCarriesItsNames)
{
    VurnWindows windows;
    for (const WindowNames &w : windowNames) {
        SCOPED_TRACE(w.menu);
        Tform *form = commandwindow(windows.main(), w.menu);
        ASSERT_NE(form, nullptr);
        for (const char *name : w.names)
            EXPECT_EQ(form->findChildren<QWidget *>(QLatin1String(name)).size(), 1) << name;
        delete form;
    }
    testsupport::modal().clear();
}

// At the size a window opens with, its result grids show every column and
// its result texts every line whole: no horizontal scroll bar is needed.
TEST(WindowContents, ResultsFitTheirWindowAtItsFirstSize)
{
    VurnWindows windows;
    TmainForm &main = windows.main();
    main.show();
    // Three columns of counts with long names, six rows.
    const char *names[] = {"Sepal length (cm)", "Sepal width (cm)", "Petal length (cm)"};
    const int counts[3][6] = {{51, 49, 47, 46, 50, 54}, {35, 30, 32, 31, 36, 39}, {14, 14, 13, 15, 14, 17}};
    constexpr int A = TmainData::FirstDataCol, R1 = TmainData::FirstDataRow;
    for (int c = 0; c < 3; ++c) {
        main.MainGrid.setCell(A + c, R1 - 1, QLatin1String(names[c]));
        for (int r = 0; r < 6; ++r)
            main.MainGrid.setCell(A + c, R1 + r, QString::number(counts[c][r]));
    }
    for (const char *menu : {"Univariate > Contingency table (chi^2 etc.)", "Univariate > Summary statistics",
                             "Univariate > Correlation"}) {
        SCOPED_TRACE(menu);
        main.MainGrid.selectRange({A, R1, A + 2, R1 + 5});
        Tform *form = commandwindow(main, menu);
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(form->isVisible());
        QApplication::processEvents();
        int views = 0;
        for (const auto *grid : form->findChildren<platform::ResultGrid *>())
            if (grid->isVisible() && grid->colCount() > 0) {
                ++views;
                EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0) << grid->objectName().toStdString();
            }
        for (const auto *text : form->findChildren<platform::ResultText *>())
            if (text->isVisible() && !text->lines().empty()) {
                ++views;
                EXPECT_EQ(text->horizontalScrollBar()->maximum(), 0)
                    << text->objectName().toStdString() << " " << text->width() << " " << text->sizeHint().width()
                    << " " << form->width() << " " << form->sizeHint().width();
            }
        EXPECT_GE(views, 1);
        delete form;
    }
    testsupport::modal().clear();
}

} // namespace windowcontents_test
