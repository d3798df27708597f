#include "core/DataLocation.h"

#include "core/Funkcje.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString DataFileName = QStringLiteral("alert.data");

// Whether the folder is where the system installs programs: /usr (with /usr/local) or /opt,
// or a folder inside one of them.
bool UnderInstallPrefix(const QString& dir) {
    const QString clean = QDir::cleanPath(dir);
    for (const QString& prefix : {QStringLiteral("/usr"), QStringLiteral("/opt")}) {
        if (clean == prefix || clean.startsWith(prefix + u'/'))
            return true;
    }
    return false;
}

// The base folder for user data by the XDG base directory rules: $XDG_DATA_HOME when it is an
// absolute path (a relative one is invalid and ignored), else ~/.local/share. Empty when
// neither can be had.
QString DataHome(const DataLocationFacts& facts) {
    if (!facts.xdgDataHome.isEmpty() && !QDir::isRelativePath(facts.xdgDataHome))
        return QDir::cleanPath(facts.xdgDataHome);
    if (!facts.home.isEmpty() && !QDir::isRelativePath(facts.home))
        return QDir::cleanPath(facts.home + QStringLiteral("/.local/share"));
    return {};
}

} // namespace

QString ChooseAlertDataFile(const DataLocationFacts& facts) {
    QString beside = facts.executableDir;
    if (!beside.endsWith(u'/'))
        beside += u'/';
    beside += DataFileName;

    const bool installed = UnderInstallPrefix(facts.executableDir) || !facts.executableDirWritable;
    if (facts.fileInExecutableDir || !installed)
        return beside;
    const QString dataHome = DataHome(facts);
    // Without any home for user data there is nowhere better: the save reports the folder.
    if (dataHome.isEmpty())
        return beside;
    return dataHome + QStringLiteral("/corvane/") + DataFileName;
}

QString AlertDataFile() {
    DataLocationFacts facts;
    facts.executableDir = QDir::fromNativeSeparators(GetAppDir());
    const QFileInfo file(facts.executableDir + DataFileName);
    facts.fileInExecutableDir = file.exists() || file.isSymLink();
    facts.executableDirWritable = QFileInfo(facts.executableDir).isWritable();
    facts.xdgDataHome = qEnvironmentVariable("XDG_DATA_HOME");
    facts.home = qEnvironmentVariable("HOME");
    return QDir::toNativeSeparators(ChooseAlertDataFile(facts));
}

QString AlertDataDir() {
    QString dir = QDir::toNativeSeparators(QFileInfo(AlertDataFile()).absolutePath());
    if (!dir.endsWith(QDir::separator()))
        dir += QDir::separator();
    return dir;
}
