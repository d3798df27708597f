#pragma once
// Small makers and readers that the tests of the data file and its saves share.

#include "core/DateTime.h"
#include "core/uDAT.h"

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QString>
#include <QTime>
#include <memory>

namespace fixture {

// The calendar time given, as the list stores it.
inline TDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return FromDateAndTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

inline std::unique_ptr<TAlert> MakeAlert(int id, TDateTime when, const QString& subject) {
    auto alert = std::make_unique<TAlert>(id);
    alert->SetAlarmDateTimie(when);
    alert->SetTemat(subject);
    return alert;
}

// The file's bytes, or a marker no test writes when it cannot be read.
inline QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace fixture
