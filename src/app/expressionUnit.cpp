/*
 * Builds the formula window and turns clicks and keys into edits of one text line. A click in any
 * of the four lists inserts that entry's text at the caret; Compute hands the whole text to
 * evaluateexpression and, when that succeeds, adds it to the history. The up and down keys are
 * caught by an event filter before the line edit sees them and step through that history.
 */
#include "app/expressionUnit.h"

#include "platform/formparts.h"
#include "table/maindata.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

TexpressionForm *expressionForm = nullptr;

namespace {

// The group has no parent yet: the window becomes its owner when the constructor adds the row to
// its own layout.
QListWidget *addList(QHBoxLayout *row, const QString &title, const char *name, const QStringList &items)
{
    auto *group = new QGroupBox(title);
    auto *list = new QListWidget(group);
    list->setObjectName(QLatin1String(name));
    list->addItems(items);
    auto *layout = new QVBoxLayout(group);
    layout->addWidget(list);
    row->addWidget(group);
    return list;
}

} // namespace

TexpressionForm::TexpressionForm(QWidget *owner) : Tform(owner)
{
    setObjectName(QStringLiteral("expressionForm"));
    setWindowTitle(QStringLiteral("Evaluate expression"));
    resize(530, 480);

    auto *lists = new QHBoxLayout;
    colListBox = addList(lists, QStringLiteral("Columns"), "colListBox", {});
    // The part before " (" must be a name the evaluator knows; its case doesn't matter, because
    // the parser turns names into capitals.
    valListBox = addList(lists, QStringLiteral("Values"), "valListBox",
                         {"x (current cell)", "l (left cell, or 0)", "r (right cell, or 0)", "u (cell above, or 0)",
                          "d (cell below, or 0)", "i (row index)", "j (column index)", "n (cells in column)",
                          "mean (of current column)", "stdev (standard deviation)", "min (minimum)", "max (maximum)",
                          "random (uniform 0-1)", "normal (gauss random)", "integral (running sum)",
                          "sum (column total)"});
    funListBox = addList(lists, QStringLiteral("Functions"), "funListBox",
                         {"abs ()", "atan ()", "asin ()", "cos ()", "exp ()", "ln ()", "round ()", "sin ()", "sqr ()",
                          "sqrt ()", "trunc ()"});
    opsListBox = addList(lists, QStringLiteral("Operators"), "opsListBox", {"+", "-", "*", "/", "^", "mod"});

    auto *exprGroup = new QGroupBox(QStringLiteral("Expression (type and/or click in lists, arrow up-down for history)"));
    Edit1 = new QLineEdit(exprGroup);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->installEventFilter(this);
    (new QVBoxLayout(exprGroup))->addWidget(Edit1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addWidget(exprGroup);
    layout->addLayout(buttonPanel(this, {{"closeButton", QStringLiteral("Close")}, {"computeButton", QStringLiteral("Compute")}}));
    // The names must match those given to buttonPanel above: findChild returns null for an unknown
    // name, and computeButton is used right after.
    closeButton = findChild<QPushButton *>(QStringLiteral("closeButton"));
    computeButton = findChild<QPushButton *>(QStringLiteral("computeButton"));
    computeButton->setDefault(true); // Enter in the formula computes

    for (QListWidget *list : {colListBox, funListBox, opsListBox})
        connect(list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { insertIntoEdit(item->text()); });
    // "mean (of current column)" inserts "mean".
    connect(valListBox, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { insertIntoEdit(item->text().section(QStringLiteral(" ("), 0, 0)); });
    connect(computeButton, &QPushButton::clicked, this, &TexpressionForm::computeButtonClick);
}

void TexpressionForm::execute()
{
    // The list is rebuilt at each opening, as the columns may have changed since. The "%" put
    // before a name tells the evaluator to look for a column and not for a value such as x.
    colListBox->clear();
    const GridModel &g = mainForm->MainGrid;
    QStringList names;
    for (int c = TmainData::FirstDataCol; c < g.colCount(); ++c)
        names << QLatin1Char('%') + g.cell(c, 2);
    colListBox->addItems(names);
    show();
}

void TexpressionForm::computeButtonClick()
{
    if (evaluateexpression(*mainForm, Edit1->text()))
        history.add(Edit1->text());
}

// Inserts at the caret, then moves the caret to the end of the text.
void TexpressionForm::insertIntoEdit(const QString &text)
{
    Edit1->insert(text);
    Edit1->end(false);
    Edit1->setFocus();
}

bool TexpressionForm::Edit1KeyDown(int key)
{
    QString text;
    // After three formulas A, B and C the position stands at C, so Up gives B, then A, and then
    // leaves the text alone.
    if ((key == Qt::Key_Up && history.up(text)) || (key == Qt::Key_Down && history.down(text))) {
        Edit1->setText(text);
        return true;
    }
    // Both arrows are consumed even when there is no further entry.
    return key == Qt::Key_Up || key == Qt::Key_Down;
}

bool TexpressionForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit1 && event->type() == QEvent::KeyPress)
        return Edit1KeyDown(static_cast<QKeyEvent *>(event)->key());
    return Tform::eventFilter(watched, event);
}
