/*
 * Lets the user choose the first row, first column and separator for a text file, then hands the
 * text to the main window. execute() comes first: it reads the whole file and keeps its text as
 * UTF-8, and shows the form only if that worked. The Import button then passes the stored text and
 * the choices to importtext(), so the file is not read again after the choices are made.
 */
#include "app/importfileUnit.h"

#include "app/maindata.h"
#include "platform/modal.h"
#include "platform/textfile.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TimportfileForm::TimportfileForm(QWidget *owner) : Tform(owner), layout(this)
{
    setObjectName(QStringLiteral("importfileForm"));
    setWindowTitle(QStringLiteral("Import text file"));
    // Closing destroys the form, so it serves one import, must be created with new, and must not
    // be used after it has closed.
    setAttribute(Qt::WA_DeleteOnClose);

    QGroupBox *separator = newRadioGroup(this, "separatorGroup", "Separator");
    tabRadio = addRadio(separator, "tabRadio", "Tab", true);
    whitespaceRadio = addRadio(separator, "whitespaceRadio", "Whitespace");
    commaRadio = addRadio(separator, "commaRadio", "Comma");

    auto *ok = new QPushButton(QStringLiteral("Import"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(ok, &QPushButton::clicked, this, &TimportfileForm::okButtonClick);
    connect(cancel, &QPushButton::clicked, this, &TimportfileForm::cancelButtonClick);

    auto *groups = new QHBoxLayout;
    groups->addWidget(layout.rowsGroup());
    groups->addWidget(layout.columnsGroup());
    groups->addWidget(separator);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *main = new QVBoxLayout(this);
    main->addLayout(groups);
    main->addLayout(buttons);
}

void TimportfileForm::execute(const QString &fname)
{
    QByteArray bytes;
    if (!platform::readFileBytes(fname, bytes)) {
        platform::showError(QStringLiteral("Could not open file"));
        // This close also disposes of the form, though it was never shown; a caller should not
        // keep using it after execute().
        close();
        return;
    }
    filename = fname;
    slist = platform::decodeToUtf8(bytes);
    show();
}

void TimportfileForm::okButtonClick()
{
    // Tab is the fallback when neither of the other two buttons is checked.
    const TmainData::Separator sep = whitespaceRadio->isChecked() ? TmainData::Separator::Whitespace
                                     : commaRadio->isChecked()    ? TmainData::Separator::Comma
                                                                  : TmainData::Separator::Tab;
    // The import runs before close(), while the text and the layout choices still belong to a
    // living form.
    if (mainForm)
        mainForm->importtext(slist, layout.firstcol(), layout.firstrow(), sep, filename);
    close();
}

void TimportfileForm::cancelButtonClick() { close(); }
