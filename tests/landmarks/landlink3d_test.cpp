// The landmark lines and polygons editor: panels built from the table's
// links, edited, deleted, and written back when the window closes.
#include "../table/tabletest.h"
#include "landmarks/landlink3dUnit.h"
#include "landmarks/landmarklinks.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

namespace landlink3d_test {

using namespace tabletest;
using landlink::Tcpanel;
using Polygons = std::vector<std::vector<int>>;

namespace {

class LandLink : public testing::Test {
protected:
    void TearDown() override
    {
        delete form;
        flush();
    }
    // The editor on data columns 1..cols of two rows.
    Tlandlink3dForm &open(int cols, int dims)
    {
        for (int c = 1; c <= cols; ++c)
            for (int r = 1; r <= 2; ++r)
                put(data, c, r, "1");
        saveAsLoaded(data);
        selectCells(data, 1, 1, cols, 2);
        if (!form)
            form = new Tlandlink3dForm;
        form->execute(dims);
        return *form;
    }
    Tcpanel &panel(int p) const { return *form->panels()[p - 1]; }
    void choose(int p, int landmark) { panel(p).addpointCombo->setCurrentIndex(landmark - 1); }
    QPushButton *button(const char *name) const { return form->findChild<QPushButton *>(QLatin1String(name)); }
    // Deletions wait for the event loop.
    static void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    void close()
    {
        button("closeButton")->click();
        flush();
    }

    TmainData data;
    QPointer<Tlandlink3dForm> form;
};

} // namespace

TEST_F(LandLink, LandmarksOfferedByDimension)
{
    // 10 columns: landmarks 1..5 in 2D, 1..3 in 3D.
    for (const auto &[dims, count] : {std::pair(2, 5), std::pair(3, 3)}) {
        open(10, dims);
        button("addButton")->click();
        const QComboBox *combo = panel(1).addpointCombo;
        ASSERT_EQ(combo->count(), count) << dims;
        EXPECT_EQ(combo->itemText(0), "1");
        EXPECT_EQ(combo->itemText(count - 1), QString::number(count));
        EXPECT_EQ(combo->currentIndex(), -1);
        close();
        EXPECT_FALSE(form);
    }
}

TEST_F(LandLink, BuildsPolygonsAndDropsShortOnes)
{
    open(8, 2);
    for (int p = 0; p < 4; ++p)
        button("addButton")->click();
    choose(1, 1); // the first choice adds
    choose(1, 2);
    choose(1, 2); // the combo shows 2 already: no change, nothing added
    choose(1, 3);
    choose(1, 1); // repeated landmarks are allowed
    choose(2, 4); // a single point
    choose(4, 2);
    choose(4, 4);
    EXPECT_EQ(panel(1).points(), (std::vector<int>{1, 2, 3, 1}));
    EXPECT_EQ(panel(1).listeditor->item(1)->text(), "2");
    close();
    EXPECT_EQ(data.landmarkpolygons, (Polygons{{1, 2, 3, 1}, {2, 4}}));
    EXPECT_TRUE(data.dirtyflag);
}

TEST_F(LandLink, ClosingUnchangedLeavesTheTableUnchanged)
{
    // Polygons beyond the 2 landmarks of this selection are shown and kept;
    // a one-point polygon read from a file is kept until edited.
    data.landmarkpolygons = {{7, 8, 9}, {1, 2}};
    open(4, 2);
    ASSERT_EQ(form->panels().size(), 2u);
    EXPECT_EQ(panel(1).points(), (std::vector<int>{7, 8, 9}));
    close();
    EXPECT_EQ(data.landmarkpolygons, (Polygons{{7, 8, 9}, {1, 2}}));
    EXPECT_FALSE(data.dirtyflag);

    open(4, 2);
    button("deletebutton")->click(); // the first panel's
    close();
    EXPECT_EQ(data.landmarkpolygons, (Polygons{{1, 2}}));
    EXPECT_TRUE(data.dirtyflag);

    data.dirtyflag = false;
    open(4, 2);
    button("deletebutton")->click();
    close();
    EXPECT_TRUE(data.landmarkpolygons.empty());
    EXPECT_TRUE(data.dirtyflag);
}

TEST_F(LandLink, DeletingAPanelRenumbersTheOthers)
{
    data.landmarkpolygons = {{1, 2}, {2, 3}, {3, 4}};
    open(8, 2);
    ASSERT_EQ(form->N, 3);
    QPointer<Tcpanel> first = &panel(1);
    // Deleted from its own button's click, which must stay valid until the
    // click has been handled.
    first->deletebutton->click();
    EXPECT_FALSE(first->isVisible());
    // Until it is deleted, a lookup by name finds the live panels only.
    EXPECT_EQ(form->findChild<QWidget *>("cpanel1"), &panel(1));
    EXPECT_EQ(form->findChild<QComboBox *>("addpointCombo"), panel(1).addpointCombo);
    flush();
    EXPECT_FALSE(first);
    ASSERT_EQ(form->N, 2);
    for (int p = 1; p <= 2; ++p) {
        EXPECT_EQ(panel(p).index, p);
        EXPECT_EQ(panel(p).objectName(), QStringLiteral("cpanel%1").arg(p));
        EXPECT_EQ(panel(p).pos(), QPoint(2, (p - 1) * 50 + 4));
    }
    // A later delete acts on the panel clicked.
    panel(2).deletebutton->click();
    flush();
    close();
    EXPECT_EQ(data.landmarkpolygons, (Polygons{{2, 3}}));
}

TEST_F(LandLink, DeleteKeyRemovesTheSelectedPoint)
{
    data.landmarkpolygons = {{1, 2, 3}};
    open(6, 2);
    QListWidget *list = panel(1).listeditor;
    list->setCurrentRow(1);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(list, &del);
    close();
    EXPECT_EQ(data.landmarkpolygons, (Polygons{{1, 3}}));
}

TEST_F(LandLink, RunAgainWhileOpen)
{
    // The panels are written back, then rebuilt for the new selection and
    // dimension; a refused selection leaves the editor as it was.
    open(6, 2);
    button("addButton")->click();
    choose(1, 2);
    choose(1, 3);
    open(9, 3);
    EXPECT_EQ(data.landmarkpolygons, (Polygons{{2, 3}}));
    ASSERT_EQ(form->N, 1);
    EXPECT_EQ(panel(1).points(), (std::vector<int>{2, 3}));
    EXPECT_EQ(panel(1).addpointCombo->count(), 3);
    choose(1, 1);

    selectCells(data, 20, 20, 21, 21); // empty cells
    testsupport::modal().clear();
    form->execute(2);
    EXPECT_EQ(messages().size(), 1);
    ASSERT_EQ(form->N, 1);
    EXPECT_EQ(panel(1).points(), (std::vector<int>{2, 3, 1}));
    close();
    EXPECT_EQ(data.landmarkpolygons, (Polygons{{2, 3, 1}}));
}

TEST(LandmarkLinks, DrawableLinks)
{
    struct Case {
        std::vector<int> polygon;
        bool drawable;
    };
    for (const Case &c : {Case{{}, false}, Case{{3}, false}, Case{{1, 4}, true}, Case{{2, 2}, true},
                          Case{{1, 5}, false}, Case{{0, 1, 2}, false}, Case{{4, 3, 2, 1}, true}})
        EXPECT_EQ(drawablelink(c.polygon, 4), c.drawable) << c.polygon.size();
}

} // namespace landlink3d_test
