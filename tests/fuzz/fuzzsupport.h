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

// Each target is one source file, so this is defined once per program. The
// allocator's own work dominated small inputs: no filling of new blocks and
// a short quarantine of freed ones halve the time of an input. Each block
// keeps the 8 innermost calls that made and freed it: the store of whole
// call chains grew with every new one a long run met, until its lookups took
// a fifth of the time and its memory more than a gigabyte. A crash is run
// again with ASAN_OPTIONS=malloc_context_size=30 for the whole chains.
extern "C" const char *__asan_default_options()
{
    return "max_malloc_fill_size=0:quarantine_size_mb=8:malloc_context_size=8";
}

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
