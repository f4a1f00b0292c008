#pragma once

#include <QString>

namespace kanaleya {

// Unicode simple case folding: every code point is replaced by its folded form, one for one, so that "Спорт",
// "СПОРТ" and "спорт" fold alike in every script (ß stays ß; there is no folding into two letters).
QString foldCase(QStringView text);

// The folded text, in buffer when folding changes anything, else the text itself.
QStringView foldCaseInto(QStringView text, QString &buffer);

// A text folded once, to be compared with many texts that are folded as they are read, unit by unit and
// without copying: a million cells cost no allocation. A needle with characters outside the first plane
// folds each text whole first.
class FoldedNeedle
{
public:
    explicit FoldedNeedle(QStringView needle = {});

    const QString &folded() const { return m_folded; }

    bool equals(QStringView text) const;
    bool beginsWith(QStringView text) const; // text begins with the needle
    bool endsWith(QStringView text) const;
    bool isIn(QStringView text) const; // text contains the needle
    // The needle as a pattern that matches the whole text: "_" stands for one character (a surrogate pair
    // counts as one) and "%" for any series, also an empty one; every other character for itself.
    bool likeMatches(QStringView text) const;

private:
    QStringView foldedWhole(QStringView text) const;

    QString m_folded;
    bool m_byUnit = true; // no surrogates in the needle: texts fold unit by unit
    mutable QString m_buffer;
};

} // namespace kanaleya
