/*
 * Runs the dialog that imports a text file into the table. The form reads the file once, keeps it
 * as UTF-8 in slist, and lets the same bytes serve the guessed first choices, the hints and the
 * import itself. Each change of a choice refreshes the hints, while the table is touched only when
 * the import is confirmed. The form deletes itself on closing, so it must be created on the heap
 * and not used after close().
 */
#include "files/importfileUnit.h"

#include "files/filedata.h"
#include "files/filetext.h"
#include "platform/modal.h"
#include "platform/textfile.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

TimportfileForm::TimportfileForm(QWidget *owner) : Tform(owner), layout(this)
{
    setObjectName(QStringLiteral("importfileForm"));
    setWindowTitle(QStringLiteral("Import text file"));
    setAttribute(Qt::WA_DeleteOnClose);

    QGroupBox *separator = newRadioGroup(this, "separatorGroup", "Separator");
    tabRadio = addRadio(separator, "tabRadio", "Tab", true);
    whitespaceRadio = addRadio(separator, "whitespaceRadio", "Whitespace");
    commaRadio = addRadio(separator, "commaRadio", "Comma");

    const DialogButtons buttons =
        layOutImportDialog(this, {layout.rowsGroup(), layout.columnsGroup(), separator}, "Import");
    connect(buttons.ok, &QPushButton::clicked, this, &TimportfileForm::okButtonClick);
    connect(buttons.cancel, &QPushButton::clicked, this, &TimportfileForm::cancelButtonClick);

    readerLabel = new QLabel(this);
    readerLabel->setObjectName(QStringLiteral("readerLabel"));
    readerLabel->setWordWrap(true);
    // The text is shown literally; Qt would otherwise guess from its content whether to render it
    // as rich text.
    readerLabel->setTextFormat(Qt::PlainText);
    readerLabel->hide();
    missingLabel = new QLabel(this);
    missingLabel->setObjectName(QStringLiteral("missingLabel"));
    separatorLabel = new QLabel(this);
    separatorLabel->setObjectName(QStringLiteral("separatorLabel"));
    separatorLabel->setWordWrap(true);
    guessLabel = new QLabel(this);
    guessLabel->setObjectName(QStringLiteral("guessLabel"));
    guessLabel->setWordWrap(true);
    guessLabel->setTextFormat(Qt::PlainText);
    guessLabel->hide();
    // Order matters: the two inserts at the top push the item that was first to index 2, so 3 and
    // 4 place the other labels right below it.
    if (auto *column = qobject_cast<QBoxLayout *>(this->QWidget::layout())) {
        column->insertWidget(0, readerLabel);
        column->insertWidget(1, guessLabel);
        column->insertWidget(3, missingLabel);
        column->insertWidget(4, separatorLabel);
    }
    // One handler serves the radio buttons of every group in the form, since findChildren searches
    // nested widgets too.
    for (QRadioButton *radio : findChildren<QRadioButton *>())
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            // A switch toggles two buttons, one off and one on; reacting to the one turned on
            // refreshes the hints once.
            if (on && isVisible()) // execute tells once for its first choices
                showWhatTheChoicesRead();
        });
}

// Fills the form before showing it. If the file cannot be read, the error is reported and the form
// closes without having been shown.
void TimportfileForm::execute(const QString &fname, const QString &notice)
{
    QByteArray bytes;
    QString error;
    if (!platform::readFileBytes(fname, bytes, &error)) {
        filetext::reportOpenError(fname, error);
        close();
        return;
    }
    filename = fname;
    // Remembers the table's state at this moment, so that okButtonClick can tell whether it
    // changed while the dialog was open.
    if (mainForm)
        settled_ = mainForm->stamp();
    slist = platform::decodeToUtf8(bytes);
    const TfileData::ImportLayout guess = TfileData::guessImportLayout(slist);
    // Exactly one of the three comparisons is true, so the buttons end up matching the guess
    // whatever was checked before.
    tabRadio->setChecked(guess.sep == TfileData::Separator::Tab);
    whitespaceRadio->setChecked(guess.sep == TfileData::Separator::Whitespace);
    commaRadio->setChecked(guess.sep == TfileData::Separator::Comma);
    layout.choose(guess.firstcol, guess.firstrow);
    guessLabel->setText(guess.notice);
    guessLabel->setVisible(!guess.notice.isEmpty());
    readerLabel->setText(notice);
    readerLabel->setVisible(!notice.isEmpty());
    // Needed here because the toggled handler stays silent while the form is hidden.
    showWhatTheChoicesRead();
    show();
}

// Tab is the fallback when neither of the other two buttons is checked.
TfileData::Separator TimportfileForm::separator() const
{
    return whitespaceRadio->isChecked() ? TfileData::Separator::Whitespace
           : commaRadio->isChecked()    ? TfileData::Separator::Comma
                                        : TfileData::Separator::Tab;
}

// Both hints are worked out from the whole kept text with the current choices, so they must be
// renewed after any change of them.
void TimportfileForm::showWhatTheChoicesRead()
{
    const int cells = TfileData::countMissingNA(slist, layout.firstcol(), layout.firstrow(), separator());
    missingLabel->setText(QStringLiteral("Cells read as missing (NA or . among numbers): %1").arg(cells));
    const QString notice = TfileData::separatorNotice(slist, separator());
    separatorLabel->setText(notice);
    separatorLabel->setVisible(!notice.isEmpty());
}

void TimportfileForm::okButtonClick()
{
    // A refused import keeps the dialog open for other choices. The table
    // may have been edited, or another opened, while the dialog was open:
    // its unsaved changes are not dropped unasked.
    auto *data = dynamic_cast<TfileData *>(mainForm);
    // The question comes only if the table changed since execute took its stamp; when the user
    // cancels it, the dialog stays open and nothing is imported.
    if (data && !data->changedSince(settled_).isEmpty() &&
        !data->settleUnsavedChanges(QStringLiteral("opening another file")))
        return;
    // Without a table to fill, data is null, both checks are skipped and the dialog just closes.
    if (data && !data->importtext(slist, layout.firstcol(), layout.firstrow(), separator(), filename))
        return;
    close();
}

void TimportfileForm::cancelButtonClick() { close(); }
