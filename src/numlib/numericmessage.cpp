#include "numlib/numericmessage.h"

#include "platform/backgroundtask.h"
#include "platform/modal.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

void shownumericerror(const QString &text)
{
    if (platform::taskmessage(text))
        return;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        platform::showError(text);
        return;
    }
    QMetaObject::invokeMethod(app, [text] { platform::showError(text); }, Qt::QueuedConnection);
}
