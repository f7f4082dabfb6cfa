/*
 * Grabs a widget as a pixmap, runs the printer dialog on the shared printer, then scales the
 * picture onto one page.
 */
#include "platform/printing.h"

#include "platform/modal.h"

#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QWidget>

namespace platform {

QPrinter &sharedPrinter()
{
    // Lives for the whole run; never destroyed after the application object.
    static QPrinter *printer = new QPrinter(QPrinter::HighResolution);
    return *printer;
}

QRectF printPlacement(double pw, double ph, double bw, double bh)
{
    const double width = 0.6 * pw;
    // On a page 5000 wide, a 400 by 300 picture becomes 3000 by 2250; zero width gives height 0,
    // not a division by zero.
    const double height = bw > 0 ? width * bh / bw : 0;
    return {0.2 * pw, 0.2 * ph, width, height};
}

} // namespace platform

void printform(QWidget *content)
{
    if (!content)
        return;
    const QPixmap shot = content->grab();
    QPrinter &printer = platform::sharedPrinter();
    if (!platform::ui().printerDialog(printer))
        return;
    // Must precede begin, as the resolution is fixed while painting; the page size in pixels read
    // below depends on it.
    printer.setResolution(1200);
    QPainter painter;
    if (!painter.begin(&printer)) {
        platform::showError(QStringLiteral("Could not print: the printer is not ready"));
        return;
    }
    const QRectF target = platform::printPlacement(printer.width(), printer.height(), shot.width(), shot.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, shot, QRectF(shot.rect()));
    // Ending the painter finishes the job, so a failure can still surface here.
    if (!painter.end()) {
        printer.abort();
        platform::showError(QStringLiteral("Could not print the page"));
    }
}
