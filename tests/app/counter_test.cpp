/*
 * Tests the counter, which counts clicks and key presses into the cells of one table row. The
 * tally is tested first on its own: which selections it accepts, how it reads start counts, and
 * how counters map to keys, captions and tones. The window tests then count by button and key and
 * watch the edits, progress bars, log and beeps. The counts reach the table when the window is
 * closed, so these tests close and free it before they look at the cells.
 */
#include "app/counterUnit.h"
#include "platform/events.h"
#include "../table/tabletest.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

namespace counter_test {

using namespace tabletest;

namespace {

// Records the beeps instead of sounding them.
class BeepRecorder {
public:
    BeepRecorder()
    {
        platform::setBeepHandler([this](int f, int ms) { beeps.push_back({f, ms}); });
    }
    // The handler holds a pointer to this recorder, so it must be removed before the recorder goes
    // away; a later beep would otherwise write into a dead object.
    ~BeepRecorder() { platform::setBeepHandler(nullptr); }
    // Pairs of frequency in Hz and duration in milliseconds.
    std::vector<std::pair<int, int>> beeps;
};

// The key code is 0 and only the text is set, so the window has to go by the text of the event.
// The event is handled before this returns.
void press(QWidget *w, const QString &text)
{
    QKeyEvent event(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QApplication::sendEvent(w, &event);
}

// The panels are named cpanel1, cpanel2 and so on. The search ends at the first number without a
// panel, and element k of the result is panel k + 1.
std::vector<Tcpanel *> panels(TcounterForm *form)
{
    std::vector<Tcpanel *> out;
    for (int k = 1;; ++k) {
        auto *p = form->findChild<Tcpanel *>(QStringLiteral("cpanel%1").arg(k));
        if (!p)
            return out;
        out.push_back(p);
    }
}

// The form pointer is invalid after this call.
void closeAndFree(TcounterForm *form)
{
    form->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

TEST(CounterTally, SelectionMustBeOneDataRowWithDataColumns)
{
    TmainData d;
    CounterTally t;
    // Three refusals: two rows, a row above the data, and columns 1 to 3, which lie before the
    // data columns. Each adds its message to the list compared below.
    selectCells(d, 1, 1, 3, 2);
    EXPECT_FALSE(t.start(d));
    d.MainGrid.selectRange({4, 1, 6, 1});
    EXPECT_FALSE(t.start(d));
    d.MainGrid.selectRange({1, 5, 3, 5});
    EXPECT_FALSE(t.start(d));
    EXPECT_EQ(messages(), (QStringList{"Must select one row only", "Must select one data row",
                                       "Must select one row and at least one data column"}));
}

TEST(CounterTally, StartsFromTheNumbersInTheCells)
{
    TmainData d;
    load(d, {{"", "3", "x", "", "2.9", "-4", "1e12", "7,5"}});
    d.MainGrid.selectRange({2, row(1), col(8), row(1)}); // starts in an attribute column
    CounterTally t;
    ASSERT_TRUE(t.start(d));
    // Attribute columns in the selection are left out, so counter 0 belongs to column A and
    // counter 1 to B.
    EXPECT_EQ(t.colstart(), col(1));
    EXPECT_EQ(t.row(), row(1));
    std::vector<long long> starts;
    for (int i = 0; i < t.size(); ++i)
        starts.push_back(t.counter(i).count);
    // Fractions are cut off, 2.9 to 2. Empty cells, texts, the 7 and 5 with a comma, and 1e12,
    // which is beyond the int range, start at 0. The total is 3 + 2 - 4 = 1.
    EXPECT_EQ(starts, (std::vector<long long>{0, 3, 0, 0, 2, -4, 0, 0}));
    EXPECT_EQ(t.counter(1).name, "B");
    EXPECT_EQ(t.total(), 1);
}

// Counts may start anywhere in the int range: their total, and a count
// clicked past the largest int, go on counting.
TEST(CounterTally, CountsBeyondTheIntRange)
{
    TmainData d;
    load(d, {{"2147483646", "2147483646"}});
    d.MainGrid.selectRange({col(1), row(1), col(2), row(1)});
    CounterTally t;
    ASSERT_TRUE(t.start(d));
    EXPECT_EQ(t.total(), 4294967292LL);
    // Two steps take 2147483646 to 2147483648, one above the largest int.
    t.plus(0);
    t.plus(0);
    EXPECT_EQ(t.counter(0).count, 2147483648LL);
    EXPECT_EQ(t.total(), 4294967294LL);
    // The first count is now slightly more than half of the total; the share is still exactly 50.
    EXPECT_EQ(t.share(0), 50);
}

TEST(CounterTally, KeysCaptionsAndTones)
{
    // The digits 1 to 9 are counters 0 to 8, the digit 0 is counter 9, and the small letters
    // follow from 10 to 35. Capitals have no counter, although the captions show capitals.
    EXPECT_EQ(CounterTally::counterForKey(u'1'), 0);
    EXPECT_EQ(CounterTally::counterForKey(u'9'), 8);
    EXPECT_EQ(CounterTally::counterForKey(u'0'), 9);
    EXPECT_EQ(CounterTally::counterForKey(u'a'), 10);
    EXPECT_EQ(CounterTally::counterForKey(u'z'), 35);
    EXPECT_EQ(CounterTally::counterForKey(u'A'), -1);
    EXPECT_EQ(CounterTally::counterForKey(u'+'), -1);
    EXPECT_EQ(CounterTally::plusCaption(0), "+ 1");
    EXPECT_EQ(CounterTally::plusCaption(9), "+ 0");
    EXPECT_EQ(CounterTally::plusCaption(10), "+ A");
    EXPECT_EQ(CounterTally::plusCaption(35), "+ Z");
    // There is no key for a thirty-seventh counter, so its caption is the bare plus sign.
    EXPECT_EQ(CounterTally::plusCaption(36), "+");
    // 440 Hz times 2^(i/12), truncated: 440, 466.16, 493.88, ..., 880.
    EXPECT_EQ(CounterTally::beepFrequency(0), 440);
    EXPECT_EQ(CounterTally::beepFrequency(1), 466);
    EXPECT_EQ(CounterTally::beepFrequency(2), 493);
    EXPECT_EQ(CounterTally::beepFrequency(12), 880);
}

TEST(Counter, CountsIntoTheRowAndWritesBackWhatChanged)
{
    TmainData d;
    load(d, {{"", "3", "x", ""}});
    // Columns B to D are counted, so p[0] starts at 3, p[1] holds the text x and starts at 0, and
    // p[2] is the empty cell D.
    d.MainGrid.selectRange({col(2), row(1), col(4), row(1)});
    BeepRecorder recorder;
    auto *form = findorcreateform<TcounterForm>(nullptr);
    form->execute();
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), "Counter, row 1");
    auto p = panels(form);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0]->edit->text(), "3");
    EXPECT_EQ(p[0]->progressbar->value(), 100);
    EXPECT_EQ(p[1]->progressbar->value(), 0);
    EXPECT_EQ(p[0]->namelabel->text(), "B");
    auto *total = form->findChild<QLineEdit *>(QStringLiteral("Edit1"));
    EXPECT_EQ(total->text(), "3");

    p[2]->minusbutton->click(); // at 0: nothing happens
    press(form, QStringLiteral("3"));
    press(form, QStringLiteral("3"));
    press(form, QStringLiteral("a")); // no eleventh counter
    p[2]->minusbutton->click();
    EXPECT_EQ(p[2]->edit->text(), "1");
    EXPECT_EQ(total->text(), "4");
    EXPECT_EQ(p[0]->progressbar->value(), 75);
    EXPECT_EQ(p[2]->progressbar->value(), 25);
    // The log has a line for each count that took effect. The minus click at 0 and the key without
    // a counter left none.
    EXPECT_EQ(form->findChild<QPlainTextEdit *>(QStringLiteral("Memo1"))->toPlainText(), "D\nD\nD -");
    EXPECT_TRUE(recorder.beeps.empty());

    d.MainGrid.setCell(col(3), row(1), QStringLiteral("edited")); // meanwhile, in an uncounted cell
    d.undosavecell(col(3), row(1));
    // Set up after the edit and before closing, so that what it verifies is the writing back.
    UndoCheck check(d);
    closeAndFree(form);
    // Only D is written, since its count differs from the start. C keeps the text typed meanwhile,
    // because its count never moved from 0.
    EXPECT_EQ(dataRow(d, 1, 1, 4), (QStringList{"", "3", "edited", "1"}));
    check.verify(Redo::DataCells);
}

TEST(Counter, ClosingWithoutCountingChangesNoCell)
{
    TmainData d;
    load(d, {{"2.9", "x"}});
    selectCells(d, 1, 1, 2, 1);
    auto *form = findorcreateform<TcounterForm>(nullptr);
    form->execute();
    closeAndFree(form);
    // The count started at 2, but writing it back would have lost the fraction of 2.9; unchanged
    // counts leave their cells alone.
    EXPECT_EQ(dataRow(d, 1, 1, 2), (QStringList{"2.9", "x"}));
    EXPECT_TRUE(d.dirtyflag);
}

TEST(Counter, BeepsEachOrEveryTenWithTheCountersTone)
{
    TmainData d;
    load(d, {{"8", "0"}});
    selectCells(d, 1, 1, 2, 1);
    BeepRecorder recorder;
    auto *form = findorcreateform<TcounterForm>(nullptr);
    form->execute();
    form->findChild<QCheckBox *>(QStringLiteral("beep10Check"))->setChecked(true);
    for (int k = 0; k < 13; ++k)
        press(form, QStringLiteral("2"));
    // The total goes from 8 to 21 and passes 10 and 20, hence two beeps, while the second
    // counter's own count passes 10 only once. The tone is that of the counter pressed.
    EXPECT_EQ(recorder.beeps, (std::vector<std::pair<int, int>>{{466, 130}, {466, 130}}));
    form->findChild<QCheckBox *>(QStringLiteral("beepCheck"))->setChecked(true);
    press(form, QStringLiteral("1"));
    // This count makes the total 22, no multiple of ten, so the beep comes from the box for every
    // count.
    EXPECT_EQ(recorder.beeps.back(), (std::pair<int, int>{440, 130}));
    closeAndFree(form);
    EXPECT_EQ(dataRow(d, 1, 1, 2), (QStringList{"9", "13"}));
}

TEST(Counter, TwelveCountersInTwoLines)
{
    TmainData d;
    selectCells(d, 1, 1, 12, 1);
    auto *form = findorcreateform<TcounterForm>(nullptr);
    form->execute();
    auto p = panels(form);
    ASSERT_EQ(p.size(), 12u);
    // The design width, within the screen's available width less room for the frame.
    const int room = form->screen()->availableGeometry().width() - 16;
    EXPECT_EQ(form->width(), std::min(8 * 122 + 140, room));
    // Panels are 122 pixels apart with eight in a line: the eighth ends the first line, and the
    // ninth is back at the left edge, lower down.
    EXPECT_EQ(p[7]->geometry(), QRect(7 * 122 + 4, 4, 115, 127));
    EXPECT_EQ(p[8]->geometry(), QRect(4, 149, 115, 127));
    EXPECT_EQ(p[9]->plusbutton->text(), "+ 0");
    EXPECT_EQ(p[11]->plusbutton->text(), "+ B");
    press(form, QStringLiteral("b"));
    EXPECT_EQ(p[11]->edit->text(), "1");
    selectCells(d, 1, 1, 2, 1);
    // The window is still open, so the new selection of two columns is not taken over: twelve
    // panels and the count of 1 remain.
    findorcreateform<TcounterForm>(nullptr)->execute(); // the command again: the same counting goes on
    EXPECT_EQ(panels(form).size(), 12u);
    EXPECT_EQ(form->tally().total(), 1);
    closeAndFree(form);
}

TEST(Counter, RowsRemovedMeanwhileAreNotWritten)
{
    TmainData d;
    d.MainGrid.selectRange({col(1), row(99), col(1), row(99)});
    auto *form = findorcreateform<TcounterForm>(nullptr);
    form->execute();
    press(form, QStringLiteral("1"));
    // The counted row 99 no longer exists when the window closes. Its count is dropped, and the
    // table must not grow back to hold it.
    d.MainGrid.setRowCount(50);
    closeAndFree(form);
    EXPECT_EQ(d.MainGrid.rowCount(), 50);
}

TEST(Counter, RefusedSelectionShowsNoWindow)
{
    TmainData d;
    selectCells(d, 1, 1, 1, 2);
    auto *form = findorcreateform<TcounterForm>(nullptr);
    form->execute();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(messages(), QStringList{"Must select one row only"});
    // Never shown, so there is no close to free it. The refused start has left the table unmarked
    // as well.
    delete form;
    EXPECT_FALSE(d.dirtyflag);
}

} // namespace counter_test
