#pragma once
// Bootstrap limits of the diversity indices of one sample: B replicates,
// each a multinomial draw of the sample's n individuals over its taxa with
// the sample's proportions (conditional binomials from the shared generator,
// taxon by taxon in order, so a run repeats from the same generator state),
// give every index but "Individuals" a 95% interval: the replicate values at
// the ranks of bootranks ("Boot, percentiles"), or that interval's width
// centred on the sample's own estimate ("Boot, centered").

#include "diversity/alphadiversity.h"
#include "platform/entries.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// The choices of "CI type:", in its order.
enum class DivCI { None, Percentiles, Centered, Analytic };
// Whether the CI type draws bootstrap replicates.
inline bool isbootstrap(DivCI type) { return type == DivCI::Percentiles || type == DivCI::Centered; }

// The ranks of the lower and upper limit among B ascending replicate values:
// the integer parts of 0.025 B and 0.975 B, kept within 1..B.
std::pair<int, int> bootranks(int B);

// The probability of taxon i given the taxa before it, p_i / (1 - p_1 -
// ... - p_(i-1)) with p_i = x_i / N, for i = 1..S.
TarrayD conditionalprobabilities(const TarrayD &x, double N);
// One replicate of n individuals: k[i - 1] of taxon i (k sized S), drawn
// by binomials with the conditional probabilities q in taxon order, under one
// hold of the shared generator.
void drawreplicate(const TarrayD &q, int n, std::vector<int> &k);

class DiversityBootstrap {
public:
    // The replicate lists of B values each (88 bytes per replicate), made
    // at the first sample's bootstrap and kept for every sample of a run.
    explicit DiversityBootstrap(int B);
    ~DiversityBootstrap();
    // The bytes of the lists of B replicates.
    static double storebytes(int B);

    // Draws the replicates of the sample x[1..S] (the counts computeone was
    // given, r its result, at most 2147483647 individuals) and writes r.boot.
    // The replicates are drawn in order and evaluated in parallel, a block at
    // a time. False, with r.boot unchanged, when cancelled (polled between
    // blocks) says stop.
    bool bootstrapone(const TarrayD &x, DiversityResult &r, const DiversityOptions &options, DivCI type,
                      bool (*cancelled)() = nullptr);

private:
    enum List { Taxa, Dominance, Shannon, Simpson, Equitability, Berger, Evenness, Brillouin, Chao1, iChao1, ACE, Lists };
    struct Draw;
    void evaluate(const Draw &draw, int b, const int *k);
    void percentilelimits(DiversityResult &r);
    void centredlimits(DiversityResult &r);

    int B_;
    std::unique_ptr<Draw> draw_; // kept for the next sample, with its tables
    std::array<platform::Store, Lists> lists_;
    std::array<DivInterval, Lists> ranked_; // the values at the two ranks
};

// Every sample's results, in order: the indices and analytic limits, and
// for the two bootstrap types the bootstrap limits, drawing sample by
// sample. progress gets the percentage of samples done before each sample.
// No results, with error set, when the replicate lists do not fit in
// memory, or a sample to bootstrap holds a count that is not a whole number
// or more individuals than a replicate can; no results when cancelled.
struct DiversityRun {
    std::vector<DiversityResult> results;
    QString error;
};
DiversityRun computesamples(const std::vector<TarrayD> &samples, const DiversityOptions &options, DivCI type, int B,
                            void (*progress)(int) = nullptr, bool (*cancelled)() = nullptr);
