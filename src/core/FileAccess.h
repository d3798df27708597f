#pragma once
// The data file on disk: only regular files of a bounded size are read, a file is replaced only
// by a complete new one, and an old file is kept as a backup that never replaces another file.

#include <QByteArray>
#include <QString>
#include <optional>

// The largest file that is read: 256 MiB, some four times a file of a million alerts with
// subjects of fifty characters. A larger file is reported and never replaced.
inline constexpr qint64 MaxDataFileSize = qint64(256) << 20;

// The bytes of the regular file at `path`, a symbolic link to one included; nothing when no file
// is there. Raises EFOpenError when the path names anything else (a folder, a FIFO, a device),
// when the file is larger than MaxDataFileSize, or when it cannot be opened or read. Never waits
// for a writer.
std::optional<QByteArray> ReadRegularFile(const QString& path);

// Makes `bytes` the content of `path`: a new file in the same folder takes the old one's place
// only once every byte of it has been written and flushed to the disk; on any failure the old
// file stays as it was and the new one is removed. A symbolic link stays, and its target is
// replaced. Raises EFCreateError when the new file cannot be made or the old one is not a
// regular file of at most MaxDataFileSize, and EWriteError when writing fails.
void ReplaceFile(const QString& path, const QByteArray& bytes);

// Raises EFCreateError, as ReplaceFile would, when what is at `path` may not be replaced: a
// folder, anything but a regular file, a file larger than MaxDataFileSize, a file not writable.
void CheckReplaceable(const QString& path);

// Copies the file at `path` to the first of `path`.bak, `path`.bak.1, `path`.bak.2, ... that does
// not exist yet, so that no earlier backup is ever replaced; returns that name, or nothing when
// no file is at `path`. Raises EFOpenError when the file cannot be read, EFCreateError when no
// backup can be created and EWriteError when writing it fails (the partial copy is removed).
std::optional<QString> KeepBackup(const QString& path);
