#pragma once
// What every fuzz target shares: one table that the readers fill again and
// again, and a modal interface that answers every message without blocking.

#include "app/maindata.h"
#include "platform/scriptedmodal.h"

#include <QCoreApplication>

namespace fuzz {

inline TmainData &table()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static platform::ScriptedModal modal;
    static TmainData *data = [] {
        platform::setUi(&modal);
        return new TmainData;
    }();
    modal.clear();
    data->initializeGrid();
    return *data;
}

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

} // namespace fuzz
