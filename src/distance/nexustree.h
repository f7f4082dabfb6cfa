#pragma once
// The Nexus tree file of the clustering and neighbour joining windows: one
// trees block holding one rooted tree ("[&R]"), written on one line as a Newick string with branch
// lengths (4 significant digits, "." whatever the locale) and, where the
// window ran a bootstrap, the percentages of the internal nodes.

#include <QString>
#include <string>
#include <vector>


// A tree as the writer sees it: node 0 is the root; an internal node has two
// children, left first.
struct Newicknode {
    QString name;       // leaves
    double length = 0;  // of the branch above the node
    int support = -1;   // bootstrap percentage of an internal node; -1 for none
    int left = -1, right = -1;
};
using Newicktree = std::vector<Newicknode>;

// A branch length: general format, 4 significant digits, at least 2 exponent digits.
std::string newicklength(double v);
// The Newick string of the tree, ended by ";".
std::string newickstring(const Newicktree &tree);
// The whole file: "#NEXUS", the trees block with the tree "VURN_cluster", CR LF line ends.
QString nexustreefile(const Newicktree &tree);
// Asks for a file name and writes the file (UTF-8). "Could not open file"
// when it cannot be created, the error's message when a write fails.
void savenexustree(const Newicktree &tree);
