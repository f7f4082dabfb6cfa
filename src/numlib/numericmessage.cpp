/*
 * Offers a message in turn to this thread's innermost capture, its background task and a dialog,
 * stopping at the first that takes it.
 */
#include "numlib/numericmessage.h"

#include "platform/backgroundtask.h"
#include "platform/modal.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace {
thread_local NumericMessageCapture *numericcapture = nullptr;
} // namespace

// Captures nest as a stack through outer_, so they must end in reverse order on the thread that
// made them.
NumericMessageCapture::NumericMessageCapture() : outer_(numericcapture) { numericcapture = this; }

NumericMessageCapture::~NumericMessageCapture() { numericcapture = outer_; }

void shownumericerror(const QString &text)
{
    if (NumericMessageCapture *capture = numericcapture) {
        // Later messages are dropped, not shown.
        if (capture->first_.isEmpty())
            capture->first_ = text;
        return;
    }
    if (platform::taskmessage(text))
        return;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        platform::showError(text);
        return;
    }
    QMetaObject::invokeMethod(app, [text] { platform::showError(text); }, Qt::QueuedConnection);
}
