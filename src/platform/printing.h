#pragma once
// Printing a picture of a dialog's content on one page. All dialogs share one
// printer, so a printer chosen once stays chosen for the run; tests point it
// at a PDF file.

#include <QRectF>

class QPrinter;
class QWidget;

namespace platform {

// The printer every dialog prints on.
QPrinter &sharedPrinter();

// Where a picture of bw by bh pixels goes on a page of pw by ph pixels: 60% of
// the page width wide with the picture's aspect ratio, its top-left corner a
// fifth of the way across and down the page.
QRectF printPlacement(double pw, double ph, double bw, double bh);

} // namespace platform

// Prints a screenshot of `content` at 1200 dots per inch after the printer
// dialog; nothing when the dialog is cancelled. A failure is reported.
void printform(QWidget *content);
