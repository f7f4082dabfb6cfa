// The insolation window's orbital file on any bytes: read for the last
// 1 to 16 kyr (the first byte picks how many), then the insolation of every
// 500 years in that range.
#include "fuzzsupport.h"
#include "timeseries/insolation.h"

FUZZ_TARGET(orbitalfile)
{
    if (size == 0)
        return 0;
    insolation::Settings settings;
    settings.start = -0.001 * (1 + data[0] % 16);
    settings.end = 0;
    settings.step = 500;
    settings.kind = insolation::Output::Annual;
    insolation::OrbitalRecords records;
    const auto file = [&](QByteArray &bytes) {
        bytes = fuzz::bytes(data + 1, size - 1);
        return true;
    };
    (void)insolation::compute(settings, file, records);
    return 0;
}
