// Commands when memory is short: a menu command whose allocation fails says
// so and leaves the table as it was; the similarity window and kriging
// refuse a matrix the memory left cannot hold, and Copy a text it cannot,
// in words, their windows staying open (the memory is pretended).
#include "app/window/mainUnit.h"
#include "app/window/startup.h"
#include "drivesupport.h"
#include "menuwalk.h"
#include "platform/entries.h"
#include "platform/forms.h"
#include "platform/resultgrid.h"
#include "table/maindata.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <gtest/gtest.h>
#include <algorithm>
#include <new>
#include <utility>
#include <vector>

namespace memoryrefusal_test {

namespace {

constexpr int A = TmainData::FirstDataCol, R1 = TmainData::FirstDataRow;

// rows x columns of distinct numbers, all selected.
void filltable(TmainForm &main, int rows, int columns)
{
    GridModel &g = main.MainGrid;
    g.beginUpdate();
    g.setRowCount(std::max(g.rowCount(), R1 + rows + 1));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            g.setCell(A + c, R1 + r, QString::number((r * 37 + c * 11) % 101 + 0.25 * r));
    g.endUpdate();
    g.selectRange({A, R1, A + columns - 1, R1 + rows - 1});
}

bool settle() { return drive::waitForBackgroundTasks(60000); }

struct Pretended {
    explicit Pretended(double bytes) : machine(platform::setavailablememory(bytes)) {}
    ~Pretended() { platform::setavailablememory(machine); }
    double machine;
};

// Messages recorded while a test lives (answered without waiting).
struct Recorded {
    Recorded() : previous(platform::setUi(&answers)) {}
    ~Recorded() { platform::setUi(previous); }
    menuwalk::DefaultAnswers answers;
    platform::Modal *previous;
};

// The program's windows with the main one shown, its messages recorded;
// the windows a test opened close at its end.
class MemoryRefusal : public testing::Test {
protected:
    MemoryRefusal() { main.show(); }
    ~MemoryRefusal() override
    {
        for (const QPointer<QWidget> &w : menuwalk::closeWindows(&main))
            delete w.data();
    }

    // The menu command, then the controls set and the button pressed on the
    // window it opened: the window, or null after a failure has been added.
    Tform *command(const char *menu, const std::vector<std::pair<const char *, const char *>> &set = {},
                   const char *press = nullptr)
    {
        main.menuAction(QString::fromUtf8(menu))->trigger();
        Tform *form = settle() ? Tform::front() : nullptr;
        QString error;
        if (!form || !drive::setControls(form, set, press, error) || !settle()) {
            ADD_FAILURE() << menu << ": " << error.toStdString();
            return nullptr;
        }
        return form;
    }

    Recorded recorded;
    QStringList &messages = recorded.answers.messages;
    VurnWindows windows;
    TmainForm &main = windows.main();
};

} // namespace

// The command writes a cell and grows the table inside an update bracket
// before its allocation fails: the message names no exception, the cells
// and size are as before, the bracket is closed, and the table takes the
// next command.
TEST_F(MemoryRefusal, AMenuCommandThatRunsOutOfMemoryLeavesTheTable)
{
    filltable(main, 3, 2);
    const std::string before = std::string(main.MainGrid.cellView(A, R1));
    const int rows = main.MainGrid.rowCount();
    main.runcommand([](TmainForm &m) {
        m.MainGrid.beginUpdate();
        m.MainGrid.setCell(A, R1, QStringLiteral("changed"));
        m.MainGrid.setRowCount(5000);
        throw std::bad_alloc();
    });
    EXPECT_EQ(messages, QStringList{"Not enough memory for this command"});
    EXPECT_EQ(std::string(main.MainGrid.cellView(A, R1)), before);
    EXPECT_EQ(main.MainGrid.rowCount(), rows);
    EXPECT_EQ(main.MainGrid.updateDepth(), 0);
    EXPECT_TRUE(main.doundo);
    main.menuAction(QStringLiteral("Edit > Rearrange > Transpose"))->trigger();
    EXPECT_EQ(messages.size(), 1) << messages.join('|').toStdString();
}

// A command that made a new table before its allocation failed leaves the
// new table: the cells of the one it replaced are not put into it.
TEST_F(MemoryRefusal, ACommandThatReplacedTheTableLeavesTheNewOne)
{
    filltable(main, 3, 2);
    main.marksaved();
    main.runcommand([](TmainForm &m) {
        m.MenuNewClick();
        throw std::bad_alloc();
    });
    EXPECT_EQ(messages, QStringList{"Not enough memory for this command"});
    EXPECT_TRUE(main.MainGrid.cellView(A, R1).empty());
}

// 1,500 rows make a matrix of 1,501 x 1,501 doubles, 18 MB: with 20 MB
// pretended (10 MB for one store) it is refused, the window showing the
// row names alone; with 80 MB it is shown, and Copy of its 2,253,001 cells
// (some 67 MB of text, two bytes a character and one for the clipboard) is
// refused.
TEST_F(MemoryRefusal, TheSimilarityMatrixAndItsCopyAreRefusedWhenMemoryIsShort)
{
    filltable(main, 1500, 2);
    {
        const Pretended memory(20e6);
        Tform *form = command("Multivariate > Similarity and distance indices");
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(messages, QStringList{"Not enough memory for the distance matrix"});
        const auto *grid = form->findChild<platform::ResultGrid *>(QStringLiteral("simGrid"));
        EXPECT_TRUE(grid->cell(1, 1).isEmpty());
        EXPECT_FALSE(grid->cell(0, 1).isEmpty());
        EXPECT_TRUE(form->isVisible());
    }
    messages.clear();
    const Pretended memory(80e6);
    Tform *form = command("Multivariate > Similarity and distance indices", {}, "copyButton");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->findChild<platform::ResultGrid *>(QStringLiteral("simGrid"))->cell(1, 1), "0");
    EXPECT_EQ(messages, QStringList{"Not enough memory for a copy of 2253001 cells"});
}

// Kriging of 30 points solves a system of 34 x 34 doubles, 9,248 bytes,
// beside a grid of 3 x 3 nodes and its errors, 144 bytes: with 4,000 bytes
// pretended the grid fits and the system does not.
TEST_F(MemoryRefusal, KrigingASystemTheMemoryCannotHoldIsRefused)
{
    filltable(main, 30, 3);
    const Pretended memory(4000);
    ASSERT_NE(command("Geometry > Points with z values (2D+z) > Gridding",
                      {{"nuggetEdit", "1"}, {"scaleEdit", "0"}, {"rangeEdit", "1"}, {"krigingRadio", "1"},
                       {"rowEdit", "2"}, {"columnEdit", "2"}},
                      "computeButton"),
              nullptr);
    EXPECT_EQ(messages, QStringList{"Not enough memory for the system of 30 points"});
}

} // namespace memoryrefusal_test
