#pragma once
// The error messages of the numeric routines ("Error in betacf", ...). The
// routines go on with the value they reached after showing one. They also run
// in background tasks, where no dialog may be opened: inside a
// platform::BackgroundTask the message goes back with the task's results;
// from any other thread it is handed to the main thread and shown when its
// event loop next runs.

#include <QString>

void shownumericerror(const QString &text);
