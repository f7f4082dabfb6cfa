#pragma once
// The application object that drawing and widgets need, made once for the
// benchmarks, on the offscreen platform.

#include <QApplication>

inline QApplication &app()
{
    static int argc = 1;
    static char name[] = "bench";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication a(argc, argv);
    return a;
}
