// Autostart on freedesktop.org desktops: the entry Corvane.desktop in the user's autostart folder
// ($XDG_CONFIG_HOME/autostart, by default ~/.config/autostart), which the session starts at
// logon. Every call finds the folder anew and touches no other file in it.

#include "core/platform/AutostartStore.h"
#include "platform/Backends.h"

#include "core/Errors.h"
#include "platform/linux/DesktopEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace platform {
namespace {

QString EntryName() {
    return QStringLiteral("Corvane");
}

// No desktop entry comes near this size; anything larger is not ours.
constexpr qint64 MaxEntryBytes = 1 << 20;

QString AutostartFolder() {
    // A relative XDG_CONFIG_HOME is invalid and is ignored, as the base directory rules say.
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (configHome.isEmpty() || QDir::isRelativePath(configHome))
        configHome = QDir::homePath() + QStringLiteral("/.config");
    return configHome + QStringLiteral("/autostart");
}

QString EntryPath() {
    return AutostartFolder() + u'/' + EntryName() + QStringLiteral(".desktop");
}

// What Exec names: the bare program name when the search path finds this very executable under
// that name, as the menu entries of installed programs do; the full path otherwise.
QString ProgramToStart(const QString& executablePath) {
    const QString name = QFileInfo(executablePath).fileName();
    const QString self = QFileInfo(executablePath).canonicalFilePath();
    if (name.isEmpty() || self.isEmpty())
        return executablePath;
    const QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty() || QFileInfo(found).canonicalFilePath() != self)
        return executablePath;
    return name;
}

class XdgAutostartStore final : public AutostartStore {
public:
    QString Read() override {
        const QString path = EntryPath();
        const QFileInfo info(path);
        if (!info.exists() && !info.isSymLink())
            return {};
        // Only a regular file can be an entry; a folder, a dangling link or a pipe is not
        // (and opening a pipe would wait for a writer).
        if (!info.isFile())
            throw ERegistryException::InvalidDataType(EntryName());
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw ERegistryException::InvalidDataType(EntryName());
        const QByteArray bytes = file.read(MaxEntryBytes + 1);
        if (file.error() != QFileDevice::NoError || bytes.size() > MaxEntryBytes)
            throw ERegistryException::InvalidDataType(EntryName());

        const std::optional<desktopentry::Keys> keys = desktopentry::Parse(bytes);
        if (!keys)
            throw ERegistryException::InvalidDataType(EntryName());
        if (keys->hidden)
            return {};
        const std::optional<QString> program = desktopentry::ExecProgram(keys->exec);
        if (!program)
            throw ERegistryException::InvalidDataType(EntryName());
        return *program;
    }

    void Write(const QString& executablePath) override {
        const std::optional<QString> exec = desktopentry::ExecValue(ProgramToStart(executablePath));
        if (!exec || !QDir().mkpath(AutostartFolder()))
            throw ERegistryException::FailedToSetData(EntryName());

        const QString text = QStringLiteral("[Desktop Entry]\n"
                                            "Type=Application\n"
                                            "Name=Corvane\n"
                                            "Comment=Reminders from the notification area\n"
                                            "Exec=%1\n"
                                            "Terminal=false\n")
                                 .arg(*exec);
        const QByteArray bytes = text.toUtf8();
        // Written beside the entry and renamed over it, so that the entry is never half there.
        QSaveFile file(EntryPath());
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            throw ERegistryException::FailedToSetData(EntryName());
    }

    void Remove() override {
        // Removing what is not there, or cannot go, changes nothing and is no error.
        QFile::remove(EntryPath());
    }
};

} // namespace

std::unique_ptr<AutostartStore> CreateAutostartStore() {
    return std::make_unique<XdgAutostartStore>();
}

} // namespace platform
