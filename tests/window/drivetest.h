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
    // The offscreen platform's note goes to standard error at moments of its
    // own, between any two lines of the output: it says nothing of the run.
    run.out = QString::fromUtf8(p.readAll()).remove(QStringLiteral("This plugin does not support propagateSizeHints()\n"));
    return run;
}

// --cell steps putting values down data column 1 from row 1.
inline QStringList valuecolumn(const QStringList &values)
{
    QStringList args;
    for (int r = 0; r < values.size(); ++r)
        args << "--cell" << "1" << QString::number(r + 1) << values[r];
    return args;
}

// The text of a file the driver wrote; empty when there is none.
inline QString readFile(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A native table file in dir: a column of values ("Length") and a group
// column ("Site") beside it; the name of the file, empty when it could not
// be written.
inline QString writeGroupedTable(const QString &dir, const QStringList &values, const QStringList &groups)
{
    const QString name = dir + QStringLiteral("/t.dat");
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    QString text = QStringLiteral(":\t\t\t-\tGroup\t\r\n\t\t\tLength\tSite\t\r\n");
    for (int i = 0; i < values.size(); ++i)
        text += QStringLiteral("Black\tDot\tr%1\t%2\t%3\t\r\n").arg(i + 1).arg(values[i], groups.value(i));
    file.write(text.toUtf8());
    return name;
}

// A native table file in dir: data columns named columns and a group column
// ("Group") after them; each row gives its data cells then its group. The
// name of the file, empty when it could not be written.
inline QString writeColumnsTable(const QString &dir, const QStringList &columns, const QList<QStringList> &rows)
{
    const QString name = dir + QStringLiteral("/columns.dat");
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    QString text = QStringLiteral(":\t\t\t") + QStringLiteral("-\t").repeated(columns.size()) +
                   QStringLiteral("Group\t\r\n\t\t\t") + columns.join(QLatin1Char('\t')) + QStringLiteral("\tGroup\t\r\n");
    for (int i = 0; i < rows.size(); ++i)
        text += QStringLiteral("Black\tDot\tr%1\t").arg(i + 1) + rows[i].join(QLatin1Char('\t')) + QStringLiteral("\t\r\n");
    file.write(text.toUtf8());
    return name;
}
