#pragma once
// Helpers for the tests of the file readers and writers: a scratch folder,
// files written and read as bytes, and the installed chart-line keeper.

#include "files/chartlines.h"
#include "files/importfileUnit.h"
#include "files/filedata.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace filetest {

class Folder {
public:
    QString path(const QString &name) const { return dir_.filePath(name); }
    QString write(const QString &name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path(name);
    }

private:
    QTemporaryDir dir_;
};

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// A fixture file in tests/files/data, written by a reference program (R).
inline QByteArray fixture(const char *name)
{
    return readBytes(QStringLiteral(VURN_SOURCE_DIR "/tests/files/data/") + QLatin1String(name));
}

// A fresh chart-line keeper for the lifetime of a test.
class ScopedChartLines {
public:
    ScopedChartLines() : previous_(setChartFileLines(&kept)) {}
    ~ScopedChartLines() { setChartFileLines(previous_); }
    KeptChartLines kept;

private:
    ChartFileLines *previous_;
};

// Cell (c, r) of the table as UTF-8, for readable comparisons.
inline std::string cell(const TmainData &d, int c, int r) { return std::string(d.MainGrid.cellView(c, r)); }

// The open text import dialog, if any.
inline TimportfileForm *importDialog()
{
    TimportfileForm *found = nullptr;
    for (Tform *form : Tform::screenForms())
        if (auto *f = dynamic_cast<TimportfileForm *>(form))
            found = f;
    return found;
}

// Closes the import dialog and lets it be freed.
inline void closeImportDialog()
{
    if (TimportfileForm *f = importDialog())
        f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace filetest
