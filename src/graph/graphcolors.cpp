/*
 * Turns numbers into colours and draws the two keys that explain them, the colour scale right of
 * the plot area and the legend above it. gradientcolor places a value between grc's colorscalemin
 * and colorscalemax and is also what paints the bar, so data coloured through it and the scale
 * agree. Each key has a room function that measures and a draw function that works out the same
 * ticks or layout again, so both need the same font on the canvas and unchanged scale limits or
 * names in between. Drawing goes to the canvas and, where grc has svg or pdf set, is repeated
 * there, with PDF heights counted from the bottom.
 */
#include "graph/graphcolors.h"

#include "graph/graphaxes.h"
#include "graph/graphcanvas.h"
#include "graph/graphdocs.h"
#include "graph/graphviewport.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The published viridis colour map: red, green, blue in [0, 1].
const double viridis[256][3] = {
    {0.267004, 0.004874, 0.329415}, {0.26851, 0.009605, 0.335427},
    {0.269944, 0.014625, 0.341379}, {0.271305, 0.019942, 0.347269},
    {0.272594, 0.025563, 0.353093}, {0.273809, 0.031497, 0.358853},
    {0.274952, 0.037752, 0.364543}, {0.276022, 0.044167, 0.370164},
    {0.277018, 0.050344, 0.375715}, {0.277941, 0.056324, 0.381191},
    {0.278791, 0.062145, 0.386592}, {0.279566, 0.067836, 0.391917},
    {0.280267, 0.073417, 0.397163}, {0.280894, 0.078907, 0.402329},
    {0.281446, 0.08432, 0.407414}, {0.281924, 0.089666, 0.412415},
    {0.282327, 0.094955, 0.417331}, {0.282656, 0.100196, 0.42216},
    {0.28291, 0.105393, 0.426902}, {0.283091, 0.110553, 0.431554},
    {0.283197, 0.11568, 0.436115}, {0.283229, 0.120777, 0.440584},
    {0.283187, 0.125848, 0.44496}, {0.283072, 0.130895, 0.449241},
    {0.282884, 0.13592, 0.453427}, {0.282623, 0.140926, 0.457517},
    {0.28229, 0.145912, 0.46151}, {0.281887, 0.150881, 0.465405},
    {0.281412, 0.155834, 0.469201}, {0.280868, 0.160771, 0.472899},
    {0.280255, 0.165693, 0.476498}, {0.279574, 0.170599, 0.479997},
    {0.278826, 0.17549, 0.483397}, {0.278012, 0.180367, 0.486697},
    {0.277134, 0.185228, 0.489898}, {0.276194, 0.190074, 0.493001},
    {0.275191, 0.194905, 0.496005}, {0.274128, 0.199721, 0.498911},
    {0.273006, 0.20452, 0.501721}, {0.271828, 0.209303, 0.504434},
    {0.270595, 0.214069, 0.507052}, {0.269308, 0.218818, 0.509577},
    {0.267968, 0.223549, 0.512008}, {0.26658, 0.228262, 0.514349},
    {0.265145, 0.232956, 0.516599}, {0.263663, 0.237631, 0.518762},
    {0.262138, 0.242286, 0.520837}, {0.260571, 0.246922, 0.522828},
    {0.258965, 0.251537, 0.524736}, {0.257322, 0.25613, 0.526563},
    {0.255645, 0.260703, 0.528312}, {0.253935, 0.265254, 0.529983},
    {0.252194, 0.269783, 0.531579}, {0.250425, 0.27429, 0.533103},
    {0.248629, 0.278775, 0.534556}, {0.246811, 0.283237, 0.535941},
    {0.244972, 0.287675, 0.53726}, {0.243113, 0.292092, 0.538516},
    {0.241237, 0.296485, 0.539709}, {0.239346, 0.300855, 0.540844},
    {0.237441, 0.305202, 0.541921}, {0.235526, 0.309527, 0.542944},
    {0.233603, 0.313828, 0.543914}, {0.231674, 0.318106, 0.544834},
    {0.229739, 0.322361, 0.545706}, {0.227802, 0.326594, 0.546532},
    {0.225863, 0.330805, 0.547314}, {0.223925, 0.334994, 0.548053},
    {0.221989, 0.339161, 0.548752}, {0.220057, 0.343307, 0.549413},
    {0.21813, 0.347432, 0.550038}, {0.21621, 0.351535, 0.550627},
    {0.214298, 0.355619, 0.551184}, {0.212395, 0.359683, 0.55171},
    {0.210503, 0.363727, 0.552206}, {0.208623, 0.367752, 0.552675},
    {0.206756, 0.371758, 0.553117}, {0.204903, 0.375746, 0.553533},
    {0.203063, 0.379716, 0.553925}, {0.201239, 0.38367, 0.554294},
    {0.19943, 0.387607, 0.554642}, {0.197636, 0.391528, 0.554969},
    {0.19586, 0.395433, 0.555276}, {0.1941, 0.399323, 0.555565},
    {0.192357, 0.403199, 0.555836}, {0.190631, 0.407061, 0.556089},
    {0.188923, 0.41091, 0.556326}, {0.187231, 0.414746, 0.556547},
    {0.185556, 0.41857, 0.556753}, {0.183898, 0.422383, 0.556944},
    {0.182256, 0.426184, 0.55712}, {0.180629, 0.429975, 0.557282},
    {0.179019, 0.433756, 0.55743}, {0.177423, 0.437527, 0.557565},
    {0.175841, 0.44129, 0.557685}, {0.174274, 0.445044, 0.557792},
    {0.172719, 0.448791, 0.557885}, {0.171176, 0.45253, 0.557965},
    {0.169646, 0.456262, 0.55803}, {0.168126, 0.459988, 0.558082},
    {0.166617, 0.463708, 0.558119}, {0.165117, 0.467423, 0.558141},
    {0.163625, 0.471133, 0.558148}, {0.162142, 0.474838, 0.55814},
    {0.160665, 0.47854, 0.558115}, {0.159194, 0.482237, 0.558073},
    {0.157729, 0.485932, 0.558013}, {0.15627, 0.489624, 0.557936},
    {0.154815, 0.493313, 0.55784}, {0.153364, 0.497, 0.557724},
    {0.151918, 0.500685, 0.557587}, {0.150476, 0.504369, 0.55743},
    {0.149039, 0.508051, 0.55725}, {0.147607, 0.511733, 0.557049},
    {0.14618, 0.515413, 0.556823}, {0.144759, 0.519093, 0.556572},
    {0.143343, 0.522773, 0.556295}, {0.141935, 0.526453, 0.555991},
    {0.140536, 0.530132, 0.555659}, {0.139147, 0.533812, 0.555298},
    {0.13777, 0.537492, 0.554906}, {0.136408, 0.541173, 0.554483},
    {0.135066, 0.544853, 0.554029}, {0.133743, 0.548535, 0.553541},
    {0.132444, 0.552216, 0.553018}, {0.131172, 0.555899, 0.552459},
    {0.129933, 0.559582, 0.551864}, {0.128729, 0.563265, 0.551229},
    {0.127568, 0.566949, 0.550556}, {0.126453, 0.570633, 0.549841},
    {0.125394, 0.574318, 0.549086}, {0.124395, 0.578002, 0.548287},
    {0.123463, 0.581687, 0.547445}, {0.122606, 0.585371, 0.546557},
    {0.121831, 0.589055, 0.545623}, {0.121148, 0.592739, 0.544641},
    {0.120565, 0.596422, 0.543611}, {0.120092, 0.600104, 0.54253},
    {0.119738, 0.603785, 0.5414}, {0.119512, 0.607464, 0.540218},
    {0.119423, 0.611141, 0.538982}, {0.119483, 0.614817, 0.537692},
    {0.119699, 0.61849, 0.536347}, {0.120081, 0.622161, 0.534946},
    {0.120638, 0.625828, 0.533488}, {0.12138, 0.629492, 0.531973},
    {0.122312, 0.633153, 0.530398}, {0.123444, 0.636809, 0.528763},
    {0.12478, 0.640461, 0.527068}, {0.126326, 0.644107, 0.525311},
    {0.128087, 0.647749, 0.523491}, {0.130067, 0.651384, 0.521608},
    {0.132268, 0.655014, 0.519661}, {0.134692, 0.658636, 0.517649},
    {0.137339, 0.662252, 0.515571}, {0.14021, 0.665859, 0.513427},
    {0.143303, 0.669459, 0.511215}, {0.146616, 0.67305, 0.508936},
    {0.150148, 0.676631, 0.506589}, {0.153894, 0.680203, 0.504172},
    {0.157851, 0.683765, 0.501686}, {0.162016, 0.687316, 0.499129},
    {0.166383, 0.690856, 0.496502}, {0.170948, 0.694384, 0.493803},
    {0.175707, 0.6979, 0.491033}, {0.180653, 0.701402, 0.488189},
    {0.185783, 0.704891, 0.485273}, {0.19109, 0.708366, 0.482284},
    {0.196571, 0.711827, 0.479221}, {0.202219, 0.715272, 0.476084},
    {0.20803, 0.718701, 0.472873}, {0.214, 0.722114, 0.469588},
    {0.220124, 0.725509, 0.466226}, {0.226397, 0.728888, 0.462789},
    {0.232815, 0.732247, 0.459277}, {0.239374, 0.735588, 0.455688},
    {0.24607, 0.73891, 0.452024}, {0.252899, 0.742211, 0.448284},
    {0.259857, 0.745492, 0.444467}, {0.266941, 0.748751, 0.440573},
    {0.274149, 0.751988, 0.436601}, {0.281477, 0.755203, 0.432552},
    {0.288921, 0.758394, 0.428426}, {0.296479, 0.761561, 0.424223},
    {0.304148, 0.764704, 0.419943}, {0.311925, 0.767822, 0.415586},
    {0.319809, 0.770914, 0.411152}, {0.327796, 0.77398, 0.40664},
    {0.335885, 0.777018, 0.402049}, {0.344074, 0.780029, 0.397381},
    {0.35236, 0.783011, 0.392636}, {0.360741, 0.785964, 0.387814},
    {0.369214, 0.788888, 0.382914}, {0.377779, 0.791781, 0.377939},
    {0.386433, 0.794644, 0.372886}, {0.395174, 0.797475, 0.367757},
    {0.404001, 0.800275, 0.362552}, {0.412913, 0.803041, 0.357269},
    {0.421908, 0.805774, 0.35191}, {0.430983, 0.808473, 0.346476},
    {0.440137, 0.811138, 0.340967}, {0.449368, 0.813768, 0.335384},
    {0.458674, 0.816363, 0.329727}, {0.468053, 0.818921, 0.323998},
    {0.477504, 0.821444, 0.318195}, {0.487026, 0.823929, 0.312321},
    {0.496615, 0.826376, 0.306377}, {0.506271, 0.828786, 0.300362},
    {0.515992, 0.831158, 0.294279}, {0.525776, 0.833491, 0.288127},
    {0.535621, 0.835785, 0.281908}, {0.545524, 0.838039, 0.275626},
    {0.555484, 0.840254, 0.269281}, {0.565498, 0.84243, 0.262877},
    {0.575563, 0.844566, 0.256415}, {0.585678, 0.846661, 0.249897},
    {0.595839, 0.848717, 0.243329}, {0.606045, 0.850733, 0.236712},
    {0.616293, 0.852709, 0.230052}, {0.626579, 0.854645, 0.223353},
    {0.636902, 0.856542, 0.21662}, {0.647257, 0.8584, 0.209861},
    {0.657642, 0.860219, 0.203082}, {0.668054, 0.861999, 0.196293},
    {0.678489, 0.863742, 0.189503}, {0.688944, 0.865448, 0.182725},
    {0.699415, 0.867117, 0.175971}, {0.709898, 0.868751, 0.169257},
    {0.720391, 0.87035, 0.162603}, {0.730889, 0.871916, 0.156029},
    {0.741388, 0.873449, 0.149561}, {0.751884, 0.874951, 0.143228},
    {0.762373, 0.876424, 0.137064}, {0.772852, 0.877868, 0.131109},
    {0.783315, 0.879285, 0.125405}, {0.79376, 0.880678, 0.120005},
    {0.804182, 0.882046, 0.114965}, {0.814576, 0.883393, 0.110347},
    {0.82494, 0.88472, 0.106217}, {0.83527, 0.886029, 0.102646},
    {0.845561, 0.887322, 0.099702}, {0.85581, 0.888601, 0.097452},
    {0.866013, 0.889868, 0.095953}, {0.876168, 0.891125, 0.09525},
    {0.886271, 0.892374, 0.095374}, {0.89632, 0.893616, 0.096335},
    {0.906311, 0.894855, 0.098125}, {0.916242, 0.896091, 0.100717},
    {0.926106, 0.89733, 0.104071}, {0.935904, 0.89857, 0.108131},
    {0.945636, 0.899815, 0.112838}, {0.9553, 0.901065, 0.118128},
    {0.964894, 0.902323, 0.123941}, {0.974417, 0.90359, 0.130215},
    {0.983868, 0.904867, 0.136897}, {0.993248, 0.906157, 0.143936},
};

// Fractions are cut off, not rounded, so the gradients scale by slightly more than 255 where they
// must reach it: 255.9 gives 255, while 254.9 would give 254.
int truncByte(double v)
{
    // Written as a negated comparison so that NaN also ends here as 0; the cast below would be
    // undefined for it.
    if (!(v > 0))
        return 0;
    // The upper limit is tested before the cast, because converting a double too large for int is
    // undefined.
    return v >= 255 ? 255 : static_cast<int>(v);
}

// Packs the channels as alpha, red, green, blue from the high byte down, with alpha full. Each
// channel is clamped first, so a value outside 0 to 255 cannot spill into its neighbour's bits.
TAlphaColor opaque(int r, int g, int b)
{
    return 0xFF000000u | (TAlphaColor(truncByte(r)) << 16) | (TAlphaColor(truncByte(g)) << 8) | TAlphaColor(truncByte(b));
}

// k indexes the table unchecked and must be 0 to 255. The callers keep to that by passing 128 or a
// result of truncByte.
TAlphaColor viridisColor(int k)
{
    return opaque(truncByte(viridis[k][0] * 255), truncByte(viridis[k][1] * 255), truncByte(viridis[k][2] * 255));
}

int t(double v) { return truncByte(v); }

} // namespace

// The value becomes a fraction e of the scale, 0 at colorscalemin and 1 at colorscalemax, and the
// scheme maps e to a colour. A scale whose maximum lies below its minimum works too, since
// numerator and range then both change sign.
TAlphaColor gradientcolor(const grcontext &grc, double value)
{
    // Tested before any arithmetic: a missing value would otherwise pass through the clamp below
    // and could come out in a colour of the scale.
    if (value == missingcode)
        return colors::White;
    const double range = grc.colorscalemax - grc.colorscalemin;
    // A scale of no width puts each number at its middle instead of dividing by zero. NaN can
    // still arise from a NaN value or from infinite limits, and is caught before the clamp, whose
    // comparisons would let it through.
    double e = range == 0 ? 0.5 : (value - grc.colorscalemin) / range;
    if (std::isnan(e))
        return colors::White;
    // Values beyond the limits take the colour of the nearer end. The branches below rely on e
    // lying within 0 to 1.
    e = e < 0 ? 0 : (e > 1 ? 1 : e);
    const double third = 1.0 / 3.0, twothirds = 2.0 / 3.0;
    switch (grc.colorscheme) {
    // Blue through cyan, green and yellow to red. Each third moves one channel, or two in opposite
    // directions, over its full span, as 767.7 / 3 is 255.9, cut to 255. At e = 0.5 red and blue
    // are both 767.7 / 6 = 127.95, giving (127, 255, 127).
    case 0:
        if (e < third)
            return opaque(0, t(767.7 * e), 255);
        if (e < twothirds)
            return opaque(t(767.7 * (e - third)), 255, t(767.7 * (twothirds - e)));
        return opaque(255, t(767.7 * (1 - e)), 0);
    // White at the minimum down to black at the maximum.
    case 1: {
        const int g = t(255.9 * (1 - e));
        return opaque(g, g, g);
    }
    // Dark blue through red to yellow, then towards white. Red climbs until 0.4 and green until
    // 0.8 (639.75 * 0.4 = 255.9), while blue waits at 50 and climbs only in the last fifth.
    case 2:
        if (e < 0.4)
            return opaque(t(639.75 * e), 0, 50);
        if (e < 0.8)
            return opaque(255, t(639.75 * (e - 0.4)), 50);
        return opaque(255, 255, t(1025 * (e - 0.8) + 50));
    // Dark red (155) brightens to full red at the middle, then green joins in until the maximum is
    // yellow.
    case 3:
        if (e < 0.5)
            return opaque(t(200 * e + 155), 0, 0);
        return opaque(255, t(511.8 * (e - 0.5)), 0);
    // A diverging scheme with white at e = 0.5: dark red, red, white, blue, dark blue. The
    // quarters meet without a jump: at 0.25 the first would reach 512 * 0.25 + 127 = 255, which is
    // where the second starts with its green and blue at 0.
    case 4:
        if (e < 0.25)
            return opaque(t(512 * e + 127), 0, 0);
        if (e < 0.5) {
            const int g = t(1020 * (e - 0.25));
            return opaque(255, g, g);
        }
        if (e < 0.75) {
            const int r = t(255 - 1020 * (e - 0.5));
            return opaque(r, r, 255);
        }
        return opaque(0, 0, t(255 - 512 * (e - 0.75)));
    // As e is at most 1, the index is at most 255, the table's last row.
    case 5: return viridisColor(t(255 * e));
    default: return colors::Black;
    }
}

// Fills colours[0] to colours[n - 1]. An unknown scheme or an n below 1 leaves the array as it
// was, and an array longer than n keeps both its size and its further entries, so its size does
// not tell how many colours were made.
void makepalette(TarrayCol &colours, int n, int scheme)
{
    // Both tables hold plain RGB without alpha; the loop below adds the opaque byte. They repeat
    // when they run out, so series 0 and 8 share a pastel and series 0 and 24 a primary.
    static const TAlphaColor pastels[8] = {0x1B9E77, 0xD95F02, 0x7570B3, 0xE7298A, 0x66A61E, 0xE6AB02, 0xA6761D, 0x666666};
    static const TAlphaColor primaries[24] = {0x0000FF, 0xFF0000, 0xA9A9A9, 0x008000, 0x00FFFF, 0x800080,
                                              0x00FF00, 0x808000, 0x800000, 0xFF00FF, 0x000080, 0x008080,
                                              0xFFFF00, 0x808080, 0x87CEEB, 0xC0C0C0, 0xFFA500, 0xA52A2A,
                                              0xFFC0CB, 0x20B2AA, 0x000000, 0x8B0000, 0x006400, 0xD2B48C};
    if (n <= 0 || scheme < 0 || scheme > 3)
        return;
    if (static_cast<int>(colours.size()) < n)
        colours.resize(n);
    for (int i = 0; i < n; ++i) {
        switch (scheme) {
        // Each colour comes from the middle of one of n equal slices of the map, which keeps clear
        // of its extreme ends: n = 4 takes rows 31, 95, 159 and 223. A single colour takes the
        // middle row.
        case 0: colours[i] = viridisColor(n == 1 ? 128 : t((i + 0.5) * 255 / n)); break;
        case 1: colours[i] = 0xFF000000u | pastels[i % 8]; break;
        case 2: colours[i] = 0xFF000000u | primaries[i % 24]; break;
        case 3: {
            // Grays fall evenly from 200 and stay above 50, so none is white or black: n = 3 gives
            // 200, 150 and 100. The factor is a double so that i / n is not cut to 0 by integer
            // division.
            const int g = 200 - static_cast<int>(150.0 * i / n);
            colours[i] = opaque(g, g, g);
            break;
        }
        }
    }
}

// The plain mean of the three channels, not weighted by brightness: pure red, green and blue each
// become 85. The result is opaque whatever alpha c had.
TAlphaColor colortogray(TAlphaColor c)
{
    const int g = (int((c >> 16) & 0xFF) + int((c >> 8) & 0xFF) + int(c & 0xFF)) / 3;
    return opaque(g, g, g);
}

namespace {
// A name's place here is its symbol index, in both directions of the lookup, so reordering or
// inserting entries renumbers the symbols.
const std::array<const char *, 16> symbolnames = {"Dot",  "Plus",        "Square",      "X",
                                                  "Triangle", "O",       "Diamond",     "Dash",
                                                  "Bar",  "Fill square", "Star",        "Oval",
                                                  "Fill triang", "Inv. triang", "Fill inv. tri", "Fill diamond"};
}

QString symbolname(int index)
{
    if (index < 0 || index >= static_cast<int>(symbolnames.size()))
        return {};
    return QString::fromLatin1(symbolnames[index]);
}

// The match is exact, case and spaces included; -1 says there is none.
int findsymbol(const QString &name)
{
    for (size_t i = 0; i < symbolnames.size(); ++i)
        if (name == QLatin1String(symbolnames[i]))
            return static_cast<int>(i);
    return -1;
}

// An unknown name falls back to index 0, "Dot". Use findsymbol where the two must be told apart.
int symbolindex(const QString &name) { return std::max(0, findsymbol(name)); }

// Values and labels run in parallel, labels[k] belonging to values[k]. Both colorscaleroom and
// drawcolorscale take their labels from here, so what is measured is what gets drawn.
ColourTicks colorscaleticks(const grcontext &grc)
{
    const double lo = grc.colorscalemin, hi = grc.colorscalemax;
    ColourTicks ticks;
    const TickLayout t = ticklayoutinside(lo, hi, 4);
    if (hi > lo)
        for (const double v : t.positions())
            if (v >= lo && v <= hi)
                ticks.values.push_back(v);
    ticks.step = t.step;
    // Else its ends, those that are numbers.
    if (ticks.values.size() < 2) {
        // One tick alone gives no idea of the scale, so it is dropped in favour of the two ends.
        // Where hi is not above lo, a single entry at lo remains, or none if lo is not finite.
        ticks.values.clear();
        for (const double end : hi > lo ? std::vector<double>{lo, hi} : std::vector<double>{lo})
            if (std::isfinite(end))
                ticks.values.push_back(end);
        // The difference can be infinite even between finite ends, when it overflows; the step is
        // then 0.
        ticks.step = std::isfinite(hi - lo) ? hi - lo : 0;
    }
    ticks.labels = ticklabels(ticks.values, ticks.step);
    return ticks;
}

namespace {

// The bar runs from 5 to 15 pixels right of the plot area, its labels from 18.
constexpr double colorbarleft = 5, colorbarright = 15, colorlabelleft = 18;

} // namespace

// The width needed right of the plot area: the labels' offset, the widest label and 2 pixels to
// spare. The canvas must already have the font the labels will be drawn in.
double colorscaleroom(const grcontext &grc, const TCanvas &canvas)
{
    double widest = 0;
    for (const QString &label : colorscaleticks(grc).labels)
        widest = std::max(widest, canvas.textWidth(label));
    return colorlabelleft + widest + 2;
}

void drawcolorscale(grcontextP grc, TCanvas &canvas)
{
    const int W = canvas.width(), H = canvas.height();
    // The bar is a third of the plot's height and centred on it, with yb its lower end. With top
    // 20 and a plot height of 300, L is 100 and yb is 20 + 150 + 50 = 220, so the bar reaches up
    // to 120.
    const double L = plotheight(*grc, H) / 3.0;
    const double yb = grc->top + plotheight(*grc, H) / 2 + L / 2;
    const double lo = grc->colorscalemin, hi = grc->colorscalemax;
    const double x1 = W - grc->right + colorbarleft, x2 = W - grc->right + colorbarright;
    const double labelx = W - grc->right + colorlabelleft;
    canvas.thickness = 1;
    canvas.dash = TStrokeDash::Solid;
    const int steps = static_cast<int>(L);
    // One line per pixel row from the bottom up. Row 1 has the colour of lo exactly; with L = 100
    // the last row stands at 99 hundredths of the range. A bar shorter than a pixel has no rows.
    for (int i = 1; i <= steps; ++i) {
        const TAlphaColor c = gradientcolor(*grc, lo + (hi - lo) * (i - 1) / L);
        canvas.strokeColor = c;
        canvas.drawLine(x1, yb - i, x2, yb - i);
        // Rows are one unit apart, so these wider strokes, like the PDF's, overlap and leave no
        // gaps between rows in a scaled view.
        if (grc->svg)
            svgline(grc, x1, yb - i, x2, yb - i, 2.2, svgcolor(c));
        if (grc->pdf)
            pdfline(grc, pdfcolor(c) + " RG 2.0 w ", x1, H - yb + i, x2, H - yb + i);
    }
    canvas.fillColor = colors::Black;
    const ColourTicks ticks = colorscaleticks(*grc);
    for (qsizetype k = 0; k < ticks.labels.size(); ++k) {
        // Uses the same scale as the rows above, so a label stands beside its colour. Without a
        // positive range the one label goes to the bar's lower end, which also avoids dividing by
        // zero.
        const double y = hi > lo ? yb - (ticks.values[size_t(k)] - lo) / (hi - lo) * L : yb;
        const QString &label = ticks.labels[k];
        const double w = canvas.textWidth(label), h = canvas.textHeight(label);
        canvas.fillText(QRectF(labelx, y - h / 2, w, h), label, Qt::AlignLeft | Qt::AlignVCenter);
        if (grc->svg)
            svgtext(grc, labelx, y + 3, colors::Black, "start", label);
        if (grc->pdf)
            pdftext(grc, label, labelx, H - y - 3, colors::Black, grc->fontsize);
    }
}

namespace {

// The legend's rows stand legendrow pixels apart from y legendfirst down, the
// last legendgap above the plot area; an entry is its swatch and text, and
// entrygap more to the next column.
constexpr double legendfirst = 10, legendrow = 12, legendgap = 12, entrygap = 25;

// The entries in rows of columns cw apart, under a caption row when there is
// a caption: the part that every name shares, left out of the entries, or
// the note of a legend left out (then without entries).
struct LegendLayout {
    int columns = 1, rows = 0; // the entries' rows
    double cw = 0;             // column width
    QString caption;
    QStringList texts;
    // A layout that was left out has no rows but a caption, and so still takes one line.
    int lines() const { return rows + (caption.isEmpty() ? 0 : 1); }
};

// Rows of as many equal columns across width as it takes to fill at most
// four rows, fewer where the widest text would run into its neighbour, more
// where the rows would not stay within rowsroom. Returns the number of
// columns the widest text fits in.
int arrangelegend(LegendLayout &l, const QStringList &texts, const TCanvas &canvas, double width, int rowsroom)
{
    const int n = static_cast<int>(texts.size());
    double widest = 0;
    for (const QString &text : texts)
        widest = std::max(widest, canvas.textWidth(text));
    // At least 1, as it is the limit for the column count below.
    const int fitting = std::max(1, static_cast<int>(width / (widest + entrygap)));
    // The division rounds up: 10 texts want 3 columns for four rows, but get 2 if only 2 fit.
    l.columns = std::max(1, std::min((n + 3) / 4, fitting));
    // Height wins over width here: 10 texts in 2 columns need 5 rows, so with room for 4 they go
    // back to 3 columns. A column count above the returned number thus tells the caller that the
    // texts are too long. rowsroom must be at least 1.
    if ((n + l.columns - 1) / l.columns > rowsroom)
        l.columns = (n + rowsroom - 1) / rowsroom;
    l.rows = (n + l.columns - 1) / l.columns;
    l.cw = width / l.columns;
    return fitting;
}

// The lengths of the prefix and suffix that every name shares, each backed
// off to a separator where it holds one ("Station_" of "Station_00_q" and
// "Station_01_q", not "Station_0"), leaving at least one character of every
// name; false when they share neither.
bool sharedaffixes(const QStringList &names, qsizetype &prefix, qsizetype &suffix)
{
    // names must not be empty.
    const QString &first = names.front();
    qsizetype shortest = first.size();
    for (const QString &name : names)
        shortest = std::min(shortest, name.size());
    const auto shared = [&](auto at) {
        return std::all_of(names.begin(), names.end(), [&](const QString &name) { return at(name) == at(first); });
    };
    const auto separator = [](QChar c) { return !c.isLetterOrNumber(); };
    prefix = 0;
    // Stopping one short of the shortest name leaves it a character. The lengths are signed, so an
    // empty name makes the limit -1 and the loop does not start.
    while (prefix < shortest - 1 && shared([&](const QString &name) { return name[prefix]; }))
        ++prefix;
    // Searches back for the last separator within the prefix and keeps it as the prefix's end.
    // Without one the full length stands: "Run1" and "Run2" share "Run".
    for (qsizetype k = prefix; k > 0; --k)
        if (separator(first[k - 1])) {
            prefix = k;
            break;
        }
    suffix = 0;
    // Counted only after the prefix is settled, and within what it leaves, so the two never
    // overlap. For "Station_00_q" and "Station_01_q" the prefix is 8 and the suffix 2, which
    // leaves "00" and "01".
    while (prefix + suffix < shortest - 1 && shared([&](const QString &name) { return name[name.size() - 1 - suffix]; }))
        ++suffix;
    for (qsizetype k = suffix; k > 0; --k)
        if (separator(first[first.size() - k])) {
            suffix = k;
            break;
        }
    return prefix > 0 || suffix > 0;
}

// The texts cut to width in the first way that keeps them as far apart as
// the uncut ones (at the end, in the middle, at the start); empty when none
// does.
QStringList cutapart(const QStringList &texts, const TCanvas &canvas, double width)
{
    const auto distinct = [](const QStringList &list) { return QSet<QString>(list.begin(), list.end()).size(); };
    const QString ellipsis(QChar(0x2026));
    for (const Qt::TextElideMode mode : {Qt::ElideRight, Qt::ElideMiddle, Qt::ElideLeft}) {
        QStringList cut;
        for (const QString &text : texts)
            cut << canvas.elidedText(text, width, mode);
        // Equal counts mean that no two different texts became alike; names that were equal
        // beforehand do no harm. A text cut down to the bare ellipsis or to nothing is refused,
        // even if it is the only one of its kind.
        if (distinct(cut) == distinct(texts) && !cut.contains(ellipsis) && !cut.contains(QString()))
            return cut;
    }
    return {};
}

// The legend at a top margin of top pixels at most. Names too long for the
// columns lose first the part they all share, written once as the caption,
// then are cut to their columns where that still tells them apart; where
// nothing does, the legend is left out and its caption says so: entries
// that read alike would name nothing.
LegendLayout legendlayout(const grcontext &grc, const TCanvas &canvas, double top)
{
    const QStringList &names = grc.legendstringlist;
    // Entries start 60 pixels from the left edge, and as much is kept free on the right.
    const double width = canvas.width() - 120.0;
    // The inverse of legendroom's sum: a top of 70 holds (70 - 10 - 12) / 12 = 4 rows. At least
    // one row is assumed even in a smaller margin, which keeps arrangelegend from dividing by
    // zero.
    const int rowsroom = std::max(1, static_cast<int>((top - legendfirst - legendgap) / legendrow));
    LegendLayout l;
    QStringList texts = names;
    if (const int fitting = arrangelegend(l, texts, canvas, width, rowsroom); l.columns <= fitting) {
        l.texts = texts;
        return l;
    }
    qsizetype prefix = 0, suffix = 0;
    // A single name would share all but one character with itself, and the caption needs a row of
    // its own beside at least one row of entries.
    if (names.size() > 1 && rowsroom > 1 && sharedaffixes(names, prefix, suffix)) {
        for (QString &text : texts)
            text = text.mid(prefix, text.size() - prefix - suffix);
        l.caption = canvas.elidedText(names.front().left(prefix) + QChar(0x2026) + names.front().right(suffix), width);
        if (const int fitting = arrangelegend(l, texts, canvas, width, rowsroom - 1); l.columns <= fitting) {
            l.texts = texts;
            return l;
        }
    }
    // l.cw is the column width of the latest arrangement, and texts are already shortened if a
    // shared part was found; the caption for that part then stays.
    l.texts = cutapart(texts, canvas, l.cw - entrygap);
    if (l.texts.isEmpty()) {
        // Starting afresh drops the rows and any shared caption, so only the note takes up room.
        // Having no columns to keep to, it may run on to 5 pixels from the right edge: 60 + (W -
        // 120 + 55).
        l = LegendLayout{};
        l.caption = canvas.elidedText(QStringLiteral("Legend left out (%1 series, no room)").arg(names.size()), width + 55);
    }
    return l;
}

} // namespace

// The top margin the legend needs when at most highest is allowed, 0 without names. Four lines
// give 10 + 48 + 12 = 70. As one line is the least, the result can exceed a very small highest.
double legendroom(const grcontext &grc, const TCanvas &canvas, double highest)
{
    if (grc.legendstringlist.isEmpty())
        return 0;
    return legendfirst + legendlayout(grc, canvas, highest).lines() * legendrow + legendgap;
}

void drawlegend(grcontextP grc, TCanvas &canvas)
{
    const int n = static_cast<int>(grc->legendstringlist.size());
    if (n == 0)
        return;
    const int H = canvas.height();
    // Laid out again from the actual top margin, so grc->top must be set before this call; a
    // smaller margin than legendroom returned can force another layout.
    const LegendLayout layout = legendlayout(*grc, canvas, grc->top);
    const int columns = layout.columns;
    const double cw = layout.cw;
    // y0 is the top of a row of 12 pixels: the canvas centres the text on its middle, y0 + 6,
    // level with the swatch, while SVG and PDF are given y0 + 10.
    const auto text = [&](double x, double y0, const QString &text) {
        canvas.fillColor = colors::Black;
        const double w = canvas.textWidth(text), h = canvas.textHeight(text);
        canvas.fillText(QRectF(x, y0 + 6 - h / 2, w, h), text, Qt::AlignLeft | Qt::AlignVCenter);
        if (grc->svg)
            svgtextanchored(grc, x, y0 + 10, "start", text);
        if (grc->pdf)
            pdftext(grc, text, x, H - y0 - 10, colors::Black, grc->fontsize);
    };
    if (!layout.caption.isEmpty())
        text(60, legendfirst, layout.caption);
    const double first = legendfirst + (layout.caption.isEmpty() ? 0 : legendrow);
    canvas.dash = TStrokeDash::Solid;
    // Entries fill row by row: with 3 columns, entry 5 goes to the second column of the second
    // row. When the legend was left out there are no texts, and only the note is drawn.
    for (int i = 1; i <= static_cast<int>(layout.texts.size()); ++i) {
        const double x0 = 60 + ((i - 1) % columns) * cw;
        const double y0 = first + legendrow * ((i - 1) / columns);
        // Colours are counted from 1 here, while the names start at 0; entries past the end of
        // legendcolors are black.
        const TAlphaColor c = i < static_cast<int>(grc->legendcolors.size()) ? grc->legendcolors[i] : colors::Black;
        canvas.strokeColor = c;
        canvas.thickness = 5;
        canvas.drawLine(x0, y0 + 6, x0 + 10, y0 + 6);
        if (grc->svg)
            svgline(grc, x0, y0 + 6, x0 + 10, y0 + 6, 5, svgcolor(c));
        if (grc->pdf)
            pdfline(grc, pdfcolor(c) + " RG 5 w ", x0, H - y0 - 6, x0 + 10, H - y0 - 6);
        canvas.thickness = 1;
        text(x0 + 15, y0, layout.texts[i - 1]);
    }
    // The canvas keeps its stroke for the next object. The loop resets the thickness too, but does
    // not run when only a note is drawn.
    canvas.thickness = 1;
}
