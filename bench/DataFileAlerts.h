#pragma once
// The alerts the data-file benchmarks save and load: times a few minutes apart from 5 March 2024,
// 08:00, one in ten at midnight, subjects of 24 to 70 characters (with a ";" in each).

#include "core/DateTime.h"
#include "core/uDAT.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <memory>

namespace bench {

inline void AddDataFileAlerts(TAlertList& list, int count) {
    const TDateTime start = FromDateAndTime(QDate(2024, 3, 5), QTime(8, 0));
    for (int i = 0; i < count; ++i) {
        auto alert = std::make_unique<TAlert>(i);
        alert->SetAlarmDateTimie(i % 10 == 0 ? DateOnly(start + i / 7.0)
                                             : start + i * 7.0 / 1440.0 + (i % 60) / 86400.0);
        alert->SetTemat(
            QStringLiteral("Call the office; room %1%2").arg(i).arg(QString(i % 40, u'x')));
        list.Add(std::move(alert));
    }
}

} // namespace bench
