/*
 * Turns a tree held as an indexed node list into Newick text, wraps that in a Nexus trees block
 * and writes it to a file the user picks. The text is built by recursion from node 0, each node
 * adding its own branch length after its subtree.
 */
#include "distance/nexustree.h"

#include "files/exchangefile.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/textfile.h"

#include <QStringList>

namespace nexustree {

void appendnode(const Newicktree &tree, int k, std::string &out)
{
    const Newicknode &node = tree[k];
    // A left index of -1 marks a leaf. Two leaves under the root give the shape (A:a,B:b):r, the
    // root writing its length too.
    if (node.left >= 0) {
        out += '(';
        appendnode(tree, node.left, out);
        out += ',';
        appendnode(tree, node.right, out);
        out += ')';
        if (node.support >= 0)
            out += std::to_string(node.support);
    } else {
        out += exchange::nexusName(node.name);
    }
    out += ':';
    out += newicklength(node.length);
}

} // namespace nexustree

std::string newicklength(double v) { return numfmt::general(v, 4, 2, '.'); }

std::string newickstring(const Newicktree &tree)
{
    std::string out;
    // An empty tree has no node 0 to start from and gives a lone semicolon.
    if (!tree.empty())
        nexustree::appendnode(tree, 0, out);
    return out + ';';
}

QString nexustreefile(const Newicktree &tree)
{
    const QStringList lines{QStringLiteral("#NEXUS"),
                            QStringLiteral("begin trees;"),
                            QString(),
                            QStringLiteral("tree VURN_cluster = [&R] ") + QString::fromStdString(newickstring(tree)),
                            QString(),
                            QStringLiteral("end;")};
    // join puts line ends only between the lines, so the last one is added here.
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

void savenexustree(const Newicktree &tree)
{
    platform::FileRequest request;
    request.caption = QStringLiteral("Save Nexus");
    const QString name = platform::ui().saveFileName(request);
    // An empty name ends the save without a message.
    if (name.isEmpty())
        return;
    QString error;
    bool opened = false;
    if (!platform::writeTextFile(name, nexustreefile(tree), platform::TextEncoding::Utf8, &error, &opened))
        platform::showError(opened ? error : QStringLiteral("Could not open file"));
}
