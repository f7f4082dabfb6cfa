#pragma once
// The stratigraphic chart's settings travel in the native data file as two
// kinds of tagged lines: one "<stratchart" line and one "<stratpanel" line
// per panel. The native reader and writer reach them through this interface
// only. The chart window installs its own handler; until it does, the lines
// are kept as they were read and written back unchanged. A chart belongs to
// the table it was read or drawn from: it goes into no other table's file.

#include "numlib/records.h"

#include <QString>
#include <QStringList>

class TmainData;

class ChartFileLines {
public:
    virtual ~ChartFileLines() = default;
    // The lines to write (without line ends) with the table `data`: the
    // chart line and the panel lines, or nothing when the chart has no
    // panel or belongs to a table `data` replaced.
    virtual QStringList lines(const TmainData &data) const = 0;
    // A "<stratchart" line; the table holds the data lines above it.
    virtual void readChartLine(TmainData &data, const QString &line) = 0;
    // A "<stratpanel" line; ignored while the chart holds no data.
    virtual void readPanelLine(TmainData &data, const QString &line) = 0;
};

// Keeps the chart's lines unread: a chart line replaces the kept chart, a
// panel line is kept when a chart line came before it.
class KeptChartLines : public ChartFileLines {
public:
    QStringList lines(const TmainData &data) const override;
    void readChartLine(TmainData &data, const QString &line) override;
    void readPanelLine(TmainData &data, const QString &line) override;

private:
    TableStamp table_; // the table the chart line was read with
    QString chart_;
    QStringList panels_;
};

// The handler in use, and the one to use from now on (returns the previous).
ChartFileLines &chartFileLines();
ChartFileLines *setChartFileLines(ChartFileLines *handler);
