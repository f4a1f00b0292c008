// Filtering a long list in the window: applying and removing a filter, opening a column's drop-down, and
// narrowing its values by the search field, keystroke by keystroke. Run with QT_QPA_PLATFORM=offscreen:
//   build/bench/filter_window /tmp/g1m.m3u
#include "app/filterdropdown.h"
#include "app/gridfilter.h"
#include "app/gridview.h"
#include "app/tfrmmain.h"
#include "edit/filterediting.h"
#include "edit/filtertext.h"
#include "edit/filtervalues.h"
#include "edit/prompts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;
using namespace kanaleya;

namespace {

class BenchPrompts : public Prompts
{
public:
    Answer ask(Icon, const QString &, Buttons) override { return Answer::No; }
    std::optional<QString> input(const QString &, const QString &, const QString &text) override
    {
        return text;
    }
    std::optional<FileChoice> chooseFileToOpen(const QString &, int) override { return std::nullopt; }
    SaveChoice chooseFileToSave(const QString &, int encoding) override { return { std::nullopt, encoding }; }
    std::optional<TImportOptions> chooseImportOptions() override { return std::nullopt; }
    TExportOptions chooseExportOptions(bool) override { return TExportOptions(); }
};

constexpr int rounds = 7;

// The median of rounds runs of step, each after setUp (not timed).
double medianMs(const std::function<void()> &step, const std::function<void()> &setUp = {})
{
    std::vector<double> times;
    QElapsedTimer timer;
    for (int round = 0; round < rounds; ++round) {
        if (setUp)
            setUp();
        timer.start();
        step();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

FilterNode parsed(const QString &text)
{
    return parseFilterText(text).root;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    QTemporaryDir dir;
    BenchPrompts prompts;
    TfrmMain window(prompts, dir.filePath(u"kanaleya.cfg"_s), dir.filePath(u"channels.dat"_s));
    window.resize(1200, 800);
    window.show();
    TImportOptions options;
    options.impChkDup = false;
    window.session().openPlaylist(QString::fromLocal8Bit(argv[1]), std::nullopt, options);
    QApplication::processEvents();
    TChannelTable &table = window.session().table();
    const auto settle = [] { QApplication::processEvents(); };

    // The filter, applied and removed in the window: the table's pass over the rows, the history's
    // snapshot and the grid following.
    const FilterNode contains = parsed(u"Название содержит \"hd\""_s);
    const FilterNode group = parsed(u"Группа = \"спорт\""_s);
    const double applyContains
        = medianMs([&] { applyFilter(table, contains), settle(); }, [&] { removeFilter(table), settle(); });
    const double applyGroup
        = medianMs([&] { applyFilter(table, group), settle(); }, [&] { removeFilter(table), settle(); });
    const double clear
        = medianMs([&] { removeFilter(table), settle(); }, [&] { applyFilter(table, contains), settle(); });
    const int shown = (applyFilter(table, contains), table.ViewRowCount());
    removeFilter(table);
    settle();

    // A column's drop-down: its values gathered and the list shown.
    GridFilter *filter = window.grid()->gridFilter();
    const QPoint at = window.grid()->mapToGlobal(QPoint(0, 0));
    const auto openDropDown = [&](ColumnId column) {
        return medianMs([&] { filter->showDropDown(column, at), settle(); },
            [&] {
                if (filter->dropDown())
                    filter->dropDown()->close();
                settle();
            });
    };
    const double openName = openDropDown(GridViewName);
    const double openGroup = openDropDown(GridViewGroup);
    const double openAddress = openDropDown(GridViewAddr);
    const size_t names = FilterValueList(table, GridViewName).values().size();
    const size_t groups = FilterValueList(table, GridViewGroup).values().size();
    const size_t addresses = FilterValueList(table, GridViewAddr).values().size();

    // Typing into the search field: each keystroke narrows the values and the list shows the result; the
    // first one searches every value. In the name column, then in the address column, which lists the
    // most values.
    const auto typeInto = [&](ColumnId column, const QString &typed) {
        filter->showDropDown(column, at);
        settle();
        QLineEdit *search = filter->dropDown()->searchField();
        std::vector<double> keystrokes;
        QElapsedTimer timer;
        for (qsizetype length = 1; length <= typed.size(); ++length) {
            timer.start();
            search->setText(typed.first(length));
            settle();
            keystrokes.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        filter->dropDown()->close();
        settle();
        return keystrokes;
    };
    const auto summary = [](std::vector<double> keystrokes) {
        const double first = keystrokes.front();
        std::sort(keystrokes.begin(), keystrokes.end());
        return std::array { first, keystrokes[keystrokes.size() / 2], keystrokes.back() };
    };
    const auto nameKeys = summary(typeInto(GridViewName, u"первый"_s));
    const auto addressKeys = summary(typeInto(GridViewAddr, u"udp://@239.1"_s));

    std::printf("rows=%d shown_by_contains=%d\n", table.RecordCount(), shown);
    std::printf("apply_contains_ms=%.1f apply_group_equals_ms=%.1f remove_ms=%.1f\n", applyContains,
        applyGroup, clear);
    std::printf("open_dropdown_ms name=%.1f (%zu values) group=%.1f (%zu values) address=%.1f (%zu values)\n",
        openName, names, openGroup, groups, openAddress, addresses);
    std::printf("search_keystroke_ms name first=%.1f median=%.1f worst=%.1f, address first=%.1f median=%.1f "
                "worst=%.1f\n",
        nameKeys[0], nameKeys[1], nameKeys[2], addressKeys[0], addressKeys[1], addressKeys[2]);
    return 0;
}
