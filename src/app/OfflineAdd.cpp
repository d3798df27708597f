#include "app/OfflineAdd.h"

#include "core/Clock.h"
#include "core/uDAT.h"
#include "gui/InputReminder.h"

#include <memory>

void AddAlertToFile(const QString& dataFile, int minutes, const QString& subject) {
    TAlertList list;
    // A load that stops at a bad line raises before anything is written: the lines it did not
    // read would be lost by the save.
    list.LoadFromFile(dataFile);
    auto alert = std::make_unique<TAlert>(list.NextID());
    alert->SetAlarmDateTimie(Clock::Now() + MinutesToTime(minutes));
    alert->SetTemat(subject);
    list.Add(std::move(alert));
    list.SaveToFile(dataFile);
}
