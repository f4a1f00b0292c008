#pragma once

#include <QApplication>
#include <QTest>
#include <QTimer>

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
