// The map coordinate dialog on a table. UTM and RT90 figures from the
// independent numpy transverse Mercator of projections_test.cpp (sixth-order
// Krueger series): -33.9, 18.4 on WGS84 is 259583.2217 E 6245888.0454 N in
// zone 34 south; 59.3293, 18.0686 on Bessel is 1628638.2247 E 6580847.4569 N.
#include "../table/tabletest.h"
#include "platform/resultgrid.h"
#include "spatial/coordtransUnit.h"
#include "table/tablecommand.h"

#include <QListWidget>
#include <QPointer>
#include <QToolButton>

namespace coordtrans_test {

using namespace tabletest;

namespace {

class Coordtrans : public testing::Test {
protected:
    void TearDown() override { delete form; }

    TcoordtransForm &run(const std::vector<std::vector<const char *>> &rows)
    {
        clearDataCells(data.MainGrid);
        loadSelected(data, rows);
        form = new TcoordtransForm;
        form->execute();
        return *form;
    }
    // Converts and gives row r of the grid from column 1.
    QStringList convert(int from, int to, int r = 1)
    {
        form->fromListBox->setCurrentRow(from);
        form->toListBox->setCurrentRow(to);
        form->goButton->click();
        QStringList out;
        for (int c = 1; c < form->outGrid->colCount(); ++c)
            out << form->outGrid->cell(c, r);
        return out;
    }
    QStringList messages() const { return testsupport::modal().messages(); }
    // The one message of converting row after a row that converts; nothing
    // is converted.
    QString refusal(const std::vector<const char *> &row, int from, int to)
    {
        std::vector<const char *> first(row.size(), "1");
        if (row.size() == 3)
            first = {"500000", "5000000", "32"};
        run({first, row});
        convert(from, to);
        EXPECT_EQ(form->outGrid->cell(1, 1), "") << "nothing converted";
        const QStringList said = messages();
        delete form;
        testsupport::modal().clear();
        EXPECT_EQ(said.size(), 1);
        return said.value(0);
    }

    TmainData data;
    QPointer<TcoordtransForm> form;
};

enum { Decimal, DegMin, DegMinSec, Ed50, Wgs84, Nad27, Nad83, Rt90 };

} // namespace

TEST_F(Coordtrans, DecimalDegreesToUtmAndRt90AndBack)
{
    TcoordtransForm &f = run({{"-33.9", "18.4"}, {"59.3293", "18.0686"}});
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(f.fromListBox->count(), 8);
    EXPECT_EQ(convert(Decimal, Wgs84), QStringList({"259583.22", "6245888.05", "34S"}));
    EXPECT_EQ(f.outGrid->cell(1, 0), "Easting (m)");
    EXPECT_EQ(f.outGrid->cell(3, 0), "Zone");
    EXPECT_EQ(f.outGrid->cell(3, 2), "34N");
    EXPECT_EQ(f.outGrid->rowCount(), 3);

    // RT90 is a series of its own: within a few centimetres of the projection.
    const QStringList rt90 = convert(Decimal, Rt90, 2);
    ASSERT_EQ(rt90.size(), 2);
    EXPECT_NEAR(rt90[0].toDouble(), 1628638.2247, 0.05);
    EXPECT_NEAR(rt90[1].toDouble(), 6580847.4569, 0.05);
    // Cape Town is outside RT90's area: no grid figure, and the row is named.
    EXPECT_EQ(f.outGrid->cell(1, 1), "");
    EXPECT_EQ(f.outGrid->cell(2, 1), "");
    EXPECT_EQ(messages(), QStringList{"1 row outside the area of RT90 (55 to 70 degrees N, 10 to 25 degrees E) left "
                                      "empty: 1"});
}

// A position off the globe refuses the conversion, naming its row, whatever
// the source and target: swapped columns (Sydney's 151.21 as latitude), a
// latitude of 95, a longitude of 400, 151 degrees as D/M/S. A longitude
// within a turn is the same meridian as its wrap: 200 is -160, UTM zone 4
// (by hand: floor((-160 + 180) / 6) + 1).
TEST_F(Coordtrans, PositionsOffTheGlobeAreRefused)
{
    const QString latitude = "Row 2 has the latitude %1, outside -90 to 90 degrees (latitude goes in the first "
                             "column, longitude in the second)";
    const struct {
        std::vector<const char *> row;
        int from, to;
        QString message;
    } cases[] = {
        {{"151.21", "-33.87"}, Decimal, Wgs84, latitude.arg("151.21")},
        {{"95", "10"}, Decimal, Ed50, latitude.arg("95")},
        {{"45", "400"}, Decimal, Nad83, "Row 2 has the longitude 400, outside -360 to 360 degrees"},
        {{"151", "12", "36", "0"}, DegMin, Decimal, latitude.arg("151.2")},
        {{"151", "0", "0", "10", "0", "0"}, DegMinSec, DegMin, latitude.arg("151")},
        {{"-95", "10"}, Decimal, Rt90, latitude.arg("-95")},
        // 45 degrees 75 minutes read as 46.25 degrees (by hand); minutes
        // and seconds run below 60, with their sign.
        {{"45", "75", "10", "0"}, DegMin, Decimal, "Row 2 has 75 minutes of latitude: minutes and seconds stay below 60 in size"},
        {{"45", "30", "10", "-60"}, DegMin, Wgs84, "Row 2 has -60 minutes of longitude: minutes and seconds stay below 60 in size"},
        {{"45", "30", "60", "10", "0", "0"}, DegMinSec, Decimal,
         "Row 2 has 60 seconds of latitude: minutes and seconds stay below 60 in size"},
        {{"45", "30", "0", "10", "0", "61.5"}, DegMinSec, DegMin,
         "Row 2 has 61.5 seconds of longitude: minutes and seconds stay below 60 in size"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(refusal(c.row, c.from, c.to), c.message);
    run({{"0", "200"}});
    EXPECT_EQ(convert(Decimal, Wgs84)[2], "4N");
    EXPECT_TRUE(messages().isEmpty());
}

// UTM covers zones 1 to 60 from 80 S to 84 N; a zone is stretched in use to
// cover a country, but a position 20 degrees or more off its meridian
// belongs to no zone. Each such row refuses the conversion, naming it:
// Sydney's easting and northing swapped (zone -56 put them at longitude
// 240), zone 0 (longitude -183), an easting of 5000000 in zone 32 (46
// degrees off), the northing of 84.64 N on the meridian (by the numpy
// series of the header), latitudes beyond the grid as a target.
TEST_F(Coordtrans, UtmBeyondItsZonesIsRefused)
{
    const QString beyond = "degrees of longitude from the zone's central meridian, beyond the 20 a zone reaches "
                           "(easting and northing swapped, or another zone)";
    const struct {
        std::vector<const char *> row;
        int from, to;
        QString start, end;
    } cases[] = {
        {{"6250948.35", "334368.63", "-56"}, Wgs84, Decimal,
         "Row 2 has easting 6250948.35 and northing 334368.63 in zone -56, which lie ", beyond},
        {{"5000000", "5000000", "32"}, Ed50, Nad27, "Row 2 has easting 5000000 and northing 5000000 in zone 32", beyond},
        {{"500000", "5000000", "0"}, Wgs84, Decimal, "Row 2 has the zone 0, outside 1 to 60 (a southern zone is "
                                                     "negative)", ""},
        {{"500000", "5000000", "-61"}, Nad83, Decimal, "Row 2 has the zone -61, outside", ""},
        {{"500000", "5000000", "1e300"}, Nad83, Decimal, "Row 2 has the zone 1E300, outside", ""},
        {{"500000", "9400000", "32"}, Wgs84, Wgs84, "Row 2 has easting 500000 and northing 9400000 in zone 32, "
                                                    "which lie at latitude 84.644", "beyond UTM, which reaches from "
                                                                                    "80 S to 84 N"},
        {{"90", "10"}, Decimal, Wgs84, "Row 2 has the latitude 90, beyond UTM, which reaches from 80 S to 84 N", ""},
        {{"-80.5", "0", "0", "10", "0", "0"}, DegMinSec, Ed50, "Row 2 has the latitude -80.5, beyond UTM", ""},
    };
    for (const auto &c : cases) {
        const QString message = refusal(c.row, c.from, c.to);
        EXPECT_TRUE(message.startsWith(c.start) && message.endsWith(c.end)) << message.toStdString();
    }

    // Longitude 180 is the eastern edge of zone 60 (it gave "61N"); 16
    // degrees east of zone 33's meridian at 70.5 N (northern Norway in
    // zone 33: easting and northing from the numpy series) is within reach,
    // and a longitude read from UTM lies within -180 to 180.
    run({{"10", "180"}});
    EXPECT_EQ(convert(Decimal, Wgs84)[2], "60N");
    delete form;
    run({{"1090037.24", "7899914.52", "33"}, {"828928.74", "1106908.85", "60"}});
    const QStringList norway = convert(Wgs84, Decimal);
    EXPECT_NEAR(norway[0].toDouble(), 70.5, 1e-6);
    EXPECT_NEAR(norway[1].toDouble(), 31, 1e-6);
    const QStringList edge = convert(Wgs84, Decimal, 2);
    EXPECT_NEAR(edge[0].toDouble(), 10, 1e-6);
    EXPECT_NEAR(std::fabs(edge[1].toDouble()), 180, 1e-6) << "one meridian, 180 or -180";
    EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
}

TEST_F(Coordtrans, NegativeZoneIsSouthernAndGridInputsReadBack)
{
    run({{"259583.22", "6245888.05", "-34"}});
    const QStringList back = convert(Wgs84, Decimal);
    EXPECT_NEAR(back[0].toDouble(), -33.9, 1e-7);
    EXPECT_NEAR(back[1].toDouble(), 18.4, 1e-7);
    // The same datum in and out only reformats.
    EXPECT_EQ(convert(Wgs84, Wgs84), QStringList({"259583.22", "6245888.05", "34S"}));
    delete form;
    run({{"1628638.22", "6580847.46"}});
    const QStringList sweden = convert(Rt90, Decimal);
    EXPECT_NEAR(sweden[0].toDouble(), 59.3293, 1e-6);
    EXPECT_NEAR(sweden[1].toDouble(), 18.0686, 1e-6);
}

TEST_F(Coordtrans, DegreeFormatsCarryTheSignAndReadBack)
{
    struct Case {
        const char *lat, *lon;
        QStringList degmin, degminsec;
    };
    const Case cases[] = {
        {"-10.5", "20.25", {"-10", "-30", "20", "15"}, {"-10", "-30", "0", "20", "15", "0"}},
        {"-0.5", "-0.5125", {"0", "-30", "0", "-30.75"}, {"0", "-30", "0", "0", "-30", "-45"}},
        {"1.23456789012", "179.999", {"1", "14.0741", "179", "59.94"}, {"1", "14", "4.444", "179", "59", "56.4"}},
        // Rounding carries into minutes and degrees (by hand: 0.4 x 60 = 24,
        // 0.9999999 x 60 = 59.999994 minutes, which rounds to 60).
        {"18.4", "-12.9999999", {"18", "24", "-13", "0"}, {"18", "24", "0", "-13", "0", "0"}},
    };
    for (const Case &c : cases) {
        run({{c.lat, c.lon}});
        EXPECT_EQ(convert(Decimal, DegMin), c.degmin) << c.lat;
        EXPECT_EQ(convert(Decimal, DegMinSec), c.degminsec) << c.lat;
        delete form;
        // the dialog's own output as input gives the value back
        std::vector<const char *> dm, dms;
        const std::vector<QByteArray> dmtexts = [&] {
            std::vector<QByteArray> t;
            for (const QString &s : c.degmin)
                t.push_back(s.toUtf8());
            for (const QString &s : c.degminsec)
                t.push_back(s.toUtf8());
            return t;
        }();
        for (int i = 0; i < 4; ++i)
            dm.push_back(dmtexts[i].constData());
        for (int i = 4; i < 10; ++i)
            dms.push_back(dmtexts[i].constData());
        run({dm});
        const QStringList fromdm = convert(DegMin, Decimal);
        EXPECT_NEAR(fromdm[0].toDouble(), QString(c.lat).toDouble(), 1e-4) << c.lat;
        EXPECT_NEAR(fromdm[1].toDouble(), QString(c.lon).toDouble(), 1e-4) << c.lon;
        delete form;
        run({dms});
        const QStringList fromdms = convert(DegMinSec, Decimal);
        EXPECT_NEAR(fromdms[0].toDouble(), QString(c.lat).toDouble(), 1e-4) << c.lat;
        EXPECT_NEAR(fromdms[1].toDouble(), QString(c.lon).toDouble(), 1e-4) << c.lon;
        delete form;
    }
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(Coordtrans, RefusalsAndMissingCells)
{
    TcoordtransForm &f = run({{"1", "2", "3"}, {"4", "", "6"}});
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(convert(Decimal, Decimal), QStringList());
    EXPECT_EQ(messages(), QStringList({"Incorrect number of input columns; expected 2"}));
    // A missing cell gives an empty output row; the others convert.
    EXPECT_EQ(convert(Ed50, Decimal, 2), QStringList({"", ""}));
    EXPECT_EQ(f.outGrid->rowCount(), 3);
    EXPECT_FALSE(f.outGrid->cell(1, 1).isEmpty());
    delete form;

    testsupport::modal().clear();
    TcoordtransForm &one = run({{"1"}, {"2"}});
    EXPECT_FALSE(one.isVisible());
    EXPECT_EQ(messages(), QStringList({"At least two columns required"}));
}

} // namespace coordtrans_test
