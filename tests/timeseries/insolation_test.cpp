// Insolation on synthetic orbital files against a numpy transcription of
// Berger's (1978) daily mean insolation with the same elements, the month
// means against scipy.integrate.quad of the same integrand, and the file
// reader's refusals. The dialog with its start-up prompts.
#include "platform/resultgrid.h"
#include "testsupport.h"
#include "timeseries/insolation.h"
#include "timeseries/insolationUnit.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace insolation_test {

using namespace insolation;

// Line k (time -k kyr) of the synthetic solution: every value a short decimal.
QString orbitalline(int k)
{
    return QStringLiteral("%1 %2 %3 %4")
        .arg(-k)
        .arg(QString::number((300 + (7 * k) % 200) / 10000.0, 'f', 4))
        .arg(QString::number((4000 + (13 * k) % 300) / 10000.0, 'f', 4))
        .arg(QString::number(((37 * k) % 628) / 100.0, 'f', 2));
}

// A file of a header and lines 0 .. lines - 1 kyr; replace swaps one line.
QString orbitalfile(const QTemporaryDir &dir, int lines, int badline = -1)
{
    // The name carries only the line count, so two files of equal length in one directory would
    // overwrite each other. The tests use 1000, 2200 and 2700.
    const QString name = dir.filePath(QStringLiteral("orbit%1.txt").arg(lines));
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    QByteArray text = "time ecc obl peri\n";
    for (int k = 0; k < lines; ++k)
        text += (k + 2 == badline ? QStringLiteral("-%1 0.02 0,4 1.0").arg(k) : orbitalline(k)).toLatin1() + '\n';
    // The destructor of file flushes and closes it on return, before a caller reads the path.
    file.write(text);
    return name;
}

// Start and end are in millions of years, while results are in thousands. The step keeps its
// default of 1000 years unless a test overwrites it.
Settings settings(double start, double end, Output kind, double latitude = 0, double longitude = 0, int month = 1)
{
    Settings s;
    s.start = start;
    s.end = end;
    s.kind = kind;
    s.latitude = latitude;
    s.longitude = longitude;
    s.month = month;
    return s;
}

// dir must stay declared before path, whose initialiser writes into it. Each test gets its own
// fixture, so a fresh directory and file reaching back to 2699 kyr.
class Insolation : public testing::Test {
protected:
    QTemporaryDir dir;
    QString path = orbitalfile(dir, 2700);
};

TEST_F(Insolation, DefaultsGive2001RowsReadOnce)
{
    OrbitalRecords records;
    const Result r = compute(Settings{}, path, records);
    ASSERT_TRUE(r.message.isEmpty()) << r.message.toStdString();
    // Element 0 is unused: 2001 times from -2000 to 0 kyr occupy 1 .. 2001.
    ASSERT_EQ(r.kyr.size(), 2002u);
    EXPECT_DOUBLE_EQ(r.kyr[1], -2000);
    EXPECT_DOUBLE_EQ(r.kyr[1001], -1000);
    EXPECT_DOUBLE_EQ(r.kyr[2001], 0);
    EXPECT_TRUE(std::isfinite(r.w[2001])) << "time 0 straddles the file and the built-in record";
    EXPECT_FALSE(r.toomanysteps);
    // The same range with the same records must be served from memory, so the count of file reads
    // stays at 1.
    compute(Settings{}, path, records);
    EXPECT_EQ(records.filereads(), 1);
    compute(settings(-1.5, 0, Output::Month), path, records);
    EXPECT_EQ(records.filereads(), 2) << "a narrower range is read again";
}

// numpy and scipy on the elements of lines 1500, 1000 and 7 (latitude 65,
// true and mean longitude 90, month 7; month 1 at latitude -80 in polar day).
TEST_F(Insolation, RowsAsBergersFormulas)
{
    struct Row {
        int k;
        double truelong, meanlong, month7, annual, month1south;
    };
    const Row rows[] = {{1500, 461.7869746, 461.7585475, 441.845414, 342.2739288, 546.0555078},
                        {1000, 512.9693393, 512.2671334, 500.4135123, 342.154004, 481.3090468},
                        {7, 479.3410818, 478.5891532, 454.5152627, 342.2084702, 546.5265846}};
    OrbitalRecords records;
    const Result truelong = compute(settings(-1.5, 0, Output::TrueLongitude, 65, 90), path, records);
    const Result meanlong = compute(settings(-1.5, 0, Output::MeanLongitude, 65, 90), path, records);
    const Result month7 = compute(settings(-1.5, 0, Output::Month, 65, 0, 7), path, records);
    const Result annual = compute(settings(-1.5, 0, Output::Annual), path, records);
    const Result south = compute(settings(-1.5, 0, Output::Month, -80, 0, 1), path, records);
    // One set of records serves all five calls, since they share the range -1500 .. 0 kyr.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.k);
        // Row 1 is -1500 kyr and each row is 1 kyr later: k = 1500 gives row 1, 1000 gives 501 and
        // 7 gives 1494.
        const int i = 1501 - row.k;
        ASSERT_DOUBLE_EQ(truelong.kyr[i], -row.k);
        EXPECT_NEAR(truelong.w[i], row.truelong, 1e-6);
        EXPECT_NEAR(meanlong.w[i], row.meanlong, 1e-6);
        // The month means are compared with numerical quadrature, hence a relative tolerance:
        // about 0.0044 at 441.8.
        EXPECT_NEAR(month7.w[i], row.month7, 1e-5 * row.month7);
        EXPECT_NEAR(annual.w[i], row.annual, 1e-6);
        EXPECT_NEAR(south.w[i], row.month1south, 1e-5 * row.month1south);
    }
}

TEST_F(Insolation, AnnualMeanIgnoresLatitudeAndPolarNightIsDark)
{
    OrbitalRecords records;
    const Result equator = compute(settings(-0.5, 0, Output::Annual, 0), path, records);
    const Result pole = compute(settings(-0.5, 0, Output::Annual, 75), path, records);
    // Exact equality of the whole vectors: latitude must not enter the annual mean even through
    // rounding.
    EXPECT_EQ(equator.w, pole.w);
    // At true longitude 270 the sun is at its southernmost, so the north pole gets exactly 0 for
    // any positive obliquity.
    const Result night = compute(settings(-0.5, 0, Output::TrueLongitude, 90, 270), path, records);
    for (size_t i = 1; i < night.w.size(); ++i)
        ASSERT_EQ(night.w[i], 0) << i;
}

TEST_F(Insolation, OlderStartsAndSmallSteps)
{
    OrbitalRecords records;
    // From -2500 to -2000 kyr makes 501 rows plus the unused element. The range ends well before
    // time 0, so rows must not be counted from the present.
    Settings old = settings(-2.5, -2.0, Output::Month);
    const Result r = compute(old, path, records);
    ASSERT_TRUE(r.message.isEmpty()) << r.message.toStdString();
    EXPECT_EQ(r.kyr.size(), 502u);
    for (size_t i = 1; i < r.w.size(); ++i)
        ASSERT_GT(r.w[i], 300) << i;
    // -0.001 myr is 1000 years, so a step of 1 year gives 1001 rows, also between the whole kyr of
    // the file.
    Settings yearly = settings(-0.001, 0, Output::Annual);
    yearly.step = 1;
    EXPECT_EQ(compute(yearly, path, records).kyr.size(), 1002u);
}

TEST_F(Insolation, Refusals)
{
    const QString shortfile = orbitalfile(dir, 1000), badfile = orbitalfile(dir, 2200, 5);
    // Lines that claim times 3,000 kyr later than their place in the file:
    // the requested times fall outside the records read (a fuzzed file with
    // such a time column read outside them).
    const QString shiftedfile = dir.filePath(QStringLiteral("shifted.txt"));
    {
        // The inner block closes the file, so its text is on disk before the cases read it.
        QFile file(shiftedfile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QByteArray text = "time ecc obl peri\n";
        for (int k = 0; k < 2700; ++k)
            text += orbitalline(k).replace(QRegularExpression(QStringLiteral("^-?\\d+")), QString::number(3000 - k)).toLatin1() + '\n';
        file.write(text);
    }
    struct Case {
        Settings s;
        QString file;
        const char *message;
    };
    Settings halfyear;
    halfyear.step = 0.5;
    // The start is exactly at the permitted limit, so it is the 250 million steps that are
    // refused, not the age.
    Settings yearly = settings(-250, 0, Output::Annual);
    yearly.step = 1;
    const Case cases[] = {
        {halfyear, path, "Step size must be greater than 1 year"},
        {settings(-251, 0, Output::Month), path, "Oldest possible age is -250 myr"},
        {settings(-2, 1, Output::Month), path, "The future is not implemented in VURN (use negative time values)"},
        {settings(-1, -2, Output::Month), path, "Start time must be earlier than end time"},
        {yearly, path, "Too many time steps"},
        {Settings{}, QString(), "La04 orbital file not found"},
        {Settings{}, dir.filePath("none.txt"), "La04 orbital file not found"},
        {Settings{}, shortfile, "Orbital file does not cover the requested time range"},
        {Settings{}, shiftedfile, "Orbital file does not cover the requested time range"},
        {Settings{}, badfile, "Invalid number \"0,4\" in line 5 of the orbital file"},
    };
    for (const Case &c : cases) {
        // Fresh records for each case, so that nothing read for an earlier file can answer for a
        // later one.
        OrbitalRecords records;
        const Result r = compute(c.s, c.file, records);
        EXPECT_EQ(r.message, QString::fromUtf8(c.message));
        EXPECT_TRUE(r.kyr.empty());
    }
}

TEST(InsolationRomberg, SmoothIntegrals)
{
    // Starts false, so the check below shows that qromb itself sets the flag.
    bool converged = false;
    EXPECT_NEAR(qromb([](double x) { return std::sin(x); }, 0, std::numbers::pi, converged), 2, 2e-6);
    EXPECT_TRUE(converged);
    EXPECT_NEAR(qromb([](double x) { return std::exp(x); }, 0, 1, converged), std::numbers::e - 1, 2e-6);
}

TEST_F(Insolation, DialogAsksForTheFileAndComputes)
{
    // The scripted dialogs are shared, so answers and messages left by other tests are cleared
    // first. Answers are queued in the order the dialogs appear: the prompt, then the file choice.
    auto &modal = testsupport::modal();
    modal.clear();
    modal.push(platform::Button::OK);
    modal.push(platform::ScriptedModal::FileChoice{path});
    {
        TinsolationForm form;
        form.execute();
        EXPECT_EQ(modal.messages(), QStringList{"Please open the orbital parameters file (see VURN manual)"});
        form.computeButtonClick();
        EXPECT_EQ(form.TMSFMXGrid1->rowCount(), 2002);
        EXPECT_EQ(form.statusLabel->text(), QStringLiteral("Done"));
        // Text that is no number must be reported by field name when computing, after an earlier
        // successful run of the same form.
        form.stepEdit->setText(QStringLiteral("x"));
        form.computeButtonClick();
        EXPECT_EQ(modal.messages().last(), QStringLiteral("Invalid numerical value for step size"));
    }
    // The prompt is confirmed but the file choice cancelled, which leaves no path. Computing then
    // gives the same refusal as an empty path.
    modal.clear();
    modal.push(platform::Button::OK);
    modal.push(platform::Button::Cancel);
    TinsolationForm cancelled;
    cancelled.computeButtonClick();
    EXPECT_EQ(modal.messages().last(), QStringLiteral("La04 orbital file not found"));
    // A refused run must also reset the busy flag and the status text.
    EXPECT_FALSE(cancelled.computing);
    EXPECT_EQ(cancelled.statusLabel->text(), QStringLiteral("Done"));
}

} // namespace insolation_test
