/*
 * Drives the main window within the test process, by Qt events, menu actions and direct calls, and
 * checks what comes out. Most tests build on one fixture that owns the application windows and
 * shows the main one; helpers send header clicks, drags and key presses to it. Results are read at
 * several levels: the stored grid cells, the view's model, pictures rendered from the view, and
 * the messages of the test's modal stand. That stand keeps messages until it is cleared, and an
 * answer has to be pushed before the action that asks for it. Grid columns and rows count from 1
 * here, view sections from 0, hence the many "- 1".
 */
#include "table/gridmodel.h"
#include "app/window/aboutUnit.h"
#include "app/window/maingrid.h"
#include "app/window/mainUnit.h"
#include "app/window/menucommands.h"
#include "app/window/startup.h"
#include "numlib/random.h"
#include "platform/desktop.h"
#include "platform/entries.h"
#include "platform/helpUnit.h"
#include "script/scriptUnit.h"
#include "strat/stratchartUnit.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <algorithm>
#include <gtest/gtest.h>
#include <functional>
#include <limits>

namespace mainwindow_test {

namespace {

// First data column and row in grid coordinates. The columns and rows before them hold attributes:
// column 1 the colour and column 2 the symbol of a row, row 1 the type and row 2 the name of a
// column.
constexpr int A = TmainData::FirstDataCol;
constexpr int R1 = TmainData::FirstDataRow;

// Messages gather over a whole test, so a comparison with a one-element list also proves that
// nothing was said earlier, while last() looks at the newest only.
QStringList messages() { return testsupport::modal().messages(); }

// A left click on the header section of grid column (row) `k`.
void clickHeader(QHeaderView *header, int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Aims at the middle of the section, away from its edges, where a header takes a press as the
    // start of a resize. Grid column k is header section k - 1.
    const int mid = header->sectionViewportPosition(k - 1) + header->sectionSize(k - 1) / 2;
    const QPointF at = header->orientation() == Qt::Horizontal ? QPointF(mid, 5) : QPointF(5, mid);
    // The buttons argument is the state after the event: the left button is down after the press,
    // and none is down after the release.
    QMouseEvent press(QEvent::MouseButtonPress, at, header->viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, modifiers);
    QMouseEvent release(QEvent::MouseButtonRelease, at, header->viewport()->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, modifiers);
    // Events go to the header's viewport, since that is the widget which receives the mouse in a
    // scroll area; the positions are in its coordinates.
    QApplication::sendEvent(header->viewport(), &press);
    QApplication::sendEvent(header->viewport(), &release);
}

// Presses on one header section and releases on another (a drag).
void dragHeader(QHeaderView *header, int from, int to)
{
    // Works out the position again at each call, so the release uses the section geometry as it
    // stands when the event is made. Both events are built before either is sent, so the drop aims
    // at the layout before the move.
    auto at = [header](int k) {
        const int mid = header->sectionViewportPosition(k - 1) + header->sectionSize(k - 1) / 2;
        return header->orientation() == Qt::Horizontal ? QPointF(mid, 5) : QPointF(5, mid);
    };
    // No mouse move is sent between the two, so the drop has to follow from the press and release
    // positions alone. The local position also serves as the global one.
    QMouseEvent press(QEvent::MouseButtonPress, at(from), at(from), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at(to), at(to), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(header->viewport(), &press);
    QApplication::sendEvent(header->viewport(), &release);
}

// A paint device that keeps the texts drawn on it, as they are drawn.
class TextRecorder : public QPaintDevice {
public:
    // Rendering a widget on this device shows which strings the painting code chose, which a
    // picture could not tell without reading its pixels. Texts are kept even where clipping would
    // hide them.
    explicit TextRecorder(QSize size) : size_(size) {}
    QPaintEngine *paintEngine() const override { return &engine_; }
    const QStringList &texts() const { return engine_.texts; }

protected:
    // Answers the questions QPainter asks about size and resolution. They have to agree with each
    // other, or fonts and layout would be scaled.
    int metric(PaintDeviceMetric metric) const override
    {
        constexpr int Dpi = 96;
        switch (metric) {
        case PdmWidth: return size_.width();
        case PdmHeight: return size_.height();
        // Millimetres from pixels in whole numbers: 25.4 / 96 written as 254 / 960. A width of 960
        // pixels gives 960 * 254 / 960 = 254 mm.
        case PdmWidthMM: return size_.width() * 254 / (10 * Dpi);
        case PdmHeightMM: return size_.height() * 254 / (10 * Dpi);
        case PdmDepth: return 32;
        case PdmNumColors: return std::numeric_limits<int>::max();
        case PdmDevicePixelRatio: return 1;
        // The same ratio of 1 in Qt's fixed-point form, where the scale factor itself stands for
        // 1.
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        default: return Dpi; // the resolutions
        }
    }

private:
    // An engine that draws nothing and keeps the text items. begin() has to return true, or the
    // painter would stay inactive and no text would arrive.
    struct Engine : QPaintEngine {
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF &, const QTextItem &item) override { texts << item.text(); }
        Type type() const override { return User; }
        QStringList texts;
    };
    QSize size_;
    // Mutable because paintEngine() is const but has to hand out a pointer through which the
    // engine can be changed.
    mutable Engine engine_;
};

// Every test using this fixture gets its own set of windows, built before the constructor body
// shows the main one and destroyed with the fixture, so no table or selection passes from one test
// to the next.
class MainWindow : public testing::Test {
protected:
    MainWindow() { windows.main().show(); }
    TmainForm &form() { return windows.main(); }
    MainGridView &view() { return *form().gridView; }
    // The text as the view displays it, which can differ from the stored value that
    // MainGrid.cell() returns: with two decimals 3.14159 is shown as 3.14.
    QString shown(int c, int r) { return view().indexOf(c, r).data().toString(); }

    VurnWindows windows;
};

} // namespace

TEST_F(MainWindow, StartsWithAnEmptyUntitledTableAndQuitsWithoutAsking)
{
    EXPECT_EQ(testsupport::shownTitle(form()), "Untitled");
    EXPECT_EQ(form().objectName(), "mainForm");
    // The grid counts its header row and column, the view's model does not: 102 by 30 in the grid
    // is 101 by 29 in the model.
    EXPECT_EQ(form().MainGrid.rowCount(), 102);
    EXPECT_EQ(form().MainGrid.colCount(), 30);
    EXPECT_FALSE(form().dirtyflag);
    EXPECT_EQ(view().model()->rowCount(), 101);
    EXPECT_EQ(view().model()->columnCount(), 29);
    EXPECT_EQ(view().model()->headerData(A - 1, Qt::Horizontal).toString(), "A");
    EXPECT_EQ(view().model()->headerData(R1 - 1, Qt::Vertical).toString(), "1");
    // The three attribute columns are hidden at the start, as are the attribute rows; the
    // toolbar's check boxes bring them into view.
    for (int c = 1; c <= 3; ++c)
        EXPECT_TRUE(view().horizontalHeader()->isSectionHidden(c - 1));
    EXPECT_TRUE(view().verticalHeader()->isSectionHidden(0));
    EXPECT_EQ(form().decimalCombo->currentText(), "-");
    EXPECT_TRUE(form().selectRadio->isChecked());
    EXPECT_EQ(form().cutButton->text(), " Cut");

    // The long-lived windows exist, hidden, once each.
    ASSERT_NE(stratchartForm, nullptr);
    ASSERT_NE(scriptForm, nullptr);
    ASSERT_NE(scriptoutputForm, nullptr);
    EXPECT_FALSE(stratchartForm->isVisible());
    EXPECT_FALSE(scriptoutputForm->isVisible());
    form().menuAction("Stratigraphy > Stratigraphic chart")->trigger();
    form().menuAction("Script > Open scripting")->trigger();
    EXPECT_FALSE(stratchartForm->isVisible()) << "an empty table has nothing to chart";
    EXPECT_EQ(messages(), QStringList{"No data columns selected"});
    // Clears the chart's refusal, so that the check after close() sees only what closing itself
    // might have said.
    testsupport::modal().clear();
    EXPECT_TRUE(scriptForm->isVisible());

    // The shared generator starts from seed -2 in every run.
    const double first = randomuniform();
    // Seeding again has to repeat the number just drawn. This holds only while that was the first
    // draw since the windows started, so start-up code that consumed a random number would break
    // it. The cached Gaussian value is reset along with the seed.
    setrandomseed(-2);
    resetgausscache(0);
    EXPECT_EQ(randomuniform(), first);

    EXPECT_TRUE(form().close());
    EXPECT_TRUE(messages().isEmpty());
}

// A size and position from a larger screen (a remembered placement, a
// script's move) are brought inside the screen's available area when the
// window opens, also on a screen smaller than the toolbar asks for (the
// test's screen of 800 x 600 is): its least size is cut to the screen too.
// Where the screen has room, the window is not narrower than the usual 768.
TEST(MainWindowPlacement, OpensInsideTheAvailableArea)
{
    // Does without the fixture, which would already have shown the window: here the screen's area
    // is read first and the first show() is part of what is tested.
    VurnWindows windows;
    TmainForm &main = windows.main();
    const QRect area = main.screen()->availableGeometry();
    auto inside = [&] { return area.contains(main.geometry()); };
    main.show();
    EXPECT_TRUE(inside()) << main.geometry().x() << "," << main.geometry().y() << " " << main.width() << "x"
                          << main.height();
    // Placed at the area's corner, a rectangle of the minimum size lies inside exactly when
    // neither side is longer than the area's.
    EXPECT_TRUE(area.contains(QRect(area.topLeft(), main.minimumSize())))
        << main.minimumWidth() << "x" << main.minimumHeight();
    // The 32 pixels allow for a margin on narrow screens. With an area 800 wide both terms are
    // 768; with 700 the window need only be 668 wide.
    EXPECT_GE(main.width(), std::min(768, area.width() - 32));
    // The window is hidden before the bad size and position are set, because the correction is
    // made on showing it. Each round thus goes through another show().
    main.hide();
    main.resize(area.width() * 3, area.height() * 3);
    main.move(area.right() + 500, area.bottom() + 400);
    main.show();
    EXPECT_TRUE(inside()) << main.geometry().x() << "," << main.geometry().y() << " " << main.width() << "x"
                          << main.height();
    EXPECT_LT(main.width(), area.width() * 3);
    main.hide();
    // The second round tries the opposite corner, beyond the left and top edges, where the
    // position is negative for a screen at the origin.
    main.move(area.left() - 2000, area.top() - 1000);
    main.show();
    EXPECT_TRUE(inside());
}

TEST_F(MainWindow, NewAndQuitAskAboutUnsavedChanges)
{
    form().menuAction("File > New")->trigger(); // clean: no question
    EXPECT_TRUE(messages().isEmpty());
    // A new table counts as unsaved from the start, although it is empty. That is why the later
    // steps are asked about it.
    EXPECT_TRUE(form().dirtyflag);
    EXPECT_EQ(form().PathName, "Untitled");
    // The title carries the desktop's unsaved-changes marker while they last.
    EXPECT_EQ(testsupport::shownTitle(form()), "Untitled*");
    // The title follows the flag by plain assignment, with no call to refresh it.
    form().dirtyflag = false;
    EXPECT_EQ(testsupport::shownTitle(form()), "Untitled");
    form().dirtyflag = true;

    // The answer is queued first, as close() asks and acts on the reply before it returns.
    testsupport::modal().push(platform::Button::Cancel);
    EXPECT_FALSE(form().close());
    EXPECT_TRUE(form().isVisible());
    EXPECT_EQ(messages(), QStringList{"The table \"Untitled\" has unsaved changes. Save them before quitting?"});

    // The value marks the table: it has to survive Cancel and be gone after Discard.
    form().MainGrid.setCell(A, R1, QStringLiteral("5"));
    testsupport::modal().push(platform::Button::Cancel);
    form().MenuNewClick();
    EXPECT_EQ(form().MainGrid.cell(A, R1), "5");
    EXPECT_EQ(messages().last(), "The table \"Untitled\" has unsaved changes. Save them before starting a new table?");
    testsupport::modal().push(platform::Button::Discard);
    form().MenuNewClick();
    EXPECT_EQ(form().MainGrid.cell(A, R1), "");

    // Starting the new table left it unsaved again, so closing asks once more and needs an answer
    // of its own.
    testsupport::modal().push(platform::Button::Discard);
    EXPECT_TRUE(form().close());
}

TEST_F(MainWindow, ToolbarShowsAttributesDecimalsAndBinarySquares)
{
    // Showing the attribute columns lowers the fixed columns from 4 to 1, which makes them
    // editable and lets a search start in them; unchecking has to undo all three.
    form().rowAttribCheck->setChecked(true);
    EXPECT_EQ(form().MainGrid.fixedCols(), 1);
    EXPECT_FALSE(view().horizontalHeader()->isSectionHidden(0));
    EXPECT_EQ(view().columnAt(0), 0); // the attribute columns come into view
    EXPECT_EQ(form().findstartcol, 1);
    EXPECT_TRUE(view().model()->flags(view().indexOf(1, R1)) & Qt::ItemIsEditable);
    form().rowAttribCheck->setChecked(false);
    EXPECT_EQ(form().MainGrid.fixedCols(), 4);
    EXPECT_TRUE(view().horizontalHeader()->isSectionHidden(2));
    EXPECT_EQ(form().findstartcol, 4);
    EXPECT_FALSE(view().model()->flags(view().indexOf(1, R1)) & Qt::ItemIsEditable);
    form().colAttribCheck->setChecked(true);
    EXPECT_FALSE(view().verticalHeader()->isSectionHidden(1));
    EXPECT_EQ(form().findstartrow, 1);

    form().MainGrid.setCell(A, R1, QStringLiteral("3.14159"));
    form().MainGrid.setCell(A, R1 + 1, QStringLiteral("1"));
    form().MainGrid.setCell(A, R1 + 2, QStringLiteral("0"));
    // Decimals change the display only: the stored cell keeps its digits, so calculations lose
    // nothing.
    form().decimalCombo->setCurrentText("2");
    EXPECT_EQ(form().decimalsShown(), 2);
    EXPECT_EQ(shown(A, R1), "3.14");
    EXPECT_EQ(form().MainGrid.cell(A, R1), "3.14159");

    form().squareCheck->setChecked(true);
    // The window gets a known size and pending layout events are handled before painting, so the
    // cells looked at lie within the picture.
    form().resize(800, 600);
    QApplication::processEvents();
    QImage picture(view().viewport()->size(), QImage::Format_ARGB32);
    view().viewport()->render(&picture);
    // The picture is as large as the viewport, so the visual rectangle of a cell can be used as
    // picture coordinates without an offset.
    auto centre = [&](int r) { return picture.pixelColor(view().visualRect(view().indexOf(A, r)).center()); };
    EXPECT_EQ(centre(R1 + 1), QColor(Qt::black));
    EXPECT_EQ(centre(R1 + 2), QColor(Qt::white));

    // New resets the table and unchecks the attributes.
    form().MenuNewClick();
    EXPECT_FALSE(form().colAttribCheck->isChecked());
    EXPECT_TRUE(view().verticalHeader()->isSectionHidden(1));
}

// A colour cell shows its colour only: no pixel of its name or code inside
// it (a black name over black, a hex code over a mid colour); the text stays
// the cell's value and its tooltip.
TEST_F(MainWindow, ColourCellsShowTheirColourWithoutText)
{
    // Colours are in grid column 1, which is hidden until the row attributes are shown; a hidden
    // cell would have no pixels to check.
    form().rowAttribCheck->setChecked(true);
    const struct {
        const char *text;
        // The hex form has the alpha first: #FF3366CC is opaque with red 33, green 66 and blue CC.
        QColor colour;
    } cells[] = {{"Black", Qt::black}, {"#FF3366CC", QColor(0x33, 0x66, 0xCC)}, {"Yellow", Qt::yellow}};
    for (int k = 0; k < 3; ++k)
        form().MainGrid.setCell(1, R1 + k, QString::fromUtf8(cells[k].text));
    form().resize(800, 600);
    QApplication::processEvents();
    QImage picture(view().viewport()->size(), QImage::Format_ARGB32);
    view().viewport()->render(&picture);
    for (int k = 0; k < 3; ++k) {
        const QModelIndex cell = view().indexOf(1, R1 + k);
        // Leaves out two pixels on each side, where grid lines and the cell's border may be drawn
        // in another colour.
        const QRect inside = view().visualRect(cell).adjusted(2, 2, -2, -2);
        // Without this an empty rectangle would pass, since the loops below would count no pixel
        // at all.
        ASSERT_FALSE(inside.isEmpty());
        int other = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                other += picture.pixelColor(x, y) != cells[k].colour;
        EXPECT_EQ(other, 0) << cells[k].text;
        EXPECT_EQ(cell.data(Qt::ToolTipRole).toString(), QString::fromUtf8(cells[k].text));
    }
}

// A number too wide for its cell shows rounded to the digits that fit: cut
// to "2460310.51", a Julian day would read as another time of day.
TEST_F(MainWindow, NumbersTooWideForTheirCellAreRoundedNotCut)
{
    form().MainGrid.setCell(A, R1, QStringLiteral("2460310.519886"));
    const QString rounded = QStringLiteral("2460310.52"); // by hand, to 9 digits
    form().resize(800, 600);
    // Makes the column fit the ten characters of the rounded number with 7 pixels to spare, too
    // little for the fourteen of the stored one. The width is measured with the view's font, so
    // the test does not depend on which font is installed.
    view().setColumnWidth(A - 1, view().fontMetrics().horizontalAdvance(rounded) + 7);
    QApplication::processEvents();
    TextRecorder drawn(view().viewport()->size());
    view().viewport()->render(&drawn);
    EXPECT_TRUE(drawn.texts().contains(rounded)) << drawn.texts().join(QLatin1Char('|')).toStdString();
    // Looks for the beginning only, so that a cut at any later digit, such as "2460310.519", is
    // caught as well.
    for (const QString &text : drawn.texts())
        EXPECT_FALSE(text.startsWith(QLatin1String("2460310.51"))) << text.toStdString();
}

TEST_F(MainWindow, RowHeadersShowTheSymbolInTheRowColour)
{
    // One row gets a colour and no symbol, the next a symbol and no colour, so each shows the
    // default for what it lacks: the second marker is black.
    form().MainGrid.setCell(1, R1, QStringLiteral("Red"));
    form().MainGrid.setCell(2, R1 + 1, QStringLiteral("Fill square"));
    QApplication::processEvents();
    QHeaderView *rows = view().verticalHeader();
    QImage picture(rows->size(), QImage::Format_ARGB32);
    rows->render(&picture);
    // The marker is drawn near the right edge of the row header, so the pixel is taken 7 from that
    // edge and halfway down the section.
    auto marker = [&](int r) {
        return picture.pixelColor(rows->width() - 7, rows->sectionViewportPosition(r - 1) + rows->sectionSize(r - 1) / 2);
    };
    EXPECT_EQ(marker(R1), QColor(Qt::red));
    EXPECT_EQ(marker(R1 + 1), QColor(Qt::black));
}

TEST_F(MainWindow, HeaderClicksAndDragMode)
{
    QHeaderView *columns = view().horizontalHeader();
    QHeaderView *rows = view().verticalHeader();
    // This plain click sets the anchor from which the Shift clicks below extend.
    clickHeader(columns, A + 1);
    const GridModel &g = form().MainGrid;
    EXPECT_EQ(g.selectionMode(), SelectionMode::DisjunctColumns);
    EXPECT_TRUE(g.columnSelected(A + 1));
    // Shift+click extends from the last clicked header, either way.
    clickHeader(columns, A + 4, Qt::ShiftModifier);
    for (int c = A + 1; c <= A + 4; ++c)
        EXPECT_TRUE(g.columnSelected(c)) << c;
    EXPECT_FALSE(g.columnSelected(A + 5));
    // The anchor is still A + 1, since a Shift click does not move it: the range becomes A to A +
    // 1. Had the last Shift click moved it to A + 4, column A + 2 would be selected too.
    clickHeader(columns, A, Qt::ShiftModifier);
    EXPECT_TRUE(g.columnSelected(A));
    EXPECT_TRUE(g.columnSelected(A + 1));
    EXPECT_FALSE(g.columnSelected(A + 2));
    // Control adds one column and keeps the others, leaving A + 2 out as a gap. The view's own
    // selection has to show the same gap, checked in a row far down because whole columns are
    // selected.
    clickHeader(columns, A + 3, Qt::ControlModifier);
    EXPECT_TRUE(g.columnSelected(A + 1));
    EXPECT_TRUE(g.columnSelected(A + 3));
    EXPECT_TRUE(view().selectionModel()->isSelected(view().indexOf(A + 3, 50)));
    EXPECT_FALSE(view().selectionModel()->isSelected(view().indexOf(A + 2, 50)));

    // Rows and columns are never selected together by header: the click on a row replaces the
    // column selection and its mode.
    clickHeader(rows, R1 + 2);
    EXPECT_EQ(g.selectionMode(), SelectionMode::DisjunctRows);
    clickHeader(rows, R1 + 4, Qt::ShiftModifier);
    EXPECT_TRUE(g.rowSelected(R1 + 3));
    EXPECT_FALSE(g.rowSelected(R1 + 1));
    EXPECT_TRUE(view().selectionModel()->isSelected(view().indexOf(A + 10, R1 + 2)));

    // A selection made among the cells is a cell range.
    view().selectionModel()->select(QItemSelection(view().indexOf(A, R1), view().indexOf(A + 1, R1 + 4)),
                                    QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(g.selectionMode(), SelectionMode::CellRange);
    EXPECT_EQ(g.selection().right, A + 1);
    EXPECT_EQ(g.selection().bottom, R1 + 4);

    // Dragging: a header click picks nothing, a drop moves the column.
    form().dragRadio->setChecked(true);
    EXPECT_EQ(g.selectionMode(), SelectionMode::None);
    clickHeader(columns, A + 2);
    EXPECT_EQ(g.selectionMode(), SelectionMode::None);
    // The fifth data column, named E, is dropped on the second. Row 2 holds the names, and header
    // section A belongs to grid column A + 1, so both checks look at the same place.
    dragHeader(columns, A + 4, A + 1);
    EXPECT_EQ(g.cell(A + 1, 2), "E");
    EXPECT_EQ(columns->model()->headerData(A, Qt::Horizontal).toString(), "E");
    EXPECT_TRUE(form().dirtyflag);
    form().selectRadio->setChecked(true);
    EXPECT_EQ(g.selectionMode(), SelectionMode::DisjunctColumns);
}

TEST_F(MainWindow, EditingACellThroughTheViewIsOneUndoStep)
{
    QAbstractItemModel *model = view().model();
    // Goes through the model as a cell editor does on committing, the path that records undo;
    // setCell() on the grid only stores the value.
    ASSERT_TRUE(model->setData(view().indexOf(A, R1), "7", Qt::EditRole));
    EXPECT_EQ(form().MainGrid.cell(A, R1), "7");
    EXPECT_TRUE(form().dirtyflag);
    form().menuAction("Edit > Undo")->trigger();
    EXPECT_EQ(shown(A, R1), "");
    form().menuAction("Edit > Redo")->trigger();
    EXPECT_EQ(shown(A, R1), "7");
    // The single step has been redone already, so a second Redo finds nothing and says so.
    form().menuAction("Edit > Redo")->trigger();
    EXPECT_EQ(messages(), QStringList{"Cannot redo"});

    // A type edited in its cell shows its picture in the column header.
    model->setData(view().indexOf(A, 1), "Group", Qt::EditRole);
    EXPECT_FALSE(model->headerData(A - 1, Qt::Horizontal, Qt::DecorationRole).isNull());
    model->setData(view().indexOf(A, 1), "-", Qt::EditRole);
    EXPECT_TRUE(model->headerData(A - 1, Qt::Horizontal, Qt::DecorationRole).isNull());
}

namespace {

// A key pressed on the grid, or on its cell editor while one is open.
void pressKey(MainGridView &view, int key, const QString &text = {},
              Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The editor is looked up for every key, since the first character typed on the grid opens one
    // and the following characters have to go to it.
    QWidget *editor = view.indexWidget(view.currentIndex());
    QWidget *target = editor ? editor : static_cast<QWidget *>(&view);
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

// Qt's key codes for letters are those of the capitals, so "l" is sent with the code of "L" while
// the text keeps its case. Digits are unchanged by toUpper().
void typeText(MainGridView &view, const QString &text)
{
    for (const QChar ch : text)
        pressKey(view, ch.toUpper().unicode(), ch);
}

} // namespace

// Typing a table as in a spreadsheet: Enter enters and moves down, Shift+Enter
// up, Tab right; the arrow keys end an edit started by typing and move, and
// stay inside the text of an edit opened with F2.
TEST_F(MainWindow, TypingEntersCellsAndMovesLikeASpreadsheet)
{
    const GridModel &g = form().MainGrid;
    auto at = [this](int c, int r) { return view().currentIndex() == view().indexOf(c, r); };
    view().setCurrentIndex(view().indexOf(A, R1));
    for (const char *value : {"1", "2", "3"}) {
        typeText(view(), QString::fromLatin1(value));
        pressKey(view(), Qt::Key_Return);
    }
    EXPECT_EQ(g.cell(A, R1), "1");
    EXPECT_EQ(g.cell(A, R1 + 1), "2");
    EXPECT_EQ(g.cell(A, R1 + 2), "3");
    EXPECT_TRUE(at(A, R1 + 3));
    // No editor is open here, so Shift+Enter only moves: from the fourth row back to the third.
    // Typing 30 there replaces the 3 instead of adding to it, and the keypad's Enter has to behave
    // like the main one.
    pressKey(view(), Qt::Key_Return, {}, Qt::ShiftModifier);
    EXPECT_TRUE(at(A, R1 + 2));
    typeText(view(), QStringLiteral("30"));
    pressKey(view(), Qt::Key_Enter, {}, Qt::ShiftModifier | Qt::KeypadModifier);
    EXPECT_EQ(g.cell(A, R1 + 2), "30");
    EXPECT_TRUE(at(A, R1 + 1));

    // Each word is ended by a different key, Right, Tab and Down, so the words land in three
    // neighbouring columns and the last key leads one row down.
    view().setCurrentIndex(view().indexOf(A + 1, R1));
    typeText(view(), QStringLiteral("length"));
    pressKey(view(), Qt::Key_Right);
    typeText(view(), QStringLiteral("width"));
    pressKey(view(), Qt::Key_Tab);
    typeText(view(), QStringLiteral("petal"));
    pressKey(view(), Qt::Key_Down);
    EXPECT_EQ(g.cell(A + 1, R1), "length");
    EXPECT_EQ(g.cell(A + 2, R1), "width");
    EXPECT_EQ(g.cell(A + 3, R1), "petal");
    EXPECT_TRUE(at(A + 3, R1 + 1));

    // F2 edits in place: Right and Left move within the text.
    view().setCurrentIndex(view().indexOf(A + 1, R1));
    pressKey(view(), Qt::Key_F2);
    ASSERT_NE(view().indexWidget(view().indexOf(A + 1, R1)), nullptr);
    // After these the text cursor stands at the end with nothing selected, so the "s" is added and
    // gives "lengths". Were the text still selected, the "s" would replace it.
    pressKey(view(), Qt::Key_Right);
    pressKey(view(), Qt::Key_Right);
    EXPECT_TRUE(at(A + 1, R1));
    typeText(view(), QStringLiteral("s"));
    pressKey(view(), Qt::Key_Return);
    EXPECT_EQ(g.cell(A + 1, R1), "lengths");
    EXPECT_TRUE(at(A + 1, R1 + 1));
    form().dirtyflag = false;
}

// Opening a combo editor and closing it without a choice keeps a value that is
// not among its items (a colour given by number, a type or symbol the list
// lacks) instead of turning it into the first item; a choice is entered at once.
TEST_F(MainWindow, ComboEditorsKeepAValueNotInTheirListAndEnterAChoiceAtOnce)
{
    form().rowAttribCheck->setChecked(true);
    form().colAttribCheck->setChecked(true);
    GridModel &g = form().MainGrid;
    // One value for each combo editor: a colour in column 1, a type in row 1 and a symbol in
    // column 2, none of them in its list.
    const struct {
        int c, r;
        const char *text;
    } cells[] = {{1, R1, "#FF123456"}, {A, 1, "Nominal2"}, {2, R1, "Sparkle"}};
    QAbstractItemDelegate *delegate = view().itemDelegate();
    for (const auto &cell : cells) {
        g.setCell(cell.c, cell.r, QString::fromLatin1(cell.text));
        // Reset after the cell is filled, so that the flag tells only whether opening and closing
        // the editor changed something.
        form().dirtyflag = false;
        const QModelIndex index = view().indexOf(cell.c, cell.r);
        // Runs the delegate's steps by hand, create, load and write back, without opening the
        // editor in the view. The view therefore does not know the widget, and the loop deletes it
        // itself.
        QWidget *editor = delegate->createEditor(view().viewport(), QStyleOptionViewItem(), index);
        ASSERT_NE(qobject_cast<QComboBox *>(editor), nullptr) << cell.text;
        delegate->setEditorData(editor, index);
        EXPECT_EQ(qobject_cast<QComboBox *>(editor)->currentText(), QString::fromLatin1(cell.text));
        delegate->setModelData(editor, view().model(), index);
        EXPECT_EQ(g.cell(cell.c, cell.r), QString::fromLatin1(cell.text));
        EXPECT_FALSE(form().dirtyflag) << cell.text;
        delete editor;
    }

    // Choosing an item from the list enters it at once: the row marker and the
    // column picture follow without leaving the cell.
    const QModelIndex type = view().indexOf(A, 1);
    view().setCurrentIndex(type);
    view().edit(type);
    auto *combo = qobject_cast<QComboBox *>(view().indexWidget(type));
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(combo->findText(QStringLiteral("Group")));
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex(), so the
    // test emits it. The value is checked before any event is processed, which shows that it is
    // entered at once.
    emit combo->activated(combo->currentIndex());
    EXPECT_EQ(g.cell(A, 1), "Group");
    EXPECT_TRUE(form().dirtyflag);
    QApplication::processEvents();
    EXPECT_EQ(view().indexWidget(type), nullptr); // the editor has closed
    form().dirtyflag = false;
}

// A menu command, a column drop and closing the window work on the table as
// the user sees it: what is typed in a cell editor still open counts, and is not lost when
// the command rebuilds the table.
TEST_F(MainWindow, CommandsDropsAndClosingEndACellEditFirst)
{
    GridModel &g = form().MainGrid;
    g.setCell(A, R1 + 1, QStringLiteral("10"));
    const QModelIndex index = view().indexOf(A, R1);
    view().setCurrentIndex(index);
    view().edit(index);
    auto *editor = qobject_cast<QLineEdit *>(view().indexWidget(index));
    ASSERT_NE(editor, nullptr);
    // The text stands in the editor only; the grid cell is still empty when the command is
    // triggered.
    editor->setText(QStringLiteral("100"));
    g.selectRange({A, R1, A, R1 + 1});
    // With base 10 the logarithms are 2 for 100 and 1 for 10. A result of 2 shows that the typed
    // value was entered before the transform read the cell.
    form().menuAction("Transform > Log")->trigger();
    EXPECT_EQ(g.cell(A, R1), "2");
    EXPECT_EQ(g.cell(A, R1 + 1), "1");
    // Handles the events left over from closing the editor: a late commit would put 100 back over
    // the result.
    QApplication::processEvents();
    EXPECT_EQ(g.cell(A, R1), "2");

    // So does dropping a column dragged by its header.
    form().dragRadio->setChecked(true);
    view().edit(view().indexOf(A + 4, R1));
    editor = qobject_cast<QLineEdit *>(view().indexWidget(view().indexOf(A + 4, R1)));
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("9"));
    // The typed 9 has to travel with its column. Entered after the move it would stay at A + 4,
    // where another column now stands.
    dragHeader(view().horizontalHeader(), A + 4, A + 1);
    EXPECT_EQ(g.cell(A + 1, 2), "E");
    EXPECT_EQ(g.cell(A + 1, R1), "9");

    // Closing the window with a typed value not yet entered asks about it.
    form().dirtyflag = false;
    view().edit(view().indexOf(A, R1 + 2));
    editor = qobject_cast<QLineEdit *>(view().indexWidget(view().indexOf(A, R1 + 2)));
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("7"));
    testsupport::modal().push(platform::Button::Cancel);
    EXPECT_FALSE(form().close());
    EXPECT_EQ(messages().last(), "The table \"Untitled\" has unsaved changes. Save them before quitting?");
    EXPECT_EQ(g.cell(A, R1 + 2), "7");
    form().dirtyflag = false;
}

TEST_F(MainWindow, CopyAndPasteThroughTheClipboard)
{
    form().MainGrid.setCell(A, R1, QStringLiteral("1"));
    form().MainGrid.setCell(A, R1 + 1, QStringLiteral("2"));
    form().MainGrid.selectRange({A, R1, A, R1 + 1});
    form().copyButton->click();
    EXPECT_EQ(QApplication::clipboard()->text(), "1\r\n2\r\n");
    // Paste starts at the focused cell, so both the selection and the focus are set to the target.
    // The second of the two copied rows lands one row below.
    form().MainGrid.selectCell(A + 2, R1);
    form().MainGrid.setFocusCell(A + 2, R1);
    form().pasteButton->click();
    EXPECT_EQ(form().MainGrid.cell(A + 2, R1 + 1), "2");
    form().MainGrid.selectRange({A, R1, A, R1 + 1});
    form().menuAction("Edit > Cut")->trigger();
    EXPECT_EQ(form().MainGrid.cell(A, R1), "");
    EXPECT_EQ(QApplication::clipboard()->text(), "1\r\n2\r\n");
}

// A Cut whose copy is refused for want of memory empties no cell.
TEST_F(MainWindow, CutRefusedForMemoryKeepsTheCells)
{
    form().MainGrid.setCell(A, R1, QStringLiteral("1"));
    form().MainGrid.selectRange({A, R1, A, R1});
    QApplication::clipboard()->setText(QStringLiteral("before"));
    // Returns the former setting, which is put back right after the command, before any check, as
    // it is not tied to the window and would reach later tests.
    const double machine = platform::setavailablememory(10);
    form().menuAction("Edit > Cut")->trigger();
    platform::setavailablememory(machine);
    EXPECT_EQ(messages(), QStringList{"Not enough memory for a copy of 1 cell"});
    EXPECT_EQ(form().MainGrid.cell(A, R1), "1");
    EXPECT_EQ(QApplication::clipboard()->text(), "before");
}

TEST_F(MainWindow, DroppedFilesOpenOnlyTheFirst)
{
    auto *mime = new QMimeData;
    // The files do not exist, so each attempt to open one leaves a message; a single message
    // naming the first file shows that the second was not tried.
    mime->setUrls({QUrl::fromLocalFile("/nonexistent/one.dat"), QUrl::fromLocalFile("/nonexistent/two.dat")});
    const QPoint at = view().viewport()->rect().center();
    // A drop is only offered to a widget that accepted the drag on entering. The events do not own
    // the data, so the test deletes it at the end.
    QDragEnterEvent enter(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view().viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view().viewport(), &drop);
    EXPECT_EQ(messages(), QStringList{"Could not open file \"/nonexistent/one.dat\". The file does not exist."});
    delete mime;
}

TEST_F(MainWindow, MenuTreeFollowsTheCommandTable)
{
    QStringList tops;
    for (QAction *a : form().menuBar()->actions())
        tops << a->text();
    EXPECT_EQ(tops, (QStringList{"File", "Edit", "Transform", "Plot", "Univariate", "Multivariate", "Model",
                                 "Diversity", "Timeseries", "Geometry", "Stratigraphy", "Script", "Help"}));
    int shortcuts = 0;
    for (const MenuCommand &command : menuCommands()) {
        QAction *action = form().menuAction(QString::fromUtf8(command.path));
        ASSERT_NE(action, nullptr) << command.path;
        // A command listed without a launch function still has its menu item, but greyed out. One
        // such item is checked by name further down.
        EXPECT_EQ(action->isEnabled(), command.launch != nullptr) << command.path;
        shortcuts += !action->shortcut().isEmpty();
    }
    EXPECT_EQ(shortcuts, 8);
    EXPECT_EQ(form().menuAction("Edit > Select all")->shortcut(), QKeySequence("Ctrl+A"));
    EXPECT_NE(form().menuAction("Multivariate > Clustering > Neighbour joining"), nullptr);
    EXPECT_FALSE(form().menuAction("Geometry > Elliptic Fourier (2D outlines) > EFA linear regression, 1 indep.")
                     ->isEnabled());
    // The object name identifies the command independently of its menu text.
    EXPECT_EQ(form().menuAction("Edit > Rearrange > Transpose")->objectName(), "MenuItemTranspose");
    EXPECT_FALSE(form().runScriptCommand("Select all"));

    // A submenu is shown enabled exactly when one of its commands can run.
    std::function<bool(QMenu *)> anyEnabled = [&](QMenu *menu) {
        bool any = false;
        for (QAction *a : menu->actions())
            any = (a->menu() ? anyEnabled(a->menu()) : !a->isSeparator() && a->isEnabled()) || any;
        EXPECT_EQ(menu->menuAction()->isEnabled(), any) << menu->title().toStdString();
        return any;
    };
    for (QAction *a : form().menuBar()->actions())
        anyEnabled(a->menu());
}

TEST_F(MainWindow, DialogsAreReusedAndHelpOpensANewWindowEachTime)
{
    std::vector<QUrl> opened;
    // Links are collected instead of being opened on the desktop. The function holds a reference
    // to a local vector, so it is removed before the test ends.
    platform::setExternalOpener([&](const QUrl &url) { opened.push_back(url); });
    form().menuAction("Help > About Vurn")->trigger();
    form().menuAction("Help > About Vurn")->trigger();
    int abouts = 0, helps = 0;
    for (Tform *f : Tform::screenForms()) {
        abouts += dynamic_cast<TaboutForm *>(f) != nullptr;
        helps += dynamic_cast<ThelpForm *>(f) != nullptr;
    }
    EXPECT_EQ(abouts, 1);
    EXPECT_EQ(helps, 0);
    EXPECT_EQ(Tform::front()->objectName(), "aboutForm");
    // The logo stands clear of the text, and the text is shown whole.
    auto *about = dynamic_cast<TaboutForm *>(Tform::front());
    ASSERT_NE(about, nullptr);
    // Brings the layout up to date, so the geometries compared below are final.
    about->layout()->activate();
    const QWidget *logo = about->findChild<QWidget *>(QStringLiteral("Circle1"));
    ASSERT_NE(logo, nullptr);
    EXPECT_FALSE(logo->geometry().intersects(about->HTMLText->geometry()));
    // Wrapped text needs more height the narrower it is, so the label is compared with the height
    // its text needs at its present width.
    EXPECT_GE(about->HTMLText->height(), about->HTMLText->heightForWidth(about->HTMLText->width()));
    EXPECT_LE(about->HTMLText->geometry().bottom(), about->closeButton->geometry().top());
    form().menuAction("Help > Open Help")->trigger();
    form().menuAction("Help > Open Help")->trigger();
    // The count was 0 before, so two requests have to give exactly two windows, where two requests
    // for the about box gave one.
    for (Tform *f : Tform::screenForms())
        helps += dynamic_cast<ThelpForm *>(f) != nullptr;
    EXPECT_EQ(helps, 2);
    form().recoverButton->click();
    platform::setExternalOpener(nullptr);
}

} // namespace mainwindow_test
