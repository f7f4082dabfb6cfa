#include "files/importfileUnit.h"

#include "files/filedata.h"
#include "platform/modal.h"
#include "platform/textfile.h"

#include <QGroupBox>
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
}

void TimportfileForm::execute(const QString &fname)
{
    QByteArray bytes;
    if (!platform::readFileBytes(fname, bytes)) {
        platform::showError(QStringLiteral("Could not open file"));
        close();
        return;
    }
    filename = fname;
    slist = platform::decodeToUtf8(bytes);
    show();
}

void TimportfileForm::okButtonClick()
{
    const TfileData::Separator sep = whitespaceRadio->isChecked() ? TfileData::Separator::Whitespace
                                     : commaRadio->isChecked()    ? TfileData::Separator::Comma
                                                                  : TfileData::Separator::Tab;
    if (auto *data = dynamic_cast<TfileData *>(mainForm))
        data->importtext(slist, layout.firstcol(), layout.firstrow(), sep, filename);
    close();
}

void TimportfileForm::cancelButtonClick() { close(); }
