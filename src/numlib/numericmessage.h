#pragma once
// The error messages of the numeric routines ("Error in betacf", ...). The
// routines go on with the value they reached after showing one. They also run
// in background tasks, where no dialog may be opened: inside a
// platform::BackgroundTask the message goes back with the task's results;
// from any other thread it is handed to the main thread and shown when its
// event loop next runs.

#include <QString>

void shownumericerror(const QString &text);

// While one lives, the messages of the numeric routines on this thread are
// collected in it instead of being shown: a caller that reports failures its
// own way (a script's run-time error) reads them afterwards.
class NumericMessageCapture {
public:
    NumericMessageCapture();
    ~NumericMessageCapture();
    NumericMessageCapture(const NumericMessageCapture &) = delete;
    NumericMessageCapture &operator=(const NumericMessageCapture &) = delete;

    // The first message collected, empty when none came.
    QString first() const { return first_; }

private:
    friend void shownumericerror(const QString &text);
    NumericMessageCapture *outer_;
    QString first_;
};
