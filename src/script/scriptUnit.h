#pragma once
// The script editor and the script output window: one instance of each made
// at start-up. For now empty windows; the script language comes with the
// scripting subsystem.

#include "platform/forms.h"

class TscriptForm : public Tform {
    Q_OBJECT
public:
    explicit TscriptForm(QWidget *owner = nullptr);
    // Shows the editor.
    void execute();
};

class TscriptoutputForm : public Tform {
    Q_OBJECT
public:
    explicit TscriptoutputForm(QWidget *owner = nullptr);
};

// The windows of the run (null before start-up and after the end).
extern TscriptForm *scriptForm;
extern TscriptoutputForm *scriptoutputForm;
