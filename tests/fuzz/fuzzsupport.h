#pragma once
// What every fuzz target shares: one table for all inputs, a new table
// before each as File > Open makes one before a reader, with a chart-line
// keeper of each input's own, so that nothing of an input outlives it; an
// application object made once; and a modal interface that answers every
// message without blocking.

#include "files/chartlines.h"
#include "files/filedata.h"
#include "platform/scriptedmodal.h"

#include <QCoreApplication>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace fuzz {

// What libFuzzer runs on each input.
using Target = int (*)(const uint8_t *data, size_t size);
// Names a target for vurn-fuzz, which runs the one VURN_FUZZ_TARGET names.
bool addtarget(const char *name, Target target);

} // namespace fuzz

// The target of tests/fuzz/<stem>_fuzz.cpp, named by its stem: every
// reader's target is in the one program vurn-fuzz, built and linked once.
#define FUZZ_TARGET(stem)                                                                          \
    static int stem##_fuzz(const uint8_t *data, size_t size);                                     \
    [[maybe_unused]] static const bool stem##_fuzz_added = fuzz::addtarget(#stem, stem##_fuzz); \
    static int stem##_fuzz(const uint8_t *data, size_t size)

namespace fuzz {

inline platform::ScriptedModal &modal()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static platform::ScriptedModal modal;
    platform::setUi(&modal);
    return modal;
}

// The application object and the modal interface, made once, without the
// messages of the inputs before.
inline bool setUpOnce()
{
    modal().clear();
    return true;
}

class Table {
public:
    Table() : previous_(setChartFileLines(&chart_)) {}
    // Emptied as the input ends, so that what the input made is freed within
    // it: libFuzzer runs an input again to look for a leak whenever it ends
    // with more blocks than it began with.
    ~Table()
    {
        data.initializeGrid();
        data.dictionarycode.clear();
        data.dictionaryname.clear();
        modal().clear();
        setChartFileLines(previous_);
    }
    Table(const Table &) = delete;
    Table &operator=(const Table &) = delete;

private:
    static TfileData &shared()
    {
        setUpOnce();
        static TfileData table;
        table.doundo = false; // as while File > Open reads
        return table;
    }

    KeptChartLines chart_;
    ChartFileLines *previous_;

public:
    TfileData &data = shared();
};

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

} // namespace fuzz
