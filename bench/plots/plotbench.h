#pragma once
// The application object that the plot dialogs need, made once for the
// benchmarks of this folder.

#include <QApplication>

inline void ensureApplication()
{
    static int argc = 1;
    static char name[] = "bench_plots";
    static char *argv[] = {name, nullptr};
    if (!QApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv); // lives for the whole run
    }
}
