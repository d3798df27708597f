#pragma once
// Data files for the start-up and shutdown tests, written by the alert store itself, so that
// they hold whatever the file format is under the test's locale.

#include "TestConstants.h"
#include "core/uDAT.h"

#include <QFile>
#include <QTemporaryDir>

namespace StartupFiles {

// A list of n alerts: IDs 0..n-1, subjects "Alert 0", ..., alarms an hour apart from
// 5 March 2024 14:30.
inline void FillList(TAlertList& list, int n) {
    for (int i = 0; i < n; ++i) {
        auto alert = std::make_unique<TAlert>(i);
        alert->SetTemat(QStringLiteral("Alert %1").arg(i));
        alert->SetAlarmDateTimie(fixture::Day + 14.5 / 24 + i / 24.0);
        list.Add(std::move(alert));
    }
}

// The bytes the store writes for a list.
inline QByteArray SavedBytes(TAlertList& list) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("alert.data"));
    list.SaveToFile(path);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The bytes the store writes for a list like this one: the same alerts saved from a copy, so
// that the list itself (and what it remembers of its file) stays as it is.
inline QByteArray SavedBytesOfCopy(const TAlertList& list) {
    TAlertList copy;
    for (int i = 0; i < list.Count(); ++i) {
        const TAlert* alert = list.Alerts(i);
        auto same = std::make_unique<TAlert>(alert->ID());
        same->SetTemat(alert->Temat());
        same->SetAlarmDateTimie(alert->AlarmDateTimie());
        copy.Add(std::move(same));
    }
    return SavedBytes(copy);
}

// The bytes of a file holding FillList's n alerts.
inline QByteArray ValidFile(int n) {
    TAlertList list;
    FillList(list, n);
    return SavedBytes(list);
}

// The length of a UTF-8 byte-order mark at the start of the bytes, 0 when there is none.
inline qsizetype BomLength(const QByteArray& bytes) {
    return bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
}

inline QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace StartupFiles
