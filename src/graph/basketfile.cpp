/*
 * Encodes a list of graphs as a stream of tagged values and decodes it again. Values carry a
 * leading tag byte for their type and width but no field name, so the writing and the reading
 * functions must handle the fields in exactly the same order. A graph is its name, thumbnail,
 * object count, objects, log axes and settings. The reader checks counts and lengths against the
 * bytes left before it allocates for them, and reports bad data by an exception. readbasketfile()
 * turns that into a message and hands over graphs only when the whole file was decoded.
 */
#include "graph/basketfile.h"

#include "graph/graphlines.h"
#include "graph/graphsymbols.h"

#include "platform/textfile.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <limits>

namespace basketvalue {

namespace {

// The width of T decides how many bytes are written, so callers cast to the exact type that
// belongs to the tag. The conversion swaps bytes on big-endian machines only.
template <class T> void appendlittle(QByteArray &out, T v)
{
    const T le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char *>(&le), sizeof le);
}

void appendtag(QByteArray &out, Tag tag) { out.append(static_cast<char>(tag)); }

} // namespace

// Takes the narrowest form that holds the value: 100 takes 2 bytes with its tag, 200 takes 3,
// 40000 takes 5, and anything beyond 32 bits 9. The reader accepts each width wherever an integer
// is due.
void writeinteger(QByteArray &out, qint64 v)
{
    if (v >= -128 && v <= 127) {
        appendtag(out, Int8);
        out.append(static_cast<char>(static_cast<qint8>(v)));
    } else if (v >= -32768 && v <= 32767) {
        appendtag(out, Int16);
        appendlittle(out, static_cast<qint16>(v));
    } else if (v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max()) {
        appendtag(out, Int32);
        appendlittle(out, static_cast<qint32>(v));
    } else {
        appendtag(out, Int64);
        appendlittle(out, v);
    }
}

// The bit pattern is copied into an integer so that it can be put in byte order. Infinities,
// negative zero and the kinds of NaN thus come through unchanged.
void writedouble(QByteArray &out, double v)
{
    appendtag(out, Double);
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    appendlittle(out, bits);
}

void writesingle(QByteArray &out, float v)
{
    appendtag(out, Single);
    quint32 bits;
    std::memcpy(&bits, &v, sizeof bits);
    appendlittle(out, bits);
}

void writeboolean(QByteArray &out, bool v) { appendtag(out, v ? True : False); }

// Picks UTF-8 when it is shorter than UTF-16, otherwise UTF-16. "décor" has 5 units and 6 UTF-8
// bytes, and 6 < 10 gives UTF-8; a lone "é" has 2 bytes against 2 and goes out as a WideString, as
// does an empty text (0 < 0 is false).
void writestring(QByteArray &out, const QString &s)
{
    const QByteArray utf8 = s.toUtf8();
    const qsizetype L = utf8.size(), C = s.size();
    if (L < 2 * C) {
        // The two byte-string forms are read back as Windows-1252, which agrees with UTF-8 only
        // for ASCII. Any other character therefore needs the Utf8String tag.
        const bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) <= 127; });
        if (!ascii) {
            appendtag(out, Utf8String);
            appendlittle(out, static_cast<qint32>(L));
        } else if (L <= 255) {
            appendtag(out, ShortString);
            out.append(static_cast<char>(L));
        } else {
            appendtag(out, LongString);
            appendlittle(out, static_cast<qint32>(L));
        }
        out.append(utf8);
        return;
    }
    appendtag(out, WideString);
    // This length counts UTF-16 units, not bytes; a character outside the basic plane counts as
    // two.
    appendlittle(out, static_cast<qint32>(C));
    for (QChar c : s)
        appendlittle(out, c.unicode());
}

void writebitmap(QByteArray &out, const QImage &image)
{
    QByteArray png;
    if (!image.isNull()) {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    // A null image becomes the size 0 with no bytes after it, which readbitmap() turns back into a
    // null image.
    writeinteger(out, png.size());
    out.append(png);
}

} // namespace basketvalue

namespace {

using namespace basketvalue;

// The smallest encodings of a graph record and of an object record, so that
// a count read from the file can be checked against the bytes that are left
// before anything is allocated for it. Integers take at least 2 bytes,
// strings 2, doubles 9, singles 5 and Booleans 1.
constexpr qint64 minObjectBytes = 16 * 9 + 4 * 2 + 2 + 2 + 2 + 2 * 2 + 1 + 2 + 2 * 1 + 9 + 2 * 2 + 1;
// The factors count the fields in eachsetting(): 14 doubles, 6 integers, one single, 19 Booleans
// and 7 strings, 176 bytes in all. They must follow any change there, since a minimum that is too
// large would refuse valid files.
constexpr qint64 minSettingsBytes = 14 * 9 + 6 * 2 + 5 + 19 * 1 + 7 * 2;
// The name, an empty thumbnail's size and the object count take 2 bytes each, which gives 182. The
// log-axis Booleans are not counted because older files lack them.
constexpr qint64 minGraphBytes = 2 + 2 + 2 + minSettingsBytes;

// Why a file was refused.
struct BasketFileError {
    QString reason;
};

// A cursor over the file's bytes: each read checks the tag, takes the value and moves pos_ on. A
// failed read throws and leaves pos_ wherever it got to, so reading cannot be resumed after it.
class BasketReader {
public:
    explicit BasketReader(const QByteArray &bytes) : data_(bytes) {}

    qint64 left() const { return data_.size() - pos_; }

    qint64 readinteger()
    {
        switch (readtag()) {
        // The bytes are taken unsigned and cast to the signed type of the same width, which
        // restores the sign: the byte 0xFF is 255 and then -1.
        case Int8: return static_cast<qint8>(take<quint8>());
        case Int16: return static_cast<qint16>(take<quint16>());
        case Int32: return static_cast<qint32>(take<quint32>());
        case Int64: return static_cast<qint64>(take<quint64>());
        default: return badtag("an integer");
        }
    }

    // An integer within lo..hi; `what` names it in the message.
    int readinteger(qint64 lo, qint64 hi, const char *what)
    {
        // The range is checked on the 64-bit value, before the cast to int could cut it down to
        // something that looks valid.
        const qint64 v = readinteger();
        if (v < lo || v > hi)
            fail(QStringLiteral("%1 %2 is out of range").arg(QLatin1String(what)).arg(v));
        return static_cast<int>(v);
    }

    int readint() { return readinteger(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), "a number"); }

    // A count of records needing at least minBytes each.
    int readcount(qint64 minBytes, const char *what)
    {
        // Dividing the bytes left avoids the overflow that n * minBytes could run into. With 1000
        // bytes left and 182 per graph, at most 5 graphs are accepted.
        const qint64 n = readinteger();
        if (n < 0 || n > left() / minBytes)
            fail(QStringLiteral("the %1 count %2 does not fit the file").arg(QLatin1String(what)).arg(n));
        return static_cast<int>(n);
    }

    double readdouble()
    {
        if (readtag() != Double)
            badtag("a number");
        return frombits<double>(take<quint64>());
    }

    float readsingle()
    {
        // A value stored as a double is accepted too and narrowed to float.
        switch (readtag()) {
        case Single: return static_cast<float>(frombits<float>(take<quint32>()));
        case Double: return static_cast<float>(frombits<double>(take<quint64>()));
        default: return badtag("a number");
        }
    }

    bool readboolean()
    {
        switch (readtag()) {
        case True: return true;
        case False: return false;
        default: return badtag("a Boolean");
        }
    }

    QString readstring()
    {
        switch (readtag()) {
        case ShortString: return platform::decodeWindows1252(takebytes(take<quint8>()));
        case LongString: return platform::decodeWindows1252(takebytes(readlength(1)));
        case Utf8String: return QString::fromUtf8(takebytes(readlength(1)));
        case WideString: {
            // The length is checked at two bytes per unit before the string is allocated, so a
            // damaged length cannot request a huge buffer.
            const qint64 n = readlength(2);
            QString s(n, Qt::Uninitialized);
            for (qint64 i = 0; i < n; ++i)
                s[i] = QChar(take<quint16>());
            return s;
        }
        default: badtag("a text"); return {};
        }
    }

    QImage readbitmap()
    {
        const qint64 n = readinteger();
        if (n < 0 || n > left())
            fail(QStringLiteral("a picture of %1 bytes does not fit the file").arg(n));
        if (n == 0)
            return {};
        QByteArray png = takebytes(n);
        QBuffer buffer(&png);
        // Only the PNG decoder sees the bytes, whatever they look like.
        QImageReader reader(&buffer, "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        // A picture that announces bytes must decode; a null image is accepted only for size 0.
        if (image.isNull())
            fail(QStringLiteral("a picture is damaged"));
        return image;
    }

    // count + 1 doubles, count read from the file (-1 for none).
    std::vector<double> readdoubles()
    {
        // The stored number is the last index, one less than the count, and each double takes 9
        // bytes with its tag. With 27 bytes left, 2 is accepted (three doubles) and 3 is refused.
        const qint64 last = readinteger();
        if (last < -1 || last >= left() / 9)
            fail(QStringLiteral("a point count %1 does not fit the file").arg(last));
        std::vector<double> v(static_cast<size_t>(last + 1));
        for (double &x : v)
            x = readdouble();
        return v;
    }

    TarrayDD readmatrix()
    {
        // Both numbers are last indices, rows first, so -1 means no rows or no columns.
        const qint64 m = readinteger(), n = readinteger();
        const qint64 fits = left() / 9; // doubles left in the file
        // Bounding m and n first keeps m + 1 and n + 1 from overflowing, and the division replaces
        // a product that could. With room for 10 doubles, 3 by 3 passes (3 > 10 / 3 is false) and
        // 4 by 3 is refused. The test n >= 0 keeps the divisor from being 0.
        if (m < -1 || n < -1 || m >= fits || n >= fits || (n >= 0 && m + 1 > fits / (n + 1)))
            fail(QStringLiteral("a matrix of %1 by %2 does not fit the file").arg(m + 1).arg(n + 1));
        TarrayDD matrix(static_cast<int>(m + 1), static_cast<int>(n + 1));
        for (int i = 0; i <= m; ++i)
            for (int j = 0; j <= n; ++j)
                matrix[i][j] = readdouble();
        return matrix;
    }

    // Whether a Boolean comes next (false at the end of the file).
    bool booleannext() const
    {
        if (left() < 1)
            return false;
        // Only looks at the tag: pos_ stays, so the next read still finds it.
        const auto tag = static_cast<unsigned char>(data_[pos_]);
        return tag == True || tag == False;
    }

    [[noreturn]] static void fail(const QString &reason) { throw BasketFileError{reason}; }

private:
    unsigned char readtag() { return take<quint8>(); }

    template <class T> T take()
    {
        if (left() < static_cast<qint64>(sizeof(T)))
            fail(QStringLiteral("the file ends too early"));
        T v;
        // Copied rather than read through a cast pointer, because pos_ can be at any alignment.
        std::memcpy(&v, data_.constData() + pos_, sizeof v);
        pos_ += sizeof v;
        return qFromLittleEndian(v);
    }

    QByteArray takebytes(qint64 n)
    {
        // n must not be negative here, since mid() would take that as everything up to the end.
        // The callers pass a one-byte length or a number they have already checked.
        if (n > left())
            fail(QStringLiteral("the file ends too early"));
        const QByteArray part = data_.mid(pos_, n);
        pos_ += n;
        return part;
    }

    // A length in units of unitBytes, checked against the bytes left.
    qint64 readlength(qint64 unitBytes)
    {
        // Read as a signed 32-bit number, so a length with its top bit set turns negative and is
        // refused.
        const qint64 n = static_cast<qint32>(take<quint32>());
        if (n < 0 || n > left() / unitBytes)
            fail(QStringLiteral("a text of length %1 does not fit the file").arg(n));
        return n;
    }

    template <class F, class Bits> static double frombits(Bits bits)
    {
        F v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }

    // Never returns, as fail() throws. The int result only lets the callers write it as a return
    // value.
    int badtag(const char *expected)
    {
        // The tag has already been taken, so pos_ - 1 is its own position, counted from 0.
        fail(QStringLiteral("%1 was expected at byte %2").arg(QLatin1String(expected)).arg(pos_ - 1));
    }

    // A reference, not a copy: the array must outlive the reader.
    const QByteArray &data_;
    qint64 pos_ = 0;
};

// A colour as its red-green-blue part and its alpha part.
void writecolor(QByteArray &out, TAlphaColor c)
{
    // 0xFF336699 is written as 0x336699 and then 255. readcolor() takes them in this order and
    // checks each against its range before joining them.
    writeinteger(out, c % 0x1000000u);
    writeinteger(out, c / 0x1000000u);
}

TAlphaColor readcolor(BasketReader &r)
{
    const auto rgb = static_cast<TAlphaColor>(r.readinteger(0, 0xFFFFFF, "a colour"));
    const auto alpha = static_cast<TAlphaColor>(r.readinteger(0, 255, "a colour's opacity"));
    return rgb + alpha * 0x1000000u;
}

void writepoints(QByteArray &out, const std::vector<double> &points)
{
    // An empty list is written as -1, the form readdoubles() expects.
    writeinteger(out, static_cast<qint64>(points.size()) - 1);
    for (double v : points)
        writedouble(out, v);
}

void writeobject(QByteArray &out, const grobject &o)
{
    // This sequence is the file layout. readobject() has to list the same fields in the same
    // order: two swapped doubles would be read without any error.
    for (double v : {o.x1, o.y1, o.z1, o.x2, o.y2, o.z2, o.x1r, o.x2r, o.y1r, o.y2r, o.z1r, o.z2r, o.r, o.a1, o.a2,
                     o.fillValue})
        writedouble(out, v);
    writecolor(out, o.Color);
    writecolor(out, o.fillColor);
    writeinteger(out, static_cast<int>(o.style));
    writestring(out, o.text);
    writeinteger(out, o.tag);
    writeinteger(out, static_cast<int>(o.otyp));
    // A fixed 0 that readobject() reads and drops. It has to stay, or all later fields would be
    // read one place off.
    writeinteger(out, 0);
    const bool picture = o.otyp == otype::Bbitmap;
    // The flag tells the reader whether a picture follows; readobject() goes by it and not by the
    // object kind.
    writeboolean(out, picture);
    if (picture)
        writebitmap(out, o.bitmap);
    writeinteger(out, o.symbol);
    writeboolean(out, o.visible);
    writeboolean(out, o.colormapped);
    writedouble(out, o.width);
    writepoints(out, *o.pointlistx);
    writepoints(out, *o.pointlisty);
    const bool matrix = o.otyp == otype::Matrix;
    writeboolean(out, matrix);
    if (matrix) {
        const TarrayDD &m = *o.matrix;
        // Last indices and then the values row by row, as readmatrix() takes them.
        writeinteger(out, m.rows() - 1);
        writeinteger(out, m.cols() - 1);
        for (int i = 0; i < m.rows(); ++i)
            for (int j = 0; j < m.cols(); ++j)
                writedouble(out, m[i][j]);
    }
}

grobject readobject(BasketReader &r)
{
    grobject o;
    for (double *v : {&o.x1, &o.y1, &o.z1, &o.x2, &o.y2, &o.z2, &o.x1r, &o.x2r, &o.y1r, &o.y2r, &o.z1r, &o.z2r, &o.r,
                      &o.a1, &o.a2, &o.fillValue})
        *v = r.readdouble();
    o.Color = readcolor(r);
    o.fillColor = readcolor(r);
    // Checked before the cast, so that no value beyond the last line style gets into the enum.
    o.style = static_cast<TStrokeDash>(r.readinteger(0, static_cast<int>(TStrokeDash::Custom), "a line style"));
    o.text = r.readstring();
    o.tag = r.readint();
    o.otyp = static_cast<otype>(r.readinteger(0, otypecount - 1, "an object kind"));
    r.readint();
    if (r.readboolean())
        o.bitmap = r.readbitmap();
    o.symbol = r.readint();
    // Only image objects are held to the symbols 1 to 8; other kinds keep whatever number the file
    // has. The test needs otyp, which is read earlier.
    if (o.otyp == otype::Image && (o.symbol < 1 || o.symbol > 8))
        BasketReader::fail(QStringLiteral("an image symbol number %1 is out of range").arg(o.symbol));
    o.visible = r.readboolean();
    o.colormapped = r.readboolean();
    o.width = r.readdouble();
    o.pointlistx = TpointList(r.readdoubles());
    o.pointlisty = TpointList(r.readdoubles());
    if (r.readboolean())
        o.matrix = SharedData<TarrayDD>(r.readmatrix());
    return o;
}

// The graph settings the file keeps, in the file's order.
template <class Graph, class F> void eachsetting(Graph &g, F &&f)
{
    // One list serves both directions: SettingsWriter takes the fields' values, SettingsReader
    // references to assign to. Reordering or adding an entry changes the file layout. The first
    // entry must not be a Boolean, because readgraph() tells files without log axes by the tag
    // found here.
    for (auto *v : {&g.height, &g.width, &g.xscalestart, &g.yscalestart, &g.ellipselevel, &g.symbolsize, &g.xscaleend,
                    &g.yscaleend, &g.doublescalefact, &g.colorscalemin, &g.colorscalemax, &g.scalex, &g.scaley,
                    &g.xlabeloffset})
        f.doubles(*v);
    for (auto *v : {&g.M, &g.vertfontrotation, &g.mintick, &g.mintick2, &g.penwidth, &g.colorscheme})
        f.integers(*v);
    f.single(g.fontsize);
    for (auto *v : {&g.xlabels, &g.grid, &g.axes, &g.centerAx, &g.colors, &g.polargrid, &g.colorscale, &g.ternary,
                    &g.legend, &g.absolutey, &g.negativey, &g.pointsymbols, &g.filledpoly, &g.frame, &g.blue,
                    &g.nohorizaxis, &g.doublescale, &g.flipaxes, &g.svg})
        f.booleans(*v);
    for (auto *v : {&g.xlabeltext, &g.ylabeltext, &g.title, &g.ternarylabel1, &g.ternarylabel2, &g.ternarylabel3,
                    &g.font})
        f.strings(*v);
}

struct SettingsWriter {
    QByteArray &out;
    void doubles(double v) { writedouble(out, v); }
    void integers(int v) { writeinteger(out, v); }
    void single(float v) { writesingle(out, v); }
    void booleans(bool v) { writeboolean(out, v); }
    void strings(const QString &v) { writestring(out, v); }
};

// The reading twin of SettingsWriter, with the same method names so that eachsetting() can call
// either. It refers to the caller's reader, so the settings are taken from where that one stands.
struct SettingsReader {
    BasketReader &r;
    void doubles(double &v) { v = r.readdouble(); }
    void integers(int &v) { v = r.readint(); }
    void single(float &v) { v = r.readsingle(); }
    void booleans(bool &v) { v = r.readboolean(); }
    void strings(QString &v) { v = r.readstring(); }
};

std::unique_ptr<grcontext> readgraph(BasketReader &r)
{
    auto g = std::make_unique<grcontext>();
    g->name = r.readstring();
    g->thumbnail = r.readbitmap();
    const int K = r.readcount(minObjectBytes, "object");
    for (int k = 0; k < K; ++k)
        g->grobjects.push_back(readobject(r));
    // Files written before the log axes were kept go on with the settings,
    // whose first is a number.
    if (r.booleannext()) {
        // Both flags are present or neither is: once the first is found, the second is required.
        g->logx = r.readboolean();
        g->logy = r.readboolean();
    }
    eachsetting(*g, SettingsReader{r});
    // A graph read from a file is never being exported.
    g->svg = false;
    return g;
}

} // namespace

QByteArray basketfilebytes(const TbasketList &graphs)
{
    QByteArray out;
    writeinteger(out, static_cast<qint64>(graphs.size()));
    for (const auto &g : graphs) {
        writestring(out, g->name);
        writebitmap(out, g->thumbnail);
        // A series of points is written as its points, a series of
        // segments as its lines.
        qint64 count = 0;
        // The count must equal the number of writeobject() calls below, or the reader would take
        // settings for objects. One text, a series of 5 points and a series of 3 segments give 1 +
        // 5 + 3 = 9, and they come back as nine separate objects.
        for (const grobject &o : g->grobjects)
            count += o.otyp == otype::Points     ? static_cast<qint64>(o.points->size())
                     : o.otyp == otype::Segments ? static_cast<qint64>(o.segments->size())
                                                 : 1;
        writeinteger(out, count);
        for (const grobject &o : g->grobjects)
            if (o.otyp == otype::Points)
                for (const grobject &point : pointobjects(o))
                    writeobject(out, point);
            else if (o.otyp == otype::Segments)
                for (size_t k = 0; k < o.segments->size(); ++k)
                    writeobject(out, lineobject(o, k));
            else
                writeobject(out, o);
        // The log axes: the objects are in data units, the viewport in
        // the axes' units.
        writeboolean(out, g->logx);
        writeboolean(out, g->logy);
        eachsetting(*g, SettingsWriter{out});
    }
    return out;
}

bool readbasketfile(const QByteArray &bytes, TbasketList &graphs, QString &error)
{
    BasketReader r(bytes);
    // Graphs are collected here first, so an error in a later graph leaves the caller's list as it
    // was.
    TbasketList read;
    try {
        const int G = r.readcount(minGraphBytes, "graph");
        for (int g = 0; g < G; ++g)
            read.push_back(readgraph(r));
    } catch (const BasketFileError &e) {
        // Every refusal by the reader ends here, with its reason put into the message; other kinds
        // of exception pass through to the caller.
        error = QStringLiteral("This is not a graphics basket file, or it is damaged: %1.").arg(e.reason);
        return false;
    }
    // The graphs are appended, and what the list already held stays in front.
    for (auto &g : read)
        graphs.push_back(std::move(g));
    return true;
}
