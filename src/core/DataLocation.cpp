#include "core/DataLocation.h"

#include "core/Funkcje.h"

#include <QDir>
#include <QFileInfo>

QString AlertDataFile() {
    return GetAppDir() + QStringLiteral("alert.data");
}

QString AlertDataDir() {
    QString dir = QDir::toNativeSeparators(QFileInfo(AlertDataFile()).absolutePath());
    if (!dir.endsWith(QDir::separator()))
        dir += QDir::separator();
    return dir;
}
