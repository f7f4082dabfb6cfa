#pragma once
// The progress bar or busy indicator of a dialog's background task, at the
// front of its button row.

class QProgressBar;
class QWidget;

// A hidden bar named name, width pixels wide, first in buttonRow (a row
// laid out by a QHBoxLayout, the frame's Panel1).
QProgressBar *addbusybar(QWidget *buttonRow, const char *name, int width);
