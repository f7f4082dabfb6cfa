// The main of every benchmark program. The application object that drawing
// and widgets need lives from before the first benchmark to after the last,
// on the offscreen platform unless one is named, and is gone, with the worker
// threads, before the program ends: a program runs whole, whatever its
// benchmarks make, and exits cleanly.
#include "platform/memoryfailure.h"
#include "platform/threadexit.h"

#include <QApplication>
#include <benchmark/benchmark.h>

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int status = 0;
    {
        platform::Application app(argc, argv);
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
            status = 1;
        } else {
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
        }
    }
    platform::awaitLoneThread();
    return status;
}
