#pragma once
// "Import text file": opened on a file that no reader claims. The user says
// where names and data are and how fields are separated; Import replaces
// the table, Cancel leaves it as it is. It says how many cells the import
// will read as missing values (cells reading NA or "." among numbers), when the
// separator chosen seems not to be the file's, what it took an empty first
// field of the file for, and why the reader of the format the file was taken
// for did not read it.

#include "files/filedata.h"
#include "files/importsettingsUnit.h"

#include <QByteArray>
#include <QString>

class QLabel;
class QRadioButton;

class TimportfileForm : public Tform {
    Q_OBJECT
public:
    explicit TimportfileForm(QWidget *owner = nullptr);

    // Loads the file's lines and shows the dialog, with the notice when
    // there is one.
    void execute(const QString &fname, const QString &notice = {});

    QString filename;
    QByteArray slist; // the file's text as UTF-8
    TableLayoutChoice layout;
    QRadioButton *tabRadio, *whitespaceRadio, *commaRadio;
    QLabel *readerLabel, *guessLabel, *missingLabel, *separatorLabel;

    void okButtonClick();
    void cancelButtonClick();

private:
    // The table as it was when its unsaved changes were settled, before the
    // dialog opened: changes made since are settled again before Import.
    TableStamp settled_;
    TfileData::Separator separator() const;
    // The count of cells read as missing under the choices made, and a
    // notice when the separator seems wrong.
    void showWhatTheChoicesRead();
};
