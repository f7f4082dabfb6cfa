#pragma once
// What every fuzz target shares: a fresh table for each input, with a
// chart-line keeper of its own, so that nothing outlives the input (an
// input that leaves memory behind would look like a leak), and a modal
// interface that answers every message without blocking.

#include "files/chartlines.h"
#include "files/filedata.h"
#include "platform/scriptedmodal.h"

#include <QCoreApplication>

namespace fuzz {

inline bool setUpOnce()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static platform::ScriptedModal modal;
    platform::setUi(&modal);
    modal.clear();
    return true;
}

class Table {
public:
    Table() : previous_(setChartFileLines(&chart_)) {}
    ~Table() { setChartFileLines(previous_); }
    Table(const Table &) = delete;
    Table &operator=(const Table &) = delete;

private:
    bool ready_ = setUpOnce();
    KeptChartLines chart_;
    ChartFileLines *previous_;

public:
    TfileData data;
};

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

} // namespace fuzz
