/*
 * Compares the fit lines drawn in plot windows with the equations printed beside them, and the
 * fits of related data sets with one another. drawnFits gathers, per graph view, the fit-coloured
 * points and the equation text. printedLineFindings then evaluates that text at each drawn x and
 * reports the worst departure, while fitTwinFindings sets each later record against the first.
 * Both measure differences in y by the same tolerance, taken from the spread of y the caller
 * passes, and return no findings when that spread is negative, infinite or NaN.
 */
#include "printedlines.h"

#include "graph/graphview.h"
#include "linear/modelcolors.h"
#include "printedequation.h"

#include <QAbstractButton>
#include <QLabel>
#include <cmath>
#include <utility>

namespace sweepchecks {

namespace {

// The equation a view's window prints for the fit it draws, empty for none:
// a title that says "y =" or reads as an equation of x where the fit
// starts ("1.5x2-0.3x+2").
QString printedEquation(const QWidget *window, const grcontext &graph, double x)
{
    // A title without "y =" counts as an equation only if it evaluates to a finite number at this
    // x, so an ordinary caption falls through to the labels.
    if (graph.title.startsWith(QLatin1String("y =")) || std::isfinite(double(printedequation::evaluate(graph.title, x))))
        return graph.title;
    const auto *slope = window->findChild<const QLabel *>(QStringLiteral("slopeLabel"));
    const auto *intercept = window->findChild<const QLabel *>(QStringLiteral("intLabel"));
    if (!slope || !intercept || slope->text().isEmpty() || intercept->text().isEmpty())
        return {};
    // Signs are not merged: slope "1.5" and intercept "-2" give "1.5x + -2".
    return slope->text() + QStringLiteral("x + ") + intercept->text();
}

// The tolerance beside a drawn value: a thousandth of the range of y (the
// 4th significant digit of the spread, which every term of a printed
// equation keeps), or where the data have none (a fit of a constant) the
// rounding of the value's own digits.
double toleranceAt(double yspread, double value)
{
    // A spread of 20 allows 0.02 at every point, whatever the value there; with spread 0, a value
    // of 5000 allows 5e-9.
    return yspread > 0 ? 1e-3 * yspread : 1e-12 * std::fabs(value);
}

} // namespace

// A view adds an entry only when it has both fit-coloured points and an equation to hold them to;
// one that lacks either is left out without a finding.
std::vector<DrawnFit> drawnFits(const std::vector<QPointer<QWidget>> &windows)
{
    std::vector<DrawnFit> out;
    for (const QPointer<QWidget> &w : windows) {
        // A QPointer turns null once its widget is destroyed, so windows closed since the list was
        // made are passed over.
        if (!w)
            continue;
        for (const TgraphView *view : w->findChildren<const TgraphView *>()) {
            if (!view->grc)
                continue;
            DrawnFit fit{w->objectName() + QLatin1Char(' ') + view->objectName()};
            // All fit-coloured lines and polylines of a view are joined into one fit, to be held
            // to a single equation. x and y grow in step, since the checks index both by the same
            // k.
            for (const grobject &o : view->grc->grobjects) {
                if (o.Color != modelcolors::Fit)
                    continue;
                if (o.otyp == otype::Line) {
                    fit.x.insert(fit.x.end(), {o.x1, o.x2});
                    fit.y.insert(fit.y.end(), {o.y1, o.y2});
                } else if (o.otyp == otype::Polyline) {
                    fit.x.insert(fit.x.end(), o.pointlistx->begin(), o.pointlistx->end());
                    fit.y.insert(fit.y.end(), o.pointlisty->begin(), o.pointlisty->end());
                }
            }
            if (fit.x.empty())
                continue;
            // Flipped axes draw x up the page.
            if (const auto *flip = w->findChild<const QAbstractButton *>(QStringLiteral("flipCheck")); flip && flip->isChecked())
                std::swap(fit.x, fit.y);
            // Has to follow the swap: the title is tried at the first x, which on flipped axes
            // would otherwise be a y value.
            fit.equation = printedEquation(w, *view->grc, fit.x.front());
            if (!fit.equation.isEmpty())
                out.push_back(std::move(fit));
        }
    }
    return out;
}

std::vector<Finding> printedLineFindings(const std::vector<DrawnFit> &fits, double yspread)
{
    std::vector<Finding> out;
    // Phrased as a negation so that NaN, which fails every comparison, is turned away too.
    if (!(yspread >= 0 && std::isfinite(yspread)))
        return out; // data beyond the doubles' range, or no y
    for (const DrawnFit &fit : fits) {
        double worst = 0;
        size_t at = 0;
        // Together these tell a fit with no finite point, which is passed over, from one whose
        // equation gives no number at any finite point, which is a finding.
        bool drawn = false, read = false;
        for (size_t k = 0; k < fit.x.size(); ++k) {
            if (!std::isfinite(fit.x[k]) || !std::isfinite(fit.y[k]))
                continue;
            drawn = true;
            const long double printed = printedequation::evaluate(fit.equation, fit.x[k]);
            if (std::isnan(printed))
                continue;
            read = true;
            // Counted in tolerances, so above 1 is a departure: with a spread of 20, a drawn 5
            // against a printed 5.03 is 1.5 and reported, against 5.01 it is 0.5 and passes. An
            // infinite printed value is not skipped and gives an infinite miss.
            const double miss = double(std::fabs(printed - fit.y[k])) / toleranceAt(yspread, fit.y[k]);
            if (!(miss <= worst)) {
                worst = miss;
                at = k;
            }
        }
        // The two findings exclude each other, as worst stays 0 when nothing could be read. In the
        // second, x carries 17 digits, enough to restore the exact double and repeat the
        // evaluation.
        if (drawn && !read)
            out.push_back({QStringLiteral("equations"),
                           QStringLiteral("%1: \"%2\" does not read as an equation of x").arg(fit.where, fit.equation)});
        else if (worst > 1)
            out.push_back({QStringLiteral("equations"),
                           QStringLiteral("%1: \"%2\" at x = %3 gives %4, the drawn fit %5 (spread of y %6)")
                               .arg(fit.where, fit.equation, QString::number(fit.x[at], 'g', 17),
                                    QString::number(double(printedequation::evaluate(fit.equation, fit.x[at])), 'g', 10),
                                    QString::number(fit.y[at], 'g', 10), QString::number(yspread, 'g', 6))});
    }
    return out;
}

// The first record is the base, and without it nothing is compared. Twins are not compared with
// each other, so a fault in the base shows up against each of them.
std::vector<Finding> fitTwinFindings(const std::vector<FitRecord> &twins, double yspread)
{
    std::vector<Finding> out;
    if (twins.empty() || !twins[0].present || !(yspread >= 0 && std::isfinite(yspread)))
        return out;
    const FitRecord &base = twins[0];
    const auto name = [](const FitRecord &r) { return QString::fromStdString(r.table); };
    for (size_t t = 1; t < twins.size(); ++t) {
        const FitRecord &twin = twins[t];
        if (!twin.present)
            continue;
        // When just one side refuses, that is the whole finding and the numbers are not compared.
        // Two refusals agree and go on to the checks below.
        if (base.refused != twin.refused) {
            const FitRecord &refusing = base.refused ? base : twin;
            out.push_back({QStringLiteral("fits"), QStringLiteral("%1 and %2: refuses %3 (\"%4\") but fits the other")
                                                       .arg(name(base), name(twin), name(refusing), refusing.message)});
            continue;
        }
        // NaN on both sides counts as agreement, NaN on one side as a difference. The fits are
        // still compared afterwards.
        if (std::isnan(base.r2) != std::isnan(twin.r2) || (!std::isnan(base.r2) && !agree(base.r2, twin.r2)))
            out.push_back({QStringLiteral("fits"),
                           QStringLiteral("%1 and %2: R^2 %3 and %4").arg(name(base), name(twin)).arg(base.r2).arg(twin.r2)});
        // Fits are paired by position, so unequal counts would leave some without a partner and
        // index past the shorter list.
        if (base.fits.size() != twin.fits.size()) {
            out.push_back({QStringLiteral("fits"), QStringLiteral("%1 and %2: %3 and %4 printed fits")
                                                       .arg(name(base), name(twin))
                                                       .arg(base.fits.size())
                                                       .arg(twin.fits.size())});
            continue;
        }
        for (size_t f = 0; f < base.fits.size(); ++f) {
            const DrawnFit &a = base.fits[f], &b = twin.fits[f];
            if (a.y.size() != b.y.size()) {
                out.push_back({QStringLiteral("fits"), QStringLiteral("%1 and %2, %3: %4 and %5 points drawn")
                                                           .arg(name(base), name(twin), a.where)
                                                           .arg(a.y.size())
                                                           .arg(b.y.size())});
                continue;
            }
            // The twin's shift is taken off before comparing: with yshift 100, a twin's 103
            // matches a base of 3. Only the y values are compared.
            for (size_t k = 0; k < a.y.size(); ++k)
                if (std::fabs(a.y[k] - (b.y[k] - twin.yshift)) > toleranceAt(yspread, a.y[k])) {
                    out.push_back({QStringLiteral("fits"),
                                   QStringLiteral("%1 and %2, %3: the fit's point %4 at %5 and %6 (spread of y %7)")
                                       .arg(name(base), name(twin), a.where)
                                       .arg(k)
                                       .arg(a.y[k], 0, 'g', 10)
                                       .arg(b.y[k] - twin.yshift, 0, 'g', 10)
                                       .arg(yspread, 0, 'g', 6)});
                    // One finding per fit is enough, at the first point that departs, counted from
                    // 0; the next fit is still checked.
                    break;
                }
        }
    }
    return out;
}

} // namespace sweepchecks
