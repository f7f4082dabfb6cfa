#pragma once
// A widget that shows a graph and writes it to a file. Test tools find the
// graph of a dialog through this interface, so no dialog needs anything of
// its own to have its graph exported.

#include <QString>

namespace platform {

class ExportableGraph {
public:
    virtual ~ExportableGraph() = default;
    // Writes the graph by the file's extension (.svg, .pdf, or a raster
    // format such as .png); false after reporting a failure.
    virtual bool exportGraph(const QString &fileName) = 0;
};

} // namespace platform
