/*
 * Decodes the compressed outline file into polygons already projected to world units. readworldmap
 * uncompresses the bytes and checks the header, then passes one Reader through the land layer and
 * the countries layer, so the calls must follow the order of the file. A short read sets a flag
 * that is never cleared; reading may go on with zeros until the flag is tested and the result
 * dropped.
 */
#include "spatial/worldmap.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

namespace worldmapfile {

constexpr double maxlatitude = 85.0511287798066;

// A little-endian reader over the file's bytes that fails once it runs out.
class Reader {
public:
    // Keeps bare pointers into the array, which must outlive the reader.
    explicit Reader(const QByteArray &bytes) : p_(bytes.constData()), end_(p_ + bytes.size()) {}
    bool ok() const { return ok_; }

    template <class T> T fixed()
    {
        T v{};
        if (end_ - p_ < qsizetype(sizeof(T))) {
            ok_ = false;
            return v;
        }
        // The value may lie at an unaligned address, so it is copied out.
        std::memcpy(&v, p_, sizeof(T));
        p_ += sizeof(T);
        return v;
    }
    QByteArray bytes(int n)
    {
        if (end_ - p_ < n) {
            ok_ = false;
            return {};
        }
        QByteArray out(p_, n);
        p_ += n;
        return out;
    }
    // A zigzag varint.
    std::int64_t signedvarint()
    {
        // Seven bits a byte, lowest first, a set high bit meaning more follow; the lowest bit of
        // the whole carries the sign. Bytes AC 02 give 44 + 256 = 300, hence 150, while 3 gives
        // -2.
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (p_ == end_) {
                ok_ = false;
                return 0;
            }
            const auto b = static_cast<unsigned char>(*p_++);
            v |= std::uint64_t(b & 0x7F) << shift;
            if (!(b & 0x80))
                return std::int64_t(v >> 1) ^ -std::int64_t(v & 1);
        }
        ok_ = false;
        return 0;
    }
    // A count that the rest of the file can hold (each item takes a byte or more).
    std::uint32_t count()
    {
        const auto n = fixed<std::uint32_t>();
        if (n > std::uint64_t(end_ - p_))
            ok_ = false;
        // Zero after an earlier failure too, so the loops sized by it end at once.
        return ok_ ? n : 0;
    }

private:
    const char *p_, *end_;
    bool ok_ = true;
};

std::vector<Worldpolygon> readlayer(Reader &in)
{
    const int namelength = in.fixed<std::uint8_t>();
    in.bytes(namelength);
    const double sx = in.fixed<double>(), sy = in.fixed<double>();
    const double tx = in.fixed<double>(), ty = in.fixed<double>();
    std::vector<Worldpolygon> layer(in.count());
    for (Worldpolygon &polygon : layer) {
        polygon.rings.resize(in.count());
        for (QPolygonF &ring : polygon.rings) {
            ring.resize(in.count());
            // Points are stored as differences from the one before, starting at 0 in each ring.
            std::int64_t x = 0, y = 0;
            for (QPointF &p : ring) {
                x += in.signedvarint();
                y += in.signedvarint();
                p = mercator(ty + double(y) * sy, tx + double(x) * sx);
            }
            // The union ignores the null rectangle it starts from, so the bounds do not stretch to
            // the origin.
            polygon.bounds |= ring.boundingRect();
        }
        if (!in.ok())
            return {};
    }
    return layer;
}

} // namespace worldmapfile

QPointF mercator(double lat, double lon)
{
    using worldmapfile::maxlatitude;
    // At a pole the logarithm would be infinite; the clamp holds y between 0 and 1. The equator
    // gives tan = 1 and y = 0.5.
    const double phi = std::clamp(lat, -maxlatitude, maxlatitude) * std::numbers::pi / 180;
    const double y = 0.5 - std::log(std::tan(std::numbers::pi / 4 + phi / 2)) / (2 * std::numbers::pi);
    return {(lon + 180) / 360, y};
}

double mercatorlatitude(double y)
{
    return std::atan(std::sinh((0.5 - y) * 2 * std::numbers::pi)) * 180 / std::numbers::pi;
}

std::optional<Worldmap> readworldmap(const QByteArray &compressed)
{
    using namespace worldmapfile;
    // Damaged data gives an empty array, which fails the signature test.
    const QByteArray raw = qUncompress(compressed);
    Reader in(raw);
    if (in.bytes(4) != "VMAP" || in.fixed<std::uint32_t>() != 1 || in.fixed<std::uint32_t>() != 2)
        return std::nullopt;
    Worldmap map;
    map.land = readlayer(in);
    map.countries = readlayer(in);
    if (!in.ok() || map.land.empty() || map.countries.empty())
        return std::nullopt;
    return map;
}

const Worldmap &worldmap()
{
    static const Worldmap map = [] {
        Q_INIT_RESOURCE(worldmap);
        QFile file(QStringLiteral(":/maps/worldmap.vmap"));
        if (!file.open(QIODevice::ReadOnly))
            return Worldmap{};
        return readworldmap(file.readAll()).value_or(Worldmap{});
    }();
    return map;
}
