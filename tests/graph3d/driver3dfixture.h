#pragma once
// The headless driver run on a platform: its JSON lines, its standard error and exit code.
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

namespace jorvane {

struct Driver3DRun {
    int ExitCode = -1;
    QList<QJsonObject> Lines;
    QByteArray Errors;
};

// The driver run with args as they are (its calculator run unless they name a window).
// `platform` empty: the platform of the tests' own environment (a display under xvfb-run).
inline Driver3DRun RunDriver(const QStringList &args, const QByteArray &input, const QString &platform = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (!platform.isEmpty())
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(JORVANE_ANALYSE_DRIVER), args);
    Driver3DRun r;
    if (!p.waitForStarted(10000))
        return r;
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    r.ExitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    for (const QByteArray &l : p.readAllStandardOutput().split('\n'))
        if (!l.isEmpty())
            r.Lines.append(QJsonDocument::fromJson(l).object());
    r.Errors = p.readAllStandardError();
    return r;
}

// The driver's 3D run.
inline Driver3DRun RunDriver3D(const QStringList &args, const QByteArray &input, const QString &platform = {})
{
    return RunDriver(QStringList{QStringLiteral("--window"), QStringLiteral("graph3d")} + args, input, platform);
}

} // namespace jorvane
