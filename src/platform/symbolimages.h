#pragma once
// The eight pictures drawn for the row symbols "Image 1" to "Image 8". The
// main window owns them (a data file fills them); the graph engine only reads
// them through this interface.

#include <QImage>
#include <array>

namespace platform {

using SymbolImages = std::array<QImage, 9>; // entries 1..8

// The pictures, or empty pictures when no owner has registered.
const QImage &symbolImage(int k);
void setSymbolImages(const SymbolImages *images);

} // namespace platform
