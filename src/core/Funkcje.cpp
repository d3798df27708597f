/*
 * Returns the executable's folder with native separators and one trailing separator, and the
 * version text built from the CORVANE_VERSION_* values set at build time.
 */
#include "core/Funkcje.h"

#include <QCoreApplication>
#include <QDir>

QString GetAppDir() {
    QString dir = QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
    if (!dir.endsWith(QDir::separator()))
        dir += QDir::separator();
    return dir;
}

QString GetAppVersion() {
    return QStringLiteral("v%1.%2.%3 build %4")
        .arg(CORVANE_VERSION_MAJOR)
        .arg(CORVANE_VERSION_MINOR)
        .arg(CORVANE_VERSION_PATCH)
        .arg(CORVANE_VERSION_BUILD);
}
