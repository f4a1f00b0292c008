// The per-row sets under texts crafted to collide: 100,000 groups (collected for the group list) and
// 100,000 addresses (checked for duplicates), once random and once built so that every text has the same
// std::hash<std::u16string_view> value, the fixed-seed hash the sets once used. Prints the median time of
// each against the random texts of the same length, measured alternately in one run.
#include "edit/rowcommands.h"
#include "model/channeltable.h"

#include <QRandomGenerator>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string_view>
#include <unordered_set>
#include <vector>

using namespace kanaleya;

namespace {

constexpr int rowCount = 100000;
constexpr int pairs = 17; // 2^17 texts of 17 × 16 bytes

// libstdc++'s std::hash of bytes (64-bit) xors each 8-byte block, passed through the invertible
// f(x) = shiftMix(x * mul) * mul, into the state and multiplies the state by mul. Flipping the top bit of
// f of two consecutive blocks cancels out whatever the state is, so each pair of blocks can be written in
// two ways that leave the hash unchanged.
constexpr quint64 mul = (quint64(0xc6a4a793u) << 32) + 0x5bd1e995u;

constexpr quint64 inverse(quint64 odd)
{
    quint64 x = odd;
    for (int i = 0; i < 6; ++i)
        x *= 2 - odd * x;
    return x;
}

quint64 f(quint64 x)
{
    x *= mul;
    return (x ^ (x >> 47)) * mul;
}

quint64 fInverse(quint64 y)
{
    const quint64 z = y * inverse(mul);
    return (z ^ (z >> 47)) * inverse(mul);
}

// A block of four UTF-16 units that a playlist can hold in a group or an address: no blanks, no
// surrogates, no double quote, and unchanged by toLower() (the duplicate check compares lower case).
bool fitsText(quint64 block)
{
    for (int i = 0; i < 4; ++i) {
        const auto unit = char16_t(block >> (16 * i));
        if (unit <= 0x20 || unit == u'"' || (unit >= 0xd800 && unit <= 0xdfff)
            || QChar(unit).toLower() != unit)
            return false;
    }
    return true;
}

QString blocksToText(const std::vector<quint64> &blocks)
{
    QString text(qsizetype(blocks.size() * 4), Qt::Uninitialized);
    std::memcpy(static_cast<void *>(text.data()), blocks.data(), blocks.size() * 8);
    return text;
}

QStringList craftedTexts(QRandomGenerator &random)
{
    std::vector<std::array<std::array<quint64, 2>, 2>> choices; // per pair: two ways of writing it
    while (int(choices.size()) < pairs) {
        const quint64 a = random.generate64();
        const quint64 b = random.generate64();
        const quint64 a2 = fInverse(f(a) ^ (quint64(1) << 63));
        const quint64 b2 = fInverse(f(b) ^ (quint64(1) << 63));
        if (fitsText(a) && fitsText(b) && fitsText(a2) && fitsText(b2))
            choices.push_back({ { { a, b }, { a2, b2 } } });
    }
    QStringList texts;
    for (int n = 0; n < rowCount; ++n) {
        std::vector<quint64> blocks;
        for (int p = 0; p < pairs; ++p) {
            const auto &way = choices[size_t(p)][(n >> p) & 1];
            blocks.insert(blocks.end(), way.begin(), way.end());
        }
        texts.append(blocksToText(blocks));
    }
    return texts;
}

QStringList randomTexts(QRandomGenerator &random)
{
    QStringList texts;
    for (int n = 0; n < rowCount; ++n) {
        std::vector<quint64> blocks;
        while (int(blocks.size()) < 2 * pairs) {
            const quint64 block = random.generate64();
            if (fitsText(block))
                blocks.push_back(block);
        }
        texts.append(blocksToText(blocks));
    }
    return texts;
}

size_t distinctStdHashes(const QStringList &texts)
{
    std::unordered_set<size_t> values;
    for (const QString &text : texts)
        values.insert(std::hash<std::u16string_view> {}(
            std::u16string_view(QStringView(text).utf16(), size_t(text.size()))));
    return values.size();
}

void fill(TChannelTable &table, const QStringList &texts)
{
    table.BeginUpdate();
    for (const QString &text : texts) {
        Row row;
        row.setValue(GridViewGroup, text);
        row.setValue(GridViewAddr, text);
        table.appendRow(std::move(row));
    }
    table.EndUpdate();
}

double milliseconds(const std::function<void()> &work)
{
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main()
{
    QRandomGenerator random(20261213);
    const QStringList crafted = craftedTexts(random);
    const QStringList plain = randomTexts(random);
    std::printf("texts=%d chars=%lld distinct_std_hash: crafted=%zu random=%zu\n", rowCount,
        qlonglong(crafted.first().size()), distinctStdHashes(crafted), distinctStdHashes(plain));

    TChannelTable craftedTable;
    TChannelTable plainTable;
    fill(craftedTable, crafted);
    fill(plainTable, plain);
    // Each round times one run on the table of the texts. The group list keeps each chunk's counts with
    // its rows, so it runs on a table filled afresh, where every text is read and counted.
    struct Measure
    {
        const char *name;
        std::function<double(const TChannelTable &, const QStringList &)> run;
    } measures[] = {
        { "collect_groups",
            [](const TChannelTable &, const QStringList &texts) {
                TChannelTable fresh;
                fill(fresh, texts);
                return milliseconds([&] { collectGroups(fresh); });
            } },
        { "find_duplicates",
            [](const TChannelTable &table, const QStringList &) {
                return milliseconds([&] { findDuplicateRecords(table); });
            } },
    };
    for (const Measure &measure : measures) {
        std::vector<double> craftedTimes;
        std::vector<double> plainTimes;
        for (int round = 0; round < 7; ++round) {
            plainTimes.push_back(measure.run(plainTable, plain));
            craftedTimes.push_back(measure.run(craftedTable, crafted));
        }
        std::printf("%s: random_ms=%.1f crafted_ms=%.1f ratio=%.2f\n", measure.name, median(plainTimes),
            median(craftedTimes), median(craftedTimes) / median(plainTimes));
    }
    return 0;
}
