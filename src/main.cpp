#include "platform/numberformat.h"

#include <QApplication>
#include <QLocale>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString point = QLocale::system().decimalPoint();
    numfmt::setDecimalSeparator(point == QLatin1String(",") ? ',' : '.');
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Untitled"));
    window.resize(768, 576);
    window.show();
    return app.exec();
}
