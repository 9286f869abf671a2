#pragma once

// Runs the real renderer, led-layout-render, as a user's shell would, and keeps what it gave.

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace RendererRun {

// What one run of the renderer gave.
struct Run
{
    int status = -1;
    QByteArray out;
    QList<QByteArray> errorLines;
};

// Runs the program with neither a platform nor a display named, so that every run also shows
// that it needs none; `wrapper` (e.g. unshare -n) comes before it on the command line.
inline Run render(const QStringList &arguments, const QByteArray &input = {},
    const QString &workingDirectory = {}, const QStringList &wrapper = {})
{
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("DISPLAY"));
    process.setProcessEnvironment(environment);
    QStringList command = wrapper;
    command << qEnvironmentVariable("RENDERER_BINARY") << arguments;
    process.start(command.takeFirst(), command);
    Run run;
    if (!process.waitForStarted())
        return run;
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.status = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.errorLines = process.readAllStandardError().split('\n');
    if (run.errorLines.last().isEmpty())
        run.errorLines.removeLast();
    return run;
}

}
