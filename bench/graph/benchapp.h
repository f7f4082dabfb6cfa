#pragma once
// The application object that drawing needs, made once for the benchmarks.

#include <QGuiApplication>

inline QGuiApplication &app()
{
    static int argc = 1;
    static char name[] = "bench_graph";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication a(argc, argv);
    return a;
}
