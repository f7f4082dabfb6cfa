#pragma once
// The stratigraphic chart window: one instance made at start-up, shown by its
// menu command and by the native file reader through execute. For now an
// empty window; the chart panels come with the biostratigraphy subsystem.

#include "platform/forms.h"

class TstratchartForm : public Tform {
    Q_OBJECT
public:
    explicit TstratchartForm(QWidget *owner = nullptr);
    void execute();
};

// The one chart window of the run (null before start-up and after the end).
extern TstratchartForm *stratchartForm;
