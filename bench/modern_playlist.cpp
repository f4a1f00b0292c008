// Writes a modern playlist from the tests' generator (tests/support/modernplaylist.h): catch-up, provider
// and player attributes, #KODIPROP, #EXTHTTP and other directive lines, attributes on the #EXTM3U line.
#include "support/modernplaylist.h"

#include <QFile>
#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s ENTRIES FILE [SEED]\n", argv[0]);
        return 2;
    }
    const int entries = std::atoi(argv[1]);
    const auto seed = quint32(argc == 4 ? std::strtoul(argv[3], nullptr, 10) : 1);
    QFile file(QString::fromLocal8Bit(argv[2]));
    const QByteArray bytes = ModernPlaylist(seed).generate(entries);
    if (entries < 0 || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
