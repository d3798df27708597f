#pragma once
// Runs desktop-file-validate, the freedesktop.org checker, on a desktop entry file.

#include <QProcess>
#include <QString>

// Empty when the checker accepts the file; otherwise what it said.
inline QString DesktopFileValidate(const QString& path) {
    QProcess checker;
    checker.setProcessChannelMode(QProcess::MergedChannels);
    checker.start(QStringLiteral("desktop-file-validate"), {path});
    if (!checker.waitForFinished(60000))
        return QStringLiteral("desktop-file-validate did not run: ") + checker.errorString();
    const QString output = QString::fromUtf8(checker.readAll());
    if (checker.exitStatus() != QProcess::NormalExit || checker.exitCode() != 0)
        return output.isEmpty() ? QStringLiteral("desktop-file-validate failed") : output;
    return output.contains(QStringLiteral("error")) ? output : QString();
}
