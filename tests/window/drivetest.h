#pragma once
// vurn-drive run as a user's program, for the end-to-end tests.

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

struct DriveRun {
    int status = -1; // -1: the driver did not finish in time
    QString out;     // its standard output and error
};

inline DriveRun runDriver(const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(VURN_DRIVE), args);
    DriveRun run;
    if (!p.waitForFinished(120000))
        return run;
    run.status = p.exitCode();
    run.out = QString::fromUtf8(p.readAll());
    return run;
}

// The text of a file the driver wrote; empty when there is none.
inline QString readFile(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
