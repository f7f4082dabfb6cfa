#pragma once
// The application object of a benchmark program, made by its main
// (bench/benchmain.cpp) before the first benchmark.

#include <QApplication>

inline QApplication &app()
{
    return *qApp;
}
