#include "app/window/mainUnit.h"
#include "app/window/startup.h"
#include "platform/events.h"
#include "platform/memoryfailure.h"
#include "platform/numberformat.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char *argv[])
{
    platform::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vurn"));
    const QString point = QLocale::system().decimalPoint();
    numfmt::setDecimalSeparator(point == QLatin1String(",") ? ',' : '.');
    // Long computations on the main thread keep the windows responsive.
    platform::setPendingMessageHandler([] { QCoreApplication::processEvents(); });

    VurnWindows windows(app.arguments().mid(1));
    // Closing the main window ends the run, whatever other windows are open.
    QObject::connect(&windows.main(), &TmainForm::closed, &app, &QApplication::quit, Qt::QueuedConnection);
    windows.main().show();
    return app.exec();
}
