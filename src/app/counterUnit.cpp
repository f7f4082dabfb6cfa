/*
 * Counts things by key or mouse into the cells of one table row. TcounterForm::execute lets
 * CounterTally read the selected row, then builds one Tcpanel per selected data column, with the
 * same index from 0 in both. A counting key clicks a panel's plus button, so keys and mouse share
 * one path: change the tally, then refresh the panel, the bars, the log and the total. The table
 * stays untouched until done() calls writeBack, which first checks it against the stamp taken at
 * the start.
 */
#include "app/counterUnit.h"

#include "table/maindata.h"
#include "table/tablecommand.h"
#include "platform/events.h"
#include "platform/modal.h"
#include "platform/numberformat.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int PanelsPerLine = 8;
constexpr int PanelStepX = 122, PanelStepY = 145;

// A cell's count: the integer part of its number, 0 for anything else
// (also for numbers beyond the range of a count).
long long startCount(const QString &text)
{
    double v = 0;
    // The negated comparison also turns away NaN. The range test has to come before the cast,
    // since casting a double too large for the integer type is undefined. "12.7" gives 12 and
    // "-3.9" gives -3.
    if (!numfmt::parse(text, v) || !(std::fabs(v) < 2147483647.0))
        return 0;
    return static_cast<long long>(std::trunc(v));
}

} // namespace

// ---- CounterTally ----

bool CounterTally::start(const TmainData &d)
{
    const GridModel &g = d.MainGrid;
    const GridRect sel = g.selection();
    if (sel.top != sel.bottom) {
        platform::showError(QStringLiteral("Must select one row only"));
        return false;
    }
    if (sel.top < TmainData::FirstDataRow) {
        platform::showError(QStringLiteral("Must select one data row"));
        return false;
    }
    row_ = sel.top;
    // A selection reaching into the columns left of the data is cut to its data part. One lying
    // wholly left of them has its right edge below colstart_, so the width tested next is below 1
    // and is refused.
    colstart_ = std::max(sel.left, TmainData::FirstDataCol);
    if (sel.right - colstart_ + 1 < 1) {
        platform::showError(QStringLiteral("Must select one row and at least one data column"));
        return false;
    }
    counters_.clear();
    total_ = 0;
    // The stamp belongs to the same moment as the cells read below; writeBack hands it to
    // changedSince to learn whether the table changed meanwhile.
    read_ = d.stamp();
    for (int c = colstart_; c <= sel.right; ++c) {
        const long long n = startCount(g.cell(c, row_));
        counters_.push_back({g.cell(c, 2), n, n});
        total_ += n;
    }
    return true;
}

// The index isn't checked here, nor in minus and share: callers pass one from 0 to size() - 1.
// total_ is kept in step with the counts, so nothing has to add them up again.
void CounterTally::plus(int i)
{
    ++counters_[i].count;
    ++total_;
}

bool CounterTally::minus(int i)
{
    if (counters_[i].count == 0)
        return false;
    --counters_[i].count;
    --total_;
    return true;
}

int CounterTally::share(int i) const
{
    // Multiplying first keeps the integer division useful: 1 of 3 gives 100 / 3 = 33, while 1 / 3
    // * 100 would be 0. The test for 0 covers a row that starts without counts.
    return total_ == 0 ? 0 : static_cast<int>(counters_[i].count * 100 / total_);
}

// Maps '1' to 0, '9' to 8, '0' to 9, 'a' to 10 and 'z' to 35. Capital letters give -1, and
// counters from index 36 on have no key. plusCaption must keep the same order, as it shows which
// key to press.
int CounterTally::counterForKey(QChar ch)
{
    const char16_t u = ch.unicode();
    if (u >= '1' && u <= '9')
        return u - '1';
    if (u == '0')
        return 9;
    if (u >= 'a' && u <= 'z')
        return u - 'a' + 10;
    return -1;
}

QString CounterTally::plusCaption(int i)
{
    if (i < 9)
        return QStringLiteral("+ %1").arg(i + 1);
    if (i == 9)
        return QStringLiteral("+ 0");
    if (i < 36)
        return QStringLiteral("+ ") + QChar(u'A' + (i - 10));
    return QStringLiteral("+");
}

// Twelve counters make an octave: index 0 gives 440, index 12 gives 880, and index 1 gives 466
// after the cut to an integer.
int CounterTally::beepFrequency(int i) { return static_cast<int>(440.0 * std::pow(2.0, i / 12.0)); }

// Only the counts that changed are written, so a cell that was never
// counted keeps its text, and an edit made meanwhile in it is kept. A count
// goes on from the cell read: an edit in a column counted into meanwhile
// drops the counts.
void CounterTally::writeBack(TmainData &d) const
{
    // A count raised and then lowered back to its start isn't listed, so its cell keeps its text,
    // say "12.7" with a start of 12.
    std::vector<int> counted;
    for (int i = 0; i < size(); ++i)
        if (counters_[i].count != counters_[i].start)
            counted.push_back(colstart_ + i);
    if (const QString changed = d.changedSince(read_, counted); !changed.isEmpty()) {
        platform::showError(changed);
        return;
    }
    GridModel &g = d.MainGrid;
    {
        GridUpdate update(g);
        for (int i = 0; i < size(); ++i) {
            const int c = colstart_ + i;
            if (counters_[i].count != counters_[i].start)
                g.setCell(c, row_, QString::number(counters_[i].count));
        }
    }
    finishTableChange(d);
}

// ---- Tcpanel ----

Tcpanel::Tcpanel(int index, QWidget *parent) : QFrame(parent), index(index)
{
    setObjectName(QStringLiteral("cpanel%1").arg(index + 1));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    // Index 9 is the second panel of the second line: x = 1 * 122 + 4 = 126, y = 1 * 145 + 4 =
    // 149.
    setGeometry((index % PanelsPerLine) * PanelStepX + 4, (index / PanelsPerLine) * PanelStepY + 4, 115, 127);
    namelabel = new QLabel(this);
    namelabel->setFixedHeight(32);
    namelabel->setContentsMargins(10, 0, 0, 0);
    progressbar = new QProgressBar(this);
    progressbar->setFixedHeight(20);
    progressbar->setRange(0, 100);
    progressbar->setTextVisible(false);
    edit = new QLineEdit(this);
    edit->setReadOnly(true);
    QFont f = edit->font();
    f.setPointSize(14);
    edit->setFont(f);
    plusbutton = new QPushButton(CounterTally::plusCaption(index), this);
    plusbutton->setFixedHeight(30);
    minusbutton = new QPushButton(QStringLiteral("-"), this);
    for (QPushButton *b : {plusbutton, minusbutton})
        b->setFocusPolicy(Qt::NoFocus); // the keys go to the window
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QWidget *w : std::initializer_list<QWidget *>{namelabel, progressbar, edit, plusbutton, minusbutton})
        layout->addWidget(w);
    layout->addStretch();
}

// ---- TcounterForm ----

TcounterForm::TcounterForm(QWidget *owner) : Tform(owner)
{
    setObjectName(QStringLiteral("counterForm"));
    setWindowTitle(QStringLiteral("Counter"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(540, 400);

    Rectangle1 = new QWidget;
    Rectangle1->setObjectName(QStringLiteral("Rectangle1"));
    Rectangle1->setAutoFillBackground(true);
    QPalette pal = Rectangle1->palette();
    pal.setColor(QPalette::Window, QColor(0x2F, 0x4F, 0x4F)); // dark slate grey
    Rectangle1->setPalette(pal);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("ScrollBox1"));
    scroll->setWidget(Rectangle1);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setFixedWidth(100);
    Memo1->setReadOnly(true);
    Memo1->setFocusPolicy(Qt::NoFocus);

    auto *closeButton = new QPushButton(QStringLiteral("Close"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setFocusPolicy(Qt::NoFocus);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    beepCheck = new QCheckBox(QStringLiteral("Beep each"), this);
    beepCheck->setObjectName(QStringLiteral("beepCheck"));
    beep10Check = new QCheckBox(QStringLiteral("Beep every 10"), this);
    beep10Check->setObjectName(QStringLiteral("beep10Check"));
    for (QCheckBox *b : {beepCheck, beep10Check})
        b->setFocusPolicy(Qt::NoFocus);
    auto *label = new QLabel(QStringLiteral("Total:"), this);
    label->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(QStringLiteral("0"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    Edit1->setFocusPolicy(Qt::NoFocus);
    QFont f = Edit1->font();
    f.setPointSize(18);
    Edit1->setFont(f);

    auto *bottom = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{closeButton, beepCheck, beep10Check, label, Edit1})
        bottom->addWidget(w);
    bottom->addStretch();
    auto *top = new QHBoxLayout;
    top->addWidget(scroll, 1);
    top->addWidget(Memo1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
    setFocusPolicy(Qt::StrongFocus);
}

// A window that is already counting stays with its row: it comes to the
// front and keeps its counts.
void TcounterForm::execute()
{
    if (!cpanels.empty()) {
        show();
        return;
    }
    if (!tally_.start(*mainForm))
        return;
    const int n = tally_.size(), a = std::min(n, PanelsPerLine);
    resize(std::max(a * PanelStepX + 140, 400), height());
    Rectangle1->setFixedSize(a * PanelStepX + 1, (n / PanelsPerLine + 1) * PanelStepY + 4);
    setWindowTitle(QStringLiteral("Counter, row ") + mainForm->MainGrid.cell(0, tally_.row()));
    for (int i = 0; i < n; ++i) {
        // Rectangle1 owns the panels as their parent; cpanels holds plain pointers whose position
        // equals the panel's index. Each lambda copies i, and showCount needs the panel to be in
        // cpanels already.
        auto *p = new Tcpanel(i, Rectangle1);
        p->namelabel->setText(tally_.counter(i).name);
        connect(p->plusbutton, &QPushButton::clicked, this, [this, i] { plusbuttonclick(i); });
        connect(p->minusbutton, &QPushButton::clicked, this, [this, i] { minusbuttonclick(i); });
        cpanels.push_back(p);
        showCount(i);
    }
    Edit1->setText(QString::number(tally_.total()));
    updateprogress();
    changefonts();
    show();
    // The form itself must hold the focus for keyPressEvent to receive the counting keys; that is
    // why the buttons, check boxes, log and total refuse it.
    setFocus();
}

void TcounterForm::showCount(int index) { cpanels[index]->edit->setText(QString::number(tally_.counter(index).count)); }

void TcounterForm::plusbuttonclick(int index)
{
    tally_.plus(index);
    showCount(index);
    updateprogress();
    Memo1->appendPlainText(tally_.counter(index).name);
    // The tens are those of the total, which includes the counts read from the cells: from a start
    // of 7 the third plus beeps.
    if (beepCheck->isChecked() || (beep10Check->isChecked() && tally_.total() % 10 == 0))
        platform::beep(CounterTally::beepFrequency(index), 130);
    Edit1->setText(QString::number(tally_.total()));
}

void TcounterForm::minusbuttonclick(int index)
{
    if (!tally_.minus(index))
        return;
    showCount(index);
    updateprogress();
    Memo1->appendPlainText(tally_.counter(index).name + QStringLiteral(" -"));
    Edit1->setText(QString::number(tally_.total()));
}

void TcounterForm::updateprogress()
{
    for (Tcpanel *p : cpanels)
        p->progressbar->setValue(tally_.share(p->index));
}

void TcounterForm::changefonts()
{
    for (Tcpanel *p : cpanels)
        for (QWidget *w : std::initializer_list<QWidget *>{p->namelabel, p->plusbutton, p->minusbutton}) {
            QFont f = w->font();
            f.setPointSize(14);
            w->setFont(f);
        }
}

void TcounterForm::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    // Keys that give no character or several have no counter. A key whose index lies beyond the
    // last panel goes to the base class like other keys.
    const int i = text.size() == 1 ? CounterTally::counterForKey(text[0]) : -1;
    if (i >= 0 && i < static_cast<int>(cpanels.size()))
        cpanels[i]->plusbutton->click();
    else
        Tform::keyPressEvent(event);
}

// Every way of closing the window ends here.
void TcounterForm::done(int result)
{
    // written_ lets the counts be written at most once, and is set before writeBack so that a
    // second call during its message finds it set. Without panels nothing was counted. When
    // writeBack refuses, the window still closes.
    if (!written_ && !cpanels.empty() && mainForm) {
        written_ = true;
        tally_.writeBack(*mainForm);
    }
    Tform::done(result);
}
