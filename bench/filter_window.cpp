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
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <functional>
#include <malloc.h>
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

double processCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Elapsed and CPU time of the process (a drop-down puts its values in order on a second thread): on a
// shared machine other programs take turns on the cores, and the elapsed time grows with them while the
// CPU time stays nearly as it is.
struct Times
{
    double elapsed = 0;
    double cpu = 0;
};

Times timed(const std::function<void()> &step)
{
    QElapsedTimer timer;
    const double cpu = processCpuMs();
    timer.start();
    step();
    return { double(timer.nsecsElapsed()) / 1e6, processCpuMs() - cpu };
}

// The medians of the elapsed and of the CPU times.
Times medians(std::vector<Times> times)
{
    const auto median = [&times](double Times::*part) {
        std::vector<double> values;
        for (const Times &t : times)
            values.push_back(t.*part);
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    return { median(&Times::elapsed), median(&Times::cpu) };
}

// The medians of rounds runs of step, each after setUp (not timed).
Times medianMs(const std::function<void()> &step, const std::function<void()> &setUp = {})
{
    std::vector<Times> times;
    for (int round = 0; round < rounds; ++round) {
        if (setUp)
            setUp();
        times.push_back(timed(step));
    }
    return medians(times);
}

QByteArray figures(const Times &times)
{
    return QByteArray::number(times.elapsed, 'f', 1) + " ms (CPU " + QByteArray::number(times.cpu, 'f', 1)
        + " ms)";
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
    // Events handled, and closed drop-downs deleted: outside a running event loop Qt leaves that to the
    // loop that never comes.
    const auto settle = [] {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };

    // The filter, applied and removed in the window: the table's pass over the rows, the history's
    // snapshot and the grid following.
    const FilterNode contains = parsed(u"Название содержит \"hd\""_s);
    const FilterNode group = parsed(u"Группа = \"спорт\""_s);
    const Times applyContains
        = medianMs([&] { applyFilter(table, contains), settle(); }, [&] { removeFilter(table), settle(); });
    const Times applyGroup
        = medianMs([&] { applyFilter(table, group), settle(); }, [&] { removeFilter(table), settle(); });
    const Times clear
        = medianMs([&] { removeFilter(table), settle(); }, [&] { applyFilter(table, contains), settle(); });
    const int shownRows = (applyFilter(table, contains), table.ViewRowCount());
    removeFilter(table);
    settle();

    // A column's drop-down: its values gathered and the list shown.
    GridFilter *filter = window.grid()->gridFilter();
    const QRect at(window.grid()->mapToGlobal(QPoint(0, 0)), QSize(100, 20));
    const auto openDropDown = [&](ColumnId column) {
        return medianMs([&] { filter->showDropDown(column, at), settle(); },
            [&] {
                if (filter->dropDown())
                    filter->dropDown()->close();
                settle();
            });
    };
    const Times openName = openDropDown(GridViewName);
    const Times openGroup = openDropDown(GridViewGroup);
    const Times openAddress = openDropDown(GridViewAddr);
    // The heap an open drop-down holds.
    const auto heapMegabytes
        = [] { return double(mallinfo2().uordblks + mallinfo2().hblkhd) / (1024.0 * 1024.0); };
    const auto heldMegabytes = [&](ColumnId column) {
        if (filter->dropDown())
            filter->dropDown()->close();
        settle();
        const double before = heapMegabytes();
        filter->showDropDown(column, at);
        settle();
        const double held = heapMegabytes() - before;
        filter->dropDown()->close();
        settle();
        return held;
    };
    const double nameHeld = heldMegabytes(GridViewName);
    const double addressHeld = heldMegabytes(GridViewAddr);
    const qsizetype names = FilterValueList(table, GridViewName).count();
    const qsizetype groups = FilterValueList(table, GridViewGroup).count();
    const qsizetype addresses = FilterValueList(table, GridViewAddr).count();

    // Typing into the search field: each keystroke narrows the values and the list shows the result; the
    // first one searches every value. In the name column, then in the address column, which lists the
    // most values.
    const auto typeInto = [&](ColumnId column, const QString &typed) {
        filter->showDropDown(column, at);
        settle();
        QLineEdit *search = filter->dropDown()->searchField();
        std::vector<Times> keystrokes;
        for (qsizetype length = 1; length <= typed.size(); ++length)
            keystrokes.push_back(timed([&] { search->setText(typed.first(length)), settle(); }));
        filter->dropDown()->close();
        settle();
        return keystrokes;
    };
    // The first keystroke searches every value; the later ones only what the one before kept.
    const auto summary = [](const std::vector<Times> &keystrokes) {
        return std::pair { keystrokes.front(), medians({ keystrokes.begin() + 1, keystrokes.end() }) };
    };
    const auto nameKeys = summary(typeInto(GridViewName, u"первый"_s));
    const auto addressKeys = summary(typeInto(GridViewAddr, u"udp://@239.1"_s));

    std::printf("rows=%d shown_by_contains=%d\n", table.RecordCount(), shownRows);
    std::printf("apply contains: %s\napply group equals: %s\nremove: %s\n", figures(applyContains).data(),
        figures(applyGroup).data(), figures(clear).data());
    std::printf("open drop-down: name %s, %lld values; group %s, %lld values; address %s, %lld values\n",
        figures(openName).data(), qlonglong(names), figures(openGroup).data(), qlonglong(groups),
        figures(openAddress).data(), qlonglong(addresses));
    std::printf("held while open: name %.1f MB, address %.1f MB\n", nameHeld, addressHeld);
    std::printf("search keystroke, name: first %s, later median %s\n", figures(nameKeys.first).data(),
        figures(nameKeys.second).data());
    std::printf("search keystroke, address: first %s, later median %s\n", figures(addressKeys.first).data(),
        figures(addressKeys.second).data());
    return 0;
}
