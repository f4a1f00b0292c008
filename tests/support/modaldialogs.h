#pragma once

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <memory>

// Runs once the next modal dialog is up; the dialog is handed over while it runs.
template<class Dialog, class Action> void whenModal(Action action)
{
    QTimer::singleShot(0, [action] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *dialog = qobject_cast<Dialog *>(modal);
        if (!dialog && modal)
            modal->close(); // a test that fails must not hang in a dialog nobody answers
        QVERIFY(dialog);
        action(*dialog);
    });
}

// The same for a dialog that comes up after events were handled in between (a click on a list, say):
// waits for it up to five seconds, then fails.
template<class Dialog, class Action> void whenModalShows(Action action)
{
    auto *timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, action] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog && ++*tries < 500)
            return;
        timer->stop();
        timer->deleteLater();
        QVERIFY(dialog);
        action(*dialog);
    });
    timer->start(10);
}
