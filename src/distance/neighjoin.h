#pragma once
// Neighbour joining (Saitou and Nei, with the Studier-Keppler criterion) of
// the rows of a distance matrix, rooted at the middle of the last branch
// joined or at the middle of the branch that leads to a chosen row. Branch
// lengths are stored in the parent, one per child; a negative length is
// moved onto its sister branch.

#include "numlib/arrays.h"
#include "platform/colors.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

struct Njnode {
    QString name;             // leaf: row name; "internal" or "root"
    TAlphaColor color = 0xFF000000u;
    std::unique_ptr<Njnode> left, right;
    Njnode *parent = nullptr;
    double lbranchlength = 0, rbranchlength = 0;
    double xpos = 0;          // drawing position
    double numrep = 0;        // bootstrap count
    int nodesabove = 0;       // leaves below; 0 at a leaf
    int index = 0;            // leaf: row number from 1

    bool isleaf() const { return nodesabove == 0; }
};
using Njtree = std::unique_ptr<Njnode>;

// One leaf per row 1..n.
std::vector<Njtree> njleaves(int n, const QStringList &names, const TarrayCol &colors);

// The tree of the leaves on the distance matrix d[1..n][1..n] (changed while
// joining), rooted on the final branch (outgroup 0) or on the branch of row
// outgroup. None once the background task running it is cancelled. Pairs
// whose criteria are equal within the rounding of the distances (rounding,
// as distancecarried measures it, and the arithmetic's) are tied, and
// the first of them in list order is joined: distances of values far from
// zero that are equal as measured would otherwise pick the pair, and with it
// the root, by their last bits.
Njtree neighjoin(std::vector<Njtree> leaves, TarrayDD d, int outgroup, double rounding = 0);
