#pragma once
// Edit > "Insert more rows ..." and "Insert more columns ...": an insertion
// that writes millions of cells is built on a background task behind a
// small window that shows its progress and keeps the table from being
// edited meanwhile; closing the window (or its Cancel) stops it and leaves
// the table as it was. A smaller insertion is made at once.

#include "platform/backgroundtask.h"
#include "platform/forms.h"
#include "table/editcommands.h"

class QProgressBar;
class TmainData;

void insertRowsCommand(TmainData &d, QWidget *owner);
void insertColumnsCommand(TmainData &d, QWidget *owner);

class TtablechangeForm : public Tform {
    Q_OBJECT
public:
    TtablechangeForm(QWidget *owner, TmainData &d, Insertion plan);

    QProgressBar *progressBar = nullptr;

private:
    platform::BackgroundTask task{this};
};
