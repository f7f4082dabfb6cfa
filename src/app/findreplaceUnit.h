#pragma once
// The Find and Replace windows of the main window. Each stays open (hidden
// when closed) so that it keeps its earlier search texts.

#include "table/findreplace.h"
#include "platform/forms.h"

class QCheckBox;
class QComboBox;

class TfindForm : public Tform {
    Q_OBJECT
public:
    explicit TfindForm(QWidget *owner = nullptr);
    void execute();
    FindOptions options() const;

private:
    void search(bool forward);

    QComboBox *findEdit;
    QCheckBox *caseCheck, *closeIfFoundCheck, *wholeWordCheck;
};

class TreplaceForm : public Tform {
    Q_OBJECT
public:
    explicit TreplaceForm(QWidget *owner = nullptr);
    void execute();
    FindOptions options() const;

private:
    void replaceButtonClick();

    QComboBox *findEdit, *replaceEdit;
    QCheckBox *caseCheck, *wholeWordCheck;
};
