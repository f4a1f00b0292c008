#pragma once

#include <QStringView>
#include <vector>

namespace kanaleya {

// Distinct texts, compared exactly, each with a count (of the rows that hold it, say). The texts lie one
// after another in one buffer and are found by their keyed hash (TextHash), kept beside them so that
// counts merge into other counts without hashing the texts again. A text counted down to zero keeps its
// place.
class TextCounts
{
public:
    qsizetype size() const { return qsizetype(m_entries.size()); }
    QStringView text(qsizetype place) const;
    quint64 hash(qsizetype place) const { return m_entries[size_t(place)].hash; }
    qsizetype count(qsizetype place) const { return m_entries[size_t(place)].count; }

    // Adds n (less than zero takes away) to the count of text, whose TextHash is hash; a new text starts
    // from zero. Returns the text's place.
    qsizetype add(QStringView text, quint64 hash, qsizetype n);
    // Adds every count of other, times n.
    void addAll(const TextCounts &other, qsizetype n);
    // Gives back the room kept for adding, for counts that are kept and only read.
    void squeeze();

private:
    // Small, since the counts of every chunk of rows are kept: a text and a count fit in 32 bits, as the
    // cells of a row and the records of a table do.
    struct Entry
    {
        quint64 hash;
        quint32 offset;
        qint32 count;
    };
    void rehash(size_t slots);

    std::vector<char16_t> m_texts;
    std::vector<Entry> m_entries;
    // Open addressing: each slot holds an entry's place, or -1; at most half of them are taken.
    std::vector<qint32> m_slots;
};

} // namespace kanaleya
