#pragma once
// A widget that shows a graph and writes it to a file. Test tools find the
// graph of a dialog through this interface, so no dialog needs anything of
// its own to have its graph exported or its axes read.

#include <QString>
#include <vector>

namespace platform {

// A tick label as the graph last drew it, and as its exports write it: the
// value its tick stands at (on a log or linearised axis the power of logbase
// that the label shows), the step between the axis's ticks, and the text.
struct DrawnTick {
    double value = 0, step = 0;
    int logbase = 0; // 10 or 2 on a log or linearised axis, else 0
    QString text;
};

// The tick labels of one axis in their order along it; the name tells the
// axis from the graph's others ("horizontal axis", "colour scale", ...).
// crowded: labels were left out, or the step widened, for want of room.
struct DrawnAxis {
    QString name;
    std::vector<DrawnTick> ticks;
    bool crowded = false;
};

class ExportableGraph {
public:
    virtual ~ExportableGraph() = default;
    // Writes the graph by the file's extension (.svg, .pdf, or a raster
    // format such as .png); false after reporting a failure.
    virtual bool exportGraph(const QString &fileName) = 0;
    // Each axis with tick labels as the graph was last drawn (none before
    // its first drawing): for tests that every label reads as its tick.
    virtual std::vector<DrawnAxis> drawnAxes() = 0;
};

} // namespace platform
