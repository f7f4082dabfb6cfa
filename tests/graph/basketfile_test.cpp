// The graphics basket's file: value encodings, the record layout, lossless
// round trips and the refusal of damaged files.
#include "graph/basketfile.h"
#include "testsupport.h"

#include <QImage>
#include <gtest/gtest.h>
#include <cmath>

namespace basketfile_test {

namespace {

using namespace basketvalue;

// Pins the basket file format byte by byte and checks that reading undoes writing. Expected bytes
// are listed by hand and compared with what the value writers and basketfilebytes produce;
// readbasketfile turns bytes back into graphs. One graph with distinct values in its fields serves
// both the round trip and the test that cuts the file at each length. Damaged files are a valid
// start followed by a bad value, and each must be refused with a fitting reason while the list of
// graphs stays as it was.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(static_cast<char>(v));
    return out;
}

// Collects the output of a writer, which appends to the array it is given, so that one expression
// can yield the bytes of one or more values.
template <class F> QByteArray written(F write)
{
    QByteArray out;
    write(out);
    return out;
}

// A graph holding one object of every kind, each with its own field values,
// and settings that all differ from a new graph's.
std::unique_ptr<grcontext> everykind()
{
    auto g = std::make_unique<grcontext>();
    g->name = QStringLiteral("Süd-profile 1");
    g->thumbnail = QImage(80, 80, QImage::Format_ARGB32);
    g->thumbnail.fill(0xFF336699u);
    // Object k gets kind k, which lets the tests use a kind as an index into grobjects.
    for (int k = 0; k < otypecount; ++k) {
        grobject &o = g->grobjects.emplace_back();
        o.otyp = static_cast<otype>(k);
        // Each field is the one before it times -1.5, so no two fields of an object are equal and
        // a swapped pair shows. For k = 0, x1 is -0.1875 and y1 is 0.28125.
        double v = k + 0.125;
        for (double *f : {&o.x1, &o.y1, &o.z1, &o.x2, &o.y2, &o.z2, &o.x1r, &o.x2r, &o.y1r, &o.y2r, &o.z1r, &o.z2r, &o.r,
                          &o.a1, &o.a2, &o.fillValue})
            *f = v *= -1.5;
        // Object 3 has a negative width, which must come back unchanged like the others.
        o.width = k == 3 ? -1 : 0.1 * k;
        // The four channels differ, so a wrong channel order shows: k = 1 gives 0x80010203.
        o.Color = 0x80000000u + static_cast<TAlphaColor>(k) * 0x10203u;
        // The opacity is k itself. Object 0 is therefore fully transparent, and its colour
        // 0xABCDEF must still survive.
        o.fillColor = static_cast<TAlphaColor>(k) << 24 | 0xABCDEFu;
        // Stays within 0 to 5, because the reader refuses style 6.
        o.style = static_cast<TStrokeDash>(k % 6);
        o.text = k % 2 ? QStringLiteral("Text %1").arg(k) : QString();
        o.tag = k % 4 == 3 ? 10 : k % 4;
        // An image takes a fixed symbol number, since the reader checks that number for images and
        // refuses 9, for example.
        o.symbol = o.otyp == otype::Image ? 7 : k;
        // The periods 3 and 5 keep the two flags apart: object 3 is visible but not colormapped,
        // object 5 the reverse.
        o.visible = k % 3 == 0;
        o.colormapped = k % 5 == 0;
        // Kinds without point lists keep empty ones, so both the filled and the empty form are
        // written.
        if (ispointlistkind(o.otyp)) {
            o.pointlistx = TpointList(std::vector<double>{1.5, -2, 1e300});
            o.pointlisty = TpointList(std::vector<double>{0, 4.25, -1e-300});
        }
        if (o.otyp == otype::Matrix) {
            // Rows and columns differ in number and each value names its place, m[2][1] being
            // 21.5, so a transposed matrix cannot pass.
            TarrayDD m(4, 3);
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 3; ++j)
                    m[i][j] = i * 10 + j + 0.5;
            o.matrix = SharedData<TarrayDD>(m);
        }
        if (o.otyp == otype::Bbitmap) {
            // Width and height differ, so exchanging them would show.
            o.bitmap = QImage(5, 3, QImage::Format_ARGB32);
            o.bitmap.fill(0xFFFF8000u);
        }
    }
    g->height = 222;
    g->width = 333;
    g->xscalestart = -1.25;
    g->yscalestart = -7;
    g->ellipselevel = 90;
    g->symbolsize = 2.5;
    g->xscaleend = 12.5;
    g->yscaleend = 1e6;
    g->doublescalefact = 0.5;
    g->colorscalemin = -3;
    g->colorscalemax = 3;
    g->scalex = 17.75;
    g->scaley = 0.001;
    g->xlabeloffset = 0.5;
    g->M = 40000;
    g->vertfontrotation = 45;
    g->mintick = 3;
    g->mintick2 = 25;
    g->penwidth = 2;
    g->colorscheme = 4;
    g->fontsize = 9.5f;
    // Inverting the flags makes them differ from a new graph whatever its defaults are. Of the log
    // axes only logy is inverted, so exchanging the two shows as well.
    for (bool *b : {&g->xlabels, &g->grid, &g->centerAx, &g->polargrid, &g->colorscale, &g->ternary, &g->legend,
                    &g->absolutey, &g->negativey, &g->pointsymbols, &g->filledpoly, &g->blue, &g->nohorizaxis,
                    &g->doublescale, &g->flipaxes, &g->logy})
        *b = !*b;
    g->axes = g->colors = g->frame = false;
    g->xlabeltext = QStringLiteral("Depth (m)");
    // More than 255 characters, which do not fit the string form with a one-byte length.
    g->ylabeltext = QString(300, QLatin1Char('y'));
    g->title = QStringLiteral("日本");
    g->ternarylabel1 = QStringLiteral("A");
    g->ternarylabel2 = QStringLiteral("B");
    g->ternarylabel3 = QStringLiteral("C");
    g->font = QStringLiteral("DejaVu Sans");
    return g;
}

// Compares the fields that the file keeps; transparent is left out because it is not stored. The
// number k marks failures with the object they belong to.
void expectSameObject(const grobject &a, const grobject &b, int k)
{
    SCOPED_TRACE(k);
    EXPECT_EQ(a.otyp, b.otyp);
    for (auto f : {&grobject::x1, &grobject::y1, &grobject::z1, &grobject::x2, &grobject::y2, &grobject::z2,
                   &grobject::x1r, &grobject::x2r, &grobject::y1r, &grobject::y2r, &grobject::z1r, &grobject::z2r,
                   &grobject::r, &grobject::a1, &grobject::a2, &grobject::fillValue, &grobject::width})
        EXPECT_EQ(a.*f, b.*f);
    EXPECT_EQ(a.Color, b.Color);
    EXPECT_EQ(a.fillColor, b.fillColor);
    EXPECT_EQ(a.style, b.style);
    EXPECT_EQ(a.text, b.text);
    EXPECT_EQ(a.tag, b.tag);
    EXPECT_EQ(a.symbol, b.symbol);
    EXPECT_EQ(a.visible, b.visible);
    EXPECT_EQ(a.colormapped, b.colormapped);
    // Compares the contents of the shared lists, since a loaded object has lists of its own.
    EXPECT_EQ(*a.pointlistx, *b.pointlistx);
    EXPECT_EQ(*a.pointlisty, *b.pointlisty);
    EXPECT_TRUE(*a.matrix == *b.matrix);
    // Both pictures are brought to one format first, because the comparison is about pixels and a
    // loaded picture may use another format.
    EXPECT_EQ(a.bitmap.convertToFormat(QImage::Format_ARGB32), b.bitmap.convertToFormat(QImage::Format_ARGB32));
}

// Reads bytes that must be refused, into a basket that already holds a graph.
QString refusal(const QByteArray &file)
{
    // The graph already present reveals a reader that clears the list or appends part of a damaged
    // file before it fails.
    TbasketList graphs;
    graphs.push_back(std::make_unique<grcontext>());
    QString error;
    EXPECT_FALSE(readbasketfile(file, graphs, error));
    EXPECT_EQ(graphs.size(), 1u) << "the basket keeps what it had";
    EXPECT_FALSE(error.isEmpty());
    return error;
}

// The file of one graph named "" without thumbnail holding one object made
// by `object`, whose first part (16 doubles) is followed by `tail`.
QByteArray oneobjectfile(const QByteArray &tail)
{
    // In order: one graph, the empty name, no thumbnail, one object. With the 16 doubles of 9
    // bytes each, the tail starts at byte 11 + 144 = 155.
    QByteArray f = bytes({2, 1, 18, 0, 0, 0, 0, 2, 0, 2, 1});
    for (int i = 0; i < 16; ++i)
        writedouble(f, 0);
    return f + tail;
}

} // namespace

TEST(BasketFile, ValueEncodings)
{
    struct Case {
        QByteArray actual, expected;
    };
    // An integer takes the shortest form that holds it as a signed number: -128 still fits one
    // byte, 255 needs two, -32769 needs four and 0x100000000 eight. Multi-byte values have their
    // low byte first.
    const Case cases[] = {
        {written([](QByteArray &o) { writeinteger(o, 0); }), bytes({2, 0})},
        {written([](QByteArray &o) { writeinteger(o, -128); }), bytes({2, 0x80})},
        {written([](QByteArray &o) { writeinteger(o, 255); }), bytes({3, 0xFF, 0})},
        {written([](QByteArray &o) { writeinteger(o, -32769); }), bytes({4, 0xFF, 0x7F, 0xFF, 0xFF})},
        {written([](QByteArray &o) { writeinteger(o, 0x100000000LL); }), bytes({19, 0, 0, 0, 0, 1, 0, 0, 0})},
        {written([](QByteArray &o) { writedouble(o, 1.0); }), bytes({21, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F})},
        {written([](QByteArray &o) { writesingle(o, 1.0f); }), bytes({15, 0, 0, 0x80, 0x3F})},
        {written([](QByteArray &o) { writeboolean(o, true); writeboolean(o, false); }), bytes({9, 8})},
        {written([](QByteArray &o) { writestring(o, "abc"); }), bytes({6, 3, 'a', 'b', 'c'})},
        {written([](QByteArray &o) { writestring(o, {}); }), bytes({18, 0, 0, 0, 0})},
        // A non-ASCII letter: UTF-8 with a 4-byte length.
        {written([](QByteArray &o) { writestring(o, QStringLiteral("Süd")); }),
         bytes({20, 4, 0, 0, 0, 'S', 0xC3, 0xBC, 'd'})},
        // Three UTF-8 bytes per character are not shorter than UTF-16.
        {written([](QByteArray &o) { writestring(o, QStringLiteral("日")); }), bytes({18, 1, 0, 0, 0, 0xE5, 0x65})},
        {written([](QByteArray &o) { writebitmap(o, QImage()); }), bytes({2, 0})},
    };
    // Hex text makes a mismatch readable in the test output.
    for (const Case &c : cases)
        EXPECT_EQ(c.actual.toHex(' '), c.expected.toHex(' '));

    const QByteArray longName = written([](QByteArray &o) { writestring(o, QString(300, QLatin1Char('n'))); });
    // The length 300 is 0x012C, stored low byte first. One form byte, four length bytes and 300
    // letters make the 305 below.
    EXPECT_EQ(longName.left(5), bytes({12, 0x2C, 1, 0, 0}));
    EXPECT_EQ(longName.size(), 305);
}

TEST(BasketFile, EmptyBasketIsTheIntegerZero)
{
    const QByteArray file = basketfilebytes({});
    EXPECT_EQ(file, bytes({2, 0}));
    TbasketList graphs;
    QString error;
    EXPECT_TRUE(readbasketfile(file, graphs, error));
    EXPECT_TRUE(graphs.empty());
}

TEST(BasketFile, ObjectRecordLayout)
{
    TbasketList graphs;
    graphs.push_back(std::make_unique<grcontext>());
    grobject &o = graphs[0]->grobjects.emplace_back();
    o.otyp = otype::Matrix;
    o.Color = 0xFF000000u; // opaque black
    // The sizes are 4 by 3, but the file stores the last indexes 3 and 2.
    o.matrix = SharedData<TarrayDD>(TarrayDD(4, 3));
    const QByteArray file = basketfilebytes(graphs);

    // G, name "", no thumbnail, K = 1, then 16 doubles of 9 bytes.
    qsizetype at = 2 + 5 + 2 + 2 + 16 * 9;
    // Checks the bytes at the current place and moves past them. The place advances by the
    // expected size even after a mismatch, so one wrong value of the right length does not upset
    // the checks after it.
    auto next = [&](const QByteArray &expected) {
        EXPECT_EQ(file.mid(at, expected.size()).toHex(' '), expected.toHex(' ')) << "at byte " << at;
        at += expected.size();
    };
    // Colour and opacity are two separate integers. 255 is above 127 and so takes the two-byte
    // form.
    next(bytes({2, 0, 3, 0xFF, 0}));            // colour: red-green-blue 0, alpha 255
    next(bytes({2, 0, 2, 0}));                  // fill colour
    next(bytes({2, 0}));                        // style
    next(bytes({18, 0, 0, 0, 0}));              // text
    next(bytes({2, 0}));                        // tag
    next(bytes({2, static_cast<int>(otype::Matrix), 2, 0}));
    next(bytes({8}));                           // no picture
    next(bytes({2, 0, 8, 8}));                  // symbol; visible, colormapped
    at += 9;                                    // width
    // Lists also store their last index, so an empty one has -1, which is the byte 0xFF.
    next(bytes({2, 0xFF, 2, 0xFF}));            // empty point lists: -1 and no doubles
    next(bytes({9, 2, 3, 2, 2}));               // a matrix of m = 3, n = 2 ...
    // The matrix values are skipped here, but their number must be right for the next check to
    // meet the axis flags.
    at += 12 * 9;                               // ... and 12 doubles
    next(bytes({8, 8}));                        // linear x and y axes
    // 21 is the form byte of a double, with which the settings begin. Finding it here shows that
    // the object record has exactly the expected length.
    EXPECT_EQ(file.at(at), 21) << "the settings follow";

    TbasketList back;
    QString error;
    ASSERT_TRUE(readbasketfile(file, back, error)) << error.toStdString();
    EXPECT_EQ(back[0]->grobjects[0].Color, 0xFF000000u);
    // The stored last index 3 has to become 4 rows again.
    EXPECT_EQ(back[0]->grobjects[0].matrix->rows(), 4);
    EXPECT_EQ(back[0]->grobjects[0].matrix->cols(), 3);
}

TEST(BasketFile, RoundTripOfEveryObjectKindAndSetting)
{
    TbasketList graphs;
    graphs.push_back(everykind());
    graphs.push_back(std::make_unique<grcontext>());
    // Set on the source alone, to show below that the flag is lost on the way through the file.
    graphs[0]->grobjects[static_cast<int>(otype::Polygon)].transparent = true;
    const QByteArray file = basketfilebytes(graphs);

    TbasketList back;
    back.push_back(std::make_unique<grcontext>()); // loaded graphs come after those already there
    QString error;
    ASSERT_TRUE(readbasketfile(file, back, error)) << error.toStdString();
    ASSERT_EQ(back.size(), 3u);
    // Index 0 of the list holds the graph that was there before loading, so the first loaded one
    // is at 1.
    const grcontext &a = *graphs[0], &b = *back[1];
    EXPECT_EQ(b.name, a.name);
    EXPECT_EQ(b.thumbnail.convertToFormat(QImage::Format_ARGB32), a.thumbnail);
    ASSERT_EQ(b.grobjects.size(), a.grobjects.size());
    for (int k = 0; k < otypecount; ++k)
        expectSameObject(a.grobjects[k], b.grobjects[k], k);
    EXPECT_FALSE(b.grobjects[static_cast<int>(otype::Polygon)].transparent) << "not kept in the file";
    // Pointers to members let one loop compare fields of the same type. A new setting must be
    // added to the list for its type to be covered here.
    for (auto f : {&grcontext::height, &grcontext::width, &grcontext::xscalestart, &grcontext::yscalestart,
                   &grcontext::ellipselevel, &grcontext::symbolsize, &grcontext::xscaleend, &grcontext::yscaleend,
                   &grcontext::doublescalefact, &grcontext::colorscalemin, &grcontext::colorscalemax,
                   &grcontext::scalex, &grcontext::scaley, &grcontext::xlabeloffset})
        EXPECT_EQ(b.*f, a.*f);
    for (auto f : {&grcontext::M, &grcontext::vertfontrotation, &grcontext::mintick, &grcontext::mintick2,
                   &grcontext::penwidth, &grcontext::colorscheme})
        EXPECT_EQ(b.*f, a.*f);
    EXPECT_EQ(b.fontsize, a.fontsize);
    for (auto f : {&grcontext::xlabels, &grcontext::grid, &grcontext::axes, &grcontext::centerAx, &grcontext::colors,
                   &grcontext::polargrid, &grcontext::colorscale, &grcontext::ternary, &grcontext::legend,
                   &grcontext::absolutey, &grcontext::negativey, &grcontext::pointsymbols, &grcontext::filledpoly,
                   &grcontext::frame, &grcontext::blue, &grcontext::nohorizaxis, &grcontext::doublescale,
                   &grcontext::flipaxes, &grcontext::logx, &grcontext::logy})
        EXPECT_EQ(b.*f, a.*f);
    for (auto f : {&grcontext::xlabeltext, &grcontext::ylabeltext, &grcontext::title, &grcontext::ternarylabel1,
                   &grcontext::ternarylabel2, &grcontext::ternarylabel3, &grcontext::font})
        EXPECT_EQ(b.*f, a.*f);
    // Writing what was read gives the same bytes.
    back.erase(back.begin());
    // The earlier graph was removed first, so both lists hold the same two graphs. This also
    // covers the second graph, whose fields are not compared one by one.
    EXPECT_EQ(basketfilebytes(back), file);
}

// The log axes follow the objects; a file written before they were kept
// (settings straight after the objects) reads with linear axes.
TEST(BasketFile, LogAxesAndFilesWrittenWithoutThem)
{
    TbasketList graphs;
    graphs.push_back(std::make_unique<grcontext>());
    graphs[0]->logx = true;
    graphs[0]->yscaleend = 3;
    const QByteArray file = basketfilebytes(graphs);
    // Rebuilds the part before the log axes: graph count, name, missing thumbnail and an object
    // count of zero. Its size then gives the place of the axes.
    QByteArray head;
    writeinteger(head, 1);
    writestring(head, QString());
    writebitmap(head, QImage());
    writeinteger(head, 0);
    // Must stop the test on failure, since the offsets used below would otherwise be wrong.
    ASSERT_TRUE(file.startsWith(head));
    EXPECT_EQ(file.mid(head.size(), 2), bytes({True, False}));

    for (const bool old : {false, true}) {
        SCOPED_TRACE(old ? "without log axes" : "with log axes");
        QByteArray read = file;
        // Taking out the two flags puts the first setting straight after the objects. The two
        // forms can be told apart there, as a flag is the byte 8 or 9 and a double begins with 21.
        if (old)
            read.remove(head.size(), 2);
        TbasketList back;
        QString error;
        ASSERT_TRUE(readbasketfile(read, back, error)) << error.toStdString();
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0]->logx, !old);
        EXPECT_FALSE(back[0]->logy);
        // A setting behind the flags keeps its value in both forms, so the reader neither skipped
        // nor swallowed bytes.
        EXPECT_EQ(back[0]->yscaleend, 3);
    }
}

TEST(BasketFile, ReaderAcceptsEveryIntegerAndStringForm)
{
    // G as a 4-byte integer; a name as a Latin-1 long string; a thumbnail count
    // as a 2-byte 0; K as an 8-byte 0; then the settings.
    QByteArray f = bytes({4, 1, 0, 0, 0, 12, 2, 0, 0, 0, 'f', 0xE9, 3, 0, 0, 19, 0, 0, 0, 0, 0, 0, 0, 0});
    // With no flags before them, these doubles also mark the file as one without log axes.
    for (int i = 0; i < 14; ++i)
        writedouble(f, 2.5);
    // The values 1, 16, 256, 4096, 65536 and 1048576 pass through the one-, two- and four-byte
    // forms. The last is read as colorscheme.
    for (int i = 0; i < 6; ++i)
        writeinteger(f, 1 << (4 * i));
    writedouble(f, 12); // a double where a single is expected
    // Just the third flag is true, so axes must be set while grid, the second, must not. A shift
    // by one place would show.
    for (int i = 0; i < 19; ++i)
        writeboolean(f, i == 2);
    // The strings run from "a" to "g", so the seventh, font, must be "g".
    for (int i = 0; i < 7; ++i)
        f += bytes({6, 1, 'a' + i});
    TbasketList graphs;
    QString error;
    ASSERT_TRUE(readbasketfile(f, graphs, error)) << error.toStdString();
    ASSERT_EQ(graphs.size(), 1u);
    // The byte 0xE9 is é in Latin-1. Taken as UTF-8 it would be invalid.
    EXPECT_EQ(graphs[0]->name, QStringLiteral("fé"));
    EXPECT_EQ(graphs[0]->xscaleend, 2.5);
    EXPECT_EQ(graphs[0]->colorscheme, 1 << 20);
    EXPECT_EQ(graphs[0]->fontsize, 12.0f);
    EXPECT_TRUE(graphs[0]->axes);
    EXPECT_FALSE(graphs[0]->grid);
    EXPECT_EQ(graphs[0]->font, "g");
}

TEST(BasketFile, EveryCutShortFileIsRefused)
{
    TbasketList graphs;
    graphs.push_back(everykind());
    const QByteArray file = basketfilebytes(graphs);
    // Starts with the empty file and stops one byte short of the whole, which is valid. The graph
    // holds all object kinds, so cuts also fall inside pictures, matrices and point lists.
    for (qsizetype n = 0; n < file.size(); ++n) {
        TbasketList back;
        QString error;
        ASSERT_FALSE(readbasketfile(file.left(n), back, error)) << "cut at " << n;
        ASSERT_TRUE(back.empty());
    }
}

TEST(BasketFile, DamagedFilesAreRefusedWithTheirReason)
{
    // The reason is a piece of text that the error message must contain. A file refused by some
    // other check than the intended one therefore fails the test.
    struct Case {
        const char *what;
        QByteArray file;
        const char *reason;
    };
    // The largest 32-bit and 64-bit signed numbers. A reader that added one to such a count, or
    // multiplied it by an item size, before checking it could overflow and let it pass.
    const QByteArray huge = bytes({4, 0xFF, 0xFF, 0xFF, 0x7F});
    const QByteArray hugest = bytes({19, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F});
    // Each file is valid up to the value named by its case. Several bad values lie just past a
    // limit: the colour is 0x1000000, one more than 24 bits hold, the opacity is 256 and the line
    // style 6.
    const Case cases[] = {
        {"text file", QByteArray("Name\tValue\r\n"), "expected"},
        {"graph count", huge, "graph count"},
        {"negative graph count", bytes({2, 0xFF}), "graph count"},
        {"object count", bytes({2, 1, 18, 0, 0, 0, 0, 2, 0}) + hugest, "object count"},
        {"name length", bytes({2, 1, 20, 0xFF, 0xFF, 0xFF, 0x7F, 'x'}), "text of length"},
        {"picture size", bytes({2, 1, 6, 1, 'x'}) + huge, "picture"},
        {"damaged picture", bytes({2, 1, 6, 1, 'x', 2, 4, 'a', 'b', 'c', 'd'}), "damaged"},
        {"colour", oneobjectfile(bytes({4, 0, 0, 0, 1})), "colour"},
        {"opacity", oneobjectfile(bytes({2, 0, 3, 0, 1})), "opacity"},
        {"line style", oneobjectfile(bytes({2, 0, 2, 0, 2, 0, 2, 0, 2, 6})), "line style"},
        {"object kind", oneobjectfile(bytes({2, 0, 2, 0, 2, 0, 2, 0, 2, 0, 18, 0, 0, 0, 0, 2, 0, 2, 56})),
         "object kind 56"},
        {"image symbol",
         oneobjectfile(bytes({2, 0, 2, 0, 2, 0, 2, 0, 2, 0, 18, 0, 0, 0, 0, 2, 0, 2, static_cast<int>(otype::Image),
                              2, 0, 8, 2, 9})),
         "image symbol number 9"},
        {"point count",
         oneobjectfile(bytes({2, 0, 2, 0, 2, 0, 2, 0, 2, 0, 18, 0, 0, 0, 0, 2, 0, 2, 0, 2, 0, 8, 2, 0, 8, 8, 21, 0, 0, 0,
                              0, 0, 0, 0, 0}) +
                       huge),
         "point count"},
        {"matrix size",
         oneobjectfile(bytes({2, 0, 2, 0, 2, 0, 2, 0, 2, 0, 18, 0, 0, 0, 0, 2, 0, 2, 51, 2, 0, 8, 2, 0, 8, 8, 21, 0, 0, 0,
                              0, 0, 0, 0, 0, 2, 0xFF, 2, 0xFF, 9}) +
                       huge + huge),
         "matrix"},
        {"Boolean", oneobjectfile(bytes({2, 0, 2, 0, 2, 0, 2, 0, 2, 0, 18, 0, 0, 0, 0, 2, 0, 2, 0, 2, 0, 7})),
         "Boolean"},
    };
    for (const Case &c : cases) {
        // Zero bytes after the damage make the counts before it plausible.
        const QString error = refusal(c.file + QByteArray(2000, 0));
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << c.what << ": " << error.toStdString();
    }
}

} // namespace basketfile_test
