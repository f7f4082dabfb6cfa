// Measure on image: digitizing by press, drag and release in the image
// view at several zoom levels, centred and scrolled, the table and its
// editing, the colour, the close question and the file refusal. The drag
// example by hand: from (10, 10) to (13, 14) with rows counted downward is
// dx = 3, dy = -4 upward, length 5 and atan2(-4, 3) = -53.13 deg, 306.87.
#include "../table/tabletest.h"
#include "numlib/arrays.h"
#include "platform/resultgrid.h"
#include "spatial/measure.h"
#include "spatial/measureUnit.h"

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

namespace measure_test {

using namespace tabletest;

namespace {

void mouse(QWidget *w, QEvent::Type type, QPointF at)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, w->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

class Measure : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        image = dir.filePath("image.png");
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::white);
        ASSERT_TRUE(picture.save(image));
    }
    void TearDown() override { delete form; }

    // The window on the selected cells, with the picture opened.
    TmeasureForm &open(int c2 = 0, int r2 = 0)
    {
        if (c2 > 0)
            selectCells(data, 1, 1, c2, r2);
        form = new TmeasureForm;
        form->execute();
        form->resize(900, 600);
        loadimage(image);
        QApplication::processEvents();
        return *form;
    }
    void loadimage(const QString &name)
    {
        testsupport::modal().push(name);
        form->findChild<QToolButton *>("openButton")->click();
    }
    void drag(QPointF from, QPointF to)
    {
        mouse(form->imageView, QEvent::MouseButtonPress, from);
        mouse(form->imageView, QEvent::MouseMove, to);
        mouse(form->imageView, QEvent::MouseButtonRelease, to);
    }
    QStringList row(int r) const
    {
        QStringList out;
        for (int c = 0; c < 5; ++c)
            out << form->pointGrid->cell(c, r);
        return out;
    }
    void click(const char *name) { form->findChild<QToolButton *>(name)->click(); }

    TmainData data;
    QTemporaryDir dir;
    QString image;
    QPointer<TmeasureForm> form;
};

} // namespace

TEST_F(Measure, DragGivesLengthAndAngleAndAClickAppendsOrReplaces)
{
    TmeasureForm &f = open();
    EXPECT_EQ(testsupport::modal().messages(), QStringList({"No data selected"}));
    ASSERT_EQ(f.pointGrid->rowCount(), 2);
    EXPECT_EQ(row(0), QStringList({"#", "x", "y", "angle", "length"}));
    EXPECT_EQ(f.pointGrid->selectedrow(), 1);

    drag({10, 10}, {13, 14});
    ASSERT_EQ(f.pointlist().size(), 1u);
    EXPECT_NEAR(f.pointlist()[0].angle, 306.8698976458440, 1e-9);
    EXPECT_NEAR(f.pointlist()[0].length, 5, 1e-12);
    EXPECT_EQ(row(1), QStringList({"1", "10", "20", "306.9", "5"}));
    EXPECT_EQ(f.pointGrid->selectedrow(), 2); // the empty last row

    drag({20, 5}, {20, 5});
    EXPECT_EQ(row(2), QStringList({"2", "20", "25", "0", "0"}));
    // A click with row 1 selected replaces point 1 and selects row 2.
    f.pointGrid->selectrow(1);
    drag({30, 29}, {30, 29});
    EXPECT_EQ(row(1), QStringList({"1", "30", "1", "0", "0"}));
    EXPECT_EQ(f.pointlist().size(), 2u);
    EXPECT_EQ(f.pointGrid->selectedrow(), 2);
    // Outside the image nothing is added.
    f.pointGrid->selectrow(3);
    drag({41, 5}, {41, 5});
    EXPECT_EQ(f.pointlist().size(), 2u);

    click("copyallButton");
    EXPECT_EQ(QApplication::clipboard()->text(),
              "#\tx\ty\tangle\tlength\r\n1\t30\t1\t0\t0\r\n2\t20\t25\t0\t0\r\n\t\t\t\t\r\n");
}

TEST_F(Measure, ConversionsAreInverseAtEveryZoomCentredAndScrolled)
{
    // The small picture lies centred in the view; the large one at zoom 4
    // fills it and is scrolled.
    QImage large(400, 300, QImage::Format_RGB32);
    large.fill(Qt::gray);
    const QString largefile = dir.filePath("large.png");
    ASSERT_TRUE(large.save(largefile));
    for (const QString &file : {image, largefile}) {
        TmeasureForm &f = open();
        loadimage(file);
        const double h = file == image ? 30 : 300;
        for (double scale : {1.0, 2.0, 4.0}) {
            if (scale > 1)
                click("zoominButton");
            QApplication::processEvents();
            ASSERT_EQ(f.scale(), scale);
            QScrollBar *bar = f.ScrollBox1->horizontalScrollBar();
            bar->setValue(bar->maximum() / 3);
            f.ScrollBox1->verticalScrollBar()->setValue(f.ScrollBox1->verticalScrollBar()->maximum() / 2);
            QApplication::processEvents();
            const Imagegeometry g = f.geometry();
            EXPECT_EQ(g.scale, scale);
            if (file == image) {
                EXPECT_GT(g.left, 0) << "centred";
            } else if (scale == 4) {
                EXPECT_LT(g.left, 0) << "scrolled";
            }
            const QPointF pixel(7.25, 12.5);
            const QPointF canvas = canvas_coords(g, pixel);
            EXPECT_EQ(bitmap_coords(g, canvas), pixel);
            // A press on the pixel's place in the view records that pixel.
            f.pointGrid->selectrow(int(f.pointlist().size()) + 1);
            mouse(f.imageView, QEvent::MouseButtonPress, pixel * scale);
            mouse(f.imageView, QEvent::MouseButtonRelease, pixel * scale);
            EXPECT_DOUBLE_EQ(f.pointlist().back().x, 7.25);
            EXPECT_DOUBLE_EQ(f.pointlist().back().y, h - 12.5);
        }
        click("zoomoutButton");
        EXPECT_EQ(f.scale(), 2);
        f.clearButtonClick();
        delete form;
    }
}

TEST_F(Measure, SelectionSeedsTheListAndEditing)
{
    putRows(data, 1, {{"1", "2", "45", "3"}, {"4", "5", "", ""}, {"6", "7", "90", "0"}});
    TmeasureForm &f = open(4, 3);
    ASSERT_EQ(f.pointlist().size(), 3u);
    EXPECT_EQ(row(1), QStringList({"1", "1", "2", "45", "3"}));
    EXPECT_EQ(row(2), QStringList({"2", "4", "5", "", ""}));
    EXPECT_EQ(f.pointGrid->selectedrow(), 4);
    // Insert and delete need a point row.
    click("insertButton");
    EXPECT_EQ(f.pointlist().size(), 3u);
    f.pointGrid->selectrow(2);
    click("insertButton");
    ASSERT_EQ(f.pointlist().size(), 4u);
    EXPECT_EQ(row(2), QStringList({"2", "0", "0", "", ""}));
    EXPECT_EQ(row(3), QStringList({"3", "4", "5", "", ""}));
    f.pointGrid->selectrow(1);
    click("deleteButton");
    EXPECT_EQ(row(1), QStringList({"1", "0", "0", "", ""}));
    EXPECT_EQ(f.pointlist().size(), 3u);
    click("clearButton");
    EXPECT_TRUE(f.pointlist().empty());
    delete form;

    // One column leaves a new window's list empty.
    TmeasureForm &one = open(1, 3);
    EXPECT_TRUE(one.pointlist().empty());
}

TEST_F(Measure, CloseAsksAboutMoreThanThreePoints)
{
    putRows(data, 1, {{"1", "2"}, {"3", "4"}, {"5", "6"}});
    TmeasureForm &f = open(2, 3);
    EXPECT_TRUE(f.close());
    EXPECT_TRUE(testsupport::modal().messages().isEmpty());

    QPointer<TmeasureForm> four = &open(2, 3);
    drag({1, 1}, {1, 1});
    ASSERT_EQ(four->pointlist().size(), 4u);
    testsupport::modal().pushText("No");
    EXPECT_FALSE(four->close());
    EXPECT_EQ(testsupport::modal().prompts().back().text, "Do you really want to close and delete all points?");
    testsupport::modal().pushText("Yes");
    EXPECT_TRUE(four->close());
}

TEST_F(Measure, UnreadableFileAndColour)
{
    TmeasureForm &f = open();
    testsupport::modal().clear();
    const QString text = dir.filePath("notes.png");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not an image");
    file.close();
    loadimage(text);
    EXPECT_EQ(testsupport::modal().messages(), QStringList({"Could not open file"}));
    // The previous picture stays.
    drag({5, 5}, {5, 5});
    EXPECT_EQ(f.pointlist().size(), 1u);

    EXPECT_EQ(f.color(), QColor(Qt::red));
    testsupport::modal().push(QString("#00ff00"));
    click("colorButton");
    EXPECT_EQ(f.color(), QColor(0, 255, 0));
    testsupport::modal().pushText("Cancel");
    click("colorButton");
    EXPECT_EQ(f.color(), QColor(0, 255, 0));
}

// Points far from the origin in small units: coordinates to the digits of
// their axis's spread (x over 0.03 at 1e8 reads to hundredths, 14 digits;
// y over 3e-6), lengths to 4 significant digits, angles to 4 (a tenth of a
// degree from 100 up), by hand. Rounded to one decimal every x had read
// 100000000, every y and length 0, and the angle 0.25 as 0.3.
TEST(MeasureTable, FiguresKeepTheDigitsOfTheirSpreadOrTheirOwn)
{
    const std::vector<Measurepoint> points = {{1e8 + 0.01, 2e-6, 0.25, 3.14159e-6},
                                              {1e8 + 0.02, 5e-6, 359.94, 1e-6},
                                              {1e8 + 0.04, 4e-6},
                                              {1e8 + 0.03, 3e-6, 123.456, missingcode}};
    const CellStore cells = measurecells(points);
    const auto row = [&cells](int r) {
        QStringList out;
        for (int c = 0; c < 5; ++c)
            out << cells.text(c, r);
        return out;
    };
    EXPECT_EQ(row(1), QStringList({"1", "100000000.01", "2E-6", "0.25", "3.142E-6"}));
    EXPECT_EQ(row(2), QStringList({"2", "100000000.02", "5E-6", "359.9", "1E-6"}));
    EXPECT_EQ(row(3), QStringList({"3", "100000000.04", "4E-6", "", ""}));
    // A length left missing (three columns seeded) is blank.
    EXPECT_EQ(row(4), QStringList({"4", "100000000.03", "3E-6", "123.5", ""}));
    EXPECT_EQ(row(5), QStringList({"", "", "", "", ""}));
}

} // namespace measure_test
