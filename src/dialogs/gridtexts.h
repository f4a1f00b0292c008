#pragma once

#include "model/tablefilter.h"

#include <QHash>
#include <QList>
#include <QTranslator>

namespace kanaleya {

// The grid's fixed texts, keyed by their built-in English text in the context of the part of the grid
// they belong to, so that the filter builder's "AND" and the custom filter dialog's are separate keys:
inline constexpr char filterBuilderTexts[] = "FilterBuilder"; // the filter builder "Редактор фильтров"
inline constexpr char customFilterTexts[] = "CustomFilter"; // the dialog "Пользовательский фильтр"
inline constexpr char filterOperatorTexts[] = "FilterOperators"; // operators and the drop-downs' entries
inline constexpr char gridHeaderTexts[] = "GridHeader"; // the header's column chooser
// The message boxes' Yes and No, in the context Qt asks for them.
inline constexpr char messageBoxTexts[] = "QPlatformTheme";

// The texts the filter dialogs show for operators, through the table.
QString operatorCaption(FilterOperator op);
QString groupOperatorCaption(FilterGroupOperator op);

// One assignment of the table: a key and the text shown instead.
struct GridTextAssignment
{
    const char *context;
    const char *key;
    QString text;
};

// The assignments in the order they are installed. Some keys are assigned twice; the later text wins.
const QList<GridTextAssignment> &gridTextAssignments();

// The table, installed as a translator after Qt's own, so that it is asked first. Keys never assigned go
// on to Qt's translation.
class GridTexts : public QTranslator
{
    Q_OBJECT

public:
    explicit GridTexts(QObject *parent = nullptr);

    // Distinct keys assigned.
    qsizetype entryCount() const { return m_texts.size(); }

    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
        int n = -1) const override;

private:
    QHash<QString, QString> m_texts; // context + '|' + key
};

} // namespace kanaleya
