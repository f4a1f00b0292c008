// Opening a playlist in the main window, to the first paint of the grid, against the core opening the
// same file; then how long the grid takes to paint a screenful at random places of the list.
// Run with QT_QPA_PLATFORM=offscreen (or under Xvfb): build/bench/open_window FILE
#include "app/gridview.h"
#include "app/tfrmmain.h"
#include "benchsupport.h"
#include "edit/prompts.h"
#include "model/channeltable.h"
#include "model/m3ureader.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using namespace kanaleya;

namespace {

// Answers every question with Yes and every dialog with its defaults, but keeps duplicates: the core
// figure does not remove them either.
class BenchPrompts : public Prompts
{
public:
    Answer ask(Icon, const QString &, Buttons buttons) override
    {
        return buttons == Buttons::Ok ? Answer::Yes : Answer::No;
    }
    std::optional<QString> input(const QString &, const QString &, const QString &text) override
    {
        return text;
    }
    std::optional<FileChoice> chooseFileToOpen(const QString &, int) override
    {
        return FileChoice { m_file, 0 };
    }
    SaveChoice chooseFileToSave(const QString &, int encoding) override { return { std::nullopt, encoding }; }
    std::optional<TImportOptions> chooseImportOptions() override { return TImportOptions(); }
    TExportOptions chooseExportOptions(bool) override { return TExportOptions(); }

    QString m_file;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir dir;

    BenchPrompts prompts;
    prompts.m_file = file;
    TImportOptions options;
    options.impChkDup = false;
    const QString settings = dir.filePath(u"kanaleya.cfg"_s);
    const QString channels = dir.filePath(u"channels.dat"_s);

    // Rounds alternate between the two, so that both see the same machine. Each opens into an empty
    // table or window; tearing the previous one down is not timed.
    std::vector<double> core;
    std::vector<double> shown;
    QElapsedTimer timer;
    std::unique_ptr<TfrmMain> window;
    PaintCounter counter;
    for (int round = 0; round < 5; ++round) {
        window.reset();
        // Freed rows of the previous round would otherwise be consolidated inside the next timed part.
        malloc_trim(0);
        timer.start();
        {
            TChannelTable table;
            table.BeginUpdate();
            ImportPlaylist(table, file, false, std::nullopt, options);
            table.EndUpdate();
            table.ViewRowCount();
            core.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        window = std::make_unique<TfrmMain>(prompts, settings, channels);
        window->resize(1200, 800);
        window->show();
        QApplication::processEvents();
        window->grid()->viewport()->installEventFilter(&counter);
        counter.paints = 0;
        malloc_trim(0);
        timer.restart();
        window->session().openPlaylist(file, std::nullopt, options);
        while (counter.paints == 0)
            QApplication::processEvents();
        shown.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    const double coreMs = median(core);
    const double windowMs = median(shown);

    // A screenful painted at random places, as when the user drags the scroll bar.
    QScrollBar *scroll = window->grid()->verticalScrollBar();
    QRandomGenerator random(7);
    std::vector<double> paints;
    for (int i = 0; i < 50; ++i) {
        scroll->setValue(int(random.bounded(scroll->maximum() + 1)));
        timer.restart();
        window->grid()->viewport()->repaint();
        paints.push_back(double(timer.nsecsElapsed()) / 1e6);
    }

    std::printf(
        "rows=%d core_open_ms=%.1f window_open_to_paint_ms=%.1f ratio=%.2f paint_screenful_median_ms=%.2f\n",
        window->session().table().RecordCount(), coreMs, windowMs, windowMs / coreMs, median(paints));
    return 0;
}
