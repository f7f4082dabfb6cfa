/*
 * Builds the windows that gather a search text and its options and pass them to the table's find
 * and replace functions. Both follow one path: execute() brings the window up, a button click
 * stores the typed text in the field's list, options() reads the fields, and the window closes
 * itself depending on the result. The static helpers give both the same widgets and layout. Every
 * action works on the global mainForm, which must exist before a button is clicked.
 */
#include "app/findreplaceUnit.h"

#include "table/maindata.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QComboBox *textField(QWidget *parent, const char *name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(true);
    // With the default policy, Enter would add the typed text to the list by itself; here the list
    // changes only through explicit calls, so remember() controls its order and keeps out
    // duplicates.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumContentsLength(24);
    return box;
}

QCheckBox *option(QWidget *parent, const char *name, const char *caption)
{
    auto *box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

QPushButton *button(QWidget *parent, const char *name, const char *caption)
{
    auto *b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QLatin1String(name));
    // In a dialog, an auto-default button takes over the Enter key when it gets the focus. With
    // this off, Enter stays with the button marked by setDefault().
    b->setAutoDefault(false);
    return b;
}

// The search text goes to the top of the list of earlier ones.
void remember(QComboBox *box)
{
    // The text is copied first because removing the current item changes what the field shows.
    // With the list a, b, c and "b" typed, the old "b" goes, leaving a, c; the insertion gives b,
    // a, c, and index 0 shows "b" again. An empty text leaves the list alone.
    const QString text = box->currentText();
    if (text.isEmpty())
        return;
    // Case counts here, so "abc" and "ABC" remain two entries.
    const int old = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (old >= 0)
        box->removeItem(old);
    box->insertItem(0, text);
    box->setCurrentIndex(0);
}

// The fields and options on the left, the buttons in a column on the right.
void arrange(QWidget *form, QFormLayout *fields, std::initializer_list<QCheckBox *> options,
             std::initializer_list<QPushButton *> buttons)
{
    auto *left = new QVBoxLayout;
    left->addLayout(fields);
    for (QCheckBox *b : options)
        left->addWidget(b);
    auto *right = new QVBoxLayout;
    for (QPushButton *b : buttons)
        right->addWidget(b);
    // The stretch takes the spare height, which keeps the buttons at the top.
    right->addStretch();
    auto *layout = new QHBoxLayout(form);
    layout->addLayout(left, 1);
    layout->addLayout(right);
}

// Works for a hidden window as well as for one that is open behind others. The old text is
// selected so that typing replaces it.
void showAndFocus(Tform *form, QComboBox *field)
{
    form->show();
    form->raise();
    form->activateWindow();
    field->setFocus();
    field->lineEdit()->selectAll();
}

} // namespace

// ---- Find ----

TfindForm::TfindForm(QWidget *owner) : Tform(owner)
{
    setObjectName(QStringLiteral("TMSFMXFindDialog1"));
    setWindowTitle(QStringLiteral("Find"));
    findEdit = textField(this, "findEdit");
    caseCheck = option(this, "caseCheck", "Case sensitive");
    closeIfFoundCheck = option(this, "closeIfFoundCheck", "Close if Found");
    closeIfFoundCheck->setChecked(true);
    wholeWordCheck = option(this, "wholeWordCheck", "Whole word Only");
    auto *findButton = button(this, "findButton", "Find");
    findButton->setDefault(true);
    auto *previousButton = button(this, "previousButton", "Previous");
    auto *closeButton = button(this, "closeButton", "Close");
    connect(findButton, &QPushButton::clicked, this, [this] { search(true); });
    connect(previousButton, &QPushButton::clicked, this, [this] { search(false); });
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Find what:"), findEdit);
    arrange(this, fields, {caseCheck, closeIfFoundCheck, wholeWordCheck}, {findButton, previousButton, closeButton});
}

void TfindForm::execute() { showAndFocus(this, findEdit); }

// Read afresh at each click; nothing is cached between searches.
FindOptions TfindForm::options() const
{
    return {findEdit->currentText(), caseCheck->isChecked(), wholeWordCheck->isChecked()};
}

void TfindForm::search(bool forward)
{
    remember(findEdit);
    // The search must stay the left operand: it has to run whether or not the box is checked. A
    // search without a hit leaves the window open for another try.
    if (findInTable(*mainForm, options(), forward) && closeIfFoundCheck->isChecked())
        close();
}

// ---- Replace ----

TreplaceForm::TreplaceForm(QWidget *owner) : Tform(owner)
{
    setObjectName(QStringLiteral("TMSFMXReplaceDialog1"));
    setWindowTitle(QStringLiteral("Replace"));
    findEdit = textField(this, "findEdit");
    findEdit->addItem(QStringLiteral("empty"));
    // The first item added to a combo box becomes the current one; index -1 clears it, so "empty"
    // is offered in the list but the field starts blank.
    findEdit->setCurrentIndex(-1);
    replaceEdit = textField(this, "replaceEdit");
    caseCheck = option(this, "caseCheck", "Case sensitive");
    wholeWordCheck = option(this, "wholeWordCheck", "Whole word Only");
    auto *replaceButton = button(this, "replaceButton", "Replace");
    replaceButton->setDefault(true);
    auto *closeButton = button(this, "closeButton", "Close");
    connect(replaceButton, &QPushButton::clicked, this, &TreplaceForm::replaceButtonClick);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Find what:"), findEdit);
    fields->addRow(QStringLiteral("Replace with:"), replaceEdit);
    arrange(this, fields, {caseCheck, wholeWordCheck}, {replaceButton, closeButton});
}

void TreplaceForm::execute() { showAndFocus(this, findEdit); }

FindOptions TreplaceForm::options() const
{
    return {findEdit->currentText(), caseCheck->isChecked(), wholeWordCheck->isChecked()};
}

void TreplaceForm::replaceButtonClick()
{
    // Each call leaves its field showing the same text, so the values read afterwards are the ones
    // typed. An empty replacement is not remembered but is still passed on. The window closes only
    // if replaceInSelection() returns true.
    remember(findEdit);
    remember(replaceEdit);
    if (replaceInSelection(*mainForm, options(), replaceEdit->currentText()))
        close();
}
