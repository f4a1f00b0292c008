#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>

// What a program the tests started did: its exit code (-1 when it crashed) and what it printed.
struct ProgramRun
{
    int exitCode;
    QString out;
    QString err;
    QByteArray rawOut; // out as written, a byte-order mark included
};

// input goes to the program's standard input; setUp(process) may redirect its output or limit it
// before it starts.
inline ProgramRun runProgram(const QString &program, const QStringList &arguments,
    const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
    const QByteArray &input = {}, const std::function<void(QProcess &)> &setUp = {})
{
    QProcess process;
    process.setProcessEnvironment(environment);
    if (setUp)
        setUp(process);
    process.start(program, arguments);
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(120000))
        qFatal("%s did not finish", qPrintable(program));
    const QByteArray out = process.readAllStandardOutput();
    return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, QString::fromUtf8(out),
        QString::fromUtf8(process.readAllStandardError()), out };
}
