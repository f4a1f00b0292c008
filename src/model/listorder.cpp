/*
 * Sorts the texts with a Russian, case-insensitive collator; texts the collator calls equal fall
 * back to character-code order.
 */
#include "listorder.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

namespace kanaleya {

void sortForLists(QStringList &texts)
{
    QCollator collator(QLocale(QLocale::Russian, QLocale::Russia));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(texts.begin(), texts.end(), [&collator](const QString &a, const QString &b) {
        const int order = collator.compare(a, b);
        // For example, "abc" and "Abc" tie in the collator, so the code comparison puts "Abc"
        // first.
        return order != 0 ? order < 0 : a < b;
    });
}

} // namespace kanaleya
