#pragma once
// The working state of the program and its rules: the alert list, the grid's data source over it,
// and what may happen to them (add, edit, delete, postpone, time shift, load and save), the due
// check, and the lookups from an ID or a serial to a list position. The main window only wires
// this to its widgets.
//
// Notification. Every change of the list's content goes out as Changed(), once per change, after
// the list has changed and the data source has told the grid (TAlertDataSource::DataChanged):
// an alert added, edited, deleted, shifted or postponed, the list cleared, alerts appended by a
// load (also by a load that stops at a bad line after appending some). Nothing else emits it: a
// tick that only re-reads the grid (Refresh), a save, a lookup, a command that finds no alert to
// act on, or a load that appends nothing. A change that alters one alert in place (edit, time
// shift, postpone) also names it through AlertEdited(position), emitted just before Changed();
// changes of the list's shape (add, delete, clear, load) emit Changed() only.

#include "core/AlertDataSource.h"
#include "core/uDAT.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TAlertIndex;

class TAlertBook : public QObject {
    Q_OBJECT
public:
    explicit TAlertBook(QObject* parent = nullptr);
    ~TAlertBook() override;

    const TAlertList& List() const { return *FList; }
    int Count() const { return FList->Count(); }
    const TAlert& Alert(int position) const { return *FList->Alerts(position); }
    int NextID() const { return FList->NextID(); }
    // The grid's model over the list.
    TAlertDataSource& DataSource() const { return *FDataSource; }

    // ---- lookups
    // The position of the last alert carrying ID, 0 when none does (so 0 also means "none").
    int IndexOfAlertID(int ID) const;
    // The position of the last alert carrying ID; nothing when no alert carries it.
    std::optional<int> PositionOfID(int ID) const;
    // The position of the alert with that serial; nothing when it has left the list.
    std::optional<int> PositionOfSerial(qint64 serial) const;

    // ---- the due check
    // An alert is due once "now" is strictly after its alarm time.
    static bool IsDue(const TAlert& alert, TDateTime now);
    // Whether the alert at the position is overdue at now (the grid colours its row); false for a
    // position outside the list.
    bool IsOverdue(int position, TDateTime now) const;
    struct TDueAlert {
        // The serial of the last alert that carries the due alert's ID: alerts that share an ID
        // share one window, whose buttons act on that alert.
        qint64 tag = 0;
        QString subject;
    };
    // The due alerts at now that need a window, in list order: one for each tag, and none for a
    // tag that AlertNotShown says already has a window.
    std::vector<TDueAlert> CheckAlerts(TDateTime now,
                                       const std::function<bool(qint64 tag)>& AlertNotShown) const;

    // ---- changes; each emits Changed() when it changed the list, as the header says
    // Takes the alert and appends it; returns its position.
    int Add(std::unique_ptr<TAlert> alert);
    // Inserts at 0..Count (a bad position raises EListError and changes nothing).
    void Insert(int position, std::unique_ptr<TAlert> alert);
    // Deletes the alert at the position (a bad position raises EListError and changes nothing).
    void Delete(int position);
    void Clear();
    // Writes time and subject into the alert with that serial. False when it has left the list.
    bool Edit(qint64 serial, TDateTime when, const QString& subject);
    // What an alert window's buttons do to the alert it shows, named by its serial. False when
    // the alert has left the list.
    bool DeleteShown(qint64 serial);
    bool Postpone(qint64 serial);
    // Moves the alarm time of the last alert carrying ID by minutes. False when no alert carries
    // the ID.
    bool TimeShift(int ID, int minutes);

    // Appends the alerts of the data file. Appended alerts get fresh IDs above every ID in use
    // when alerts were already held, also when the load stops at a bad line (whose error is
    // raised after the grid has been told).
    void LoadFromFile(const QString& path);
    void SaveToFile(const QString& path);
    // A save of the list as it is now, for the writer of the data file (TSaveWriter).
    TAlertFileSave PrepareSave(const QString& path);
    // Writes a prepared save, making the data file's folder first; safe on any thread.
    static void WriteSave(const TAlertFileSave& save);

    // The grid re-reads every row (the overdue colours move with the clock); no Changed().
    void Refresh() const;

    // How many minutes each time-shift button moves its alert: -5, -10, +5, +10.
    static std::optional<int> TimeShiftMinutes(int AButtonIndex);
    // How far an alert window's postpone button moves its alert.
    static constexpr int PostponeMinutes = 5;

Q_SIGNALS:
    // The list's content changed; see the top of this file for exactly when.
    void Changed();
    // The alert at the position changed in place (edit, time shift, postpone).
    void AlertEdited(int position);

private:
    // What a change did to the list, for the grid and the lookups.
    enum class TChange { Edited, Inserted, Removed, Reshaped };
    void Shift(int position, int minutes);
    void Announce(TChange change, int position = -1);

    std::unique_ptr<TAlertList> FList;
    // Lookups by ID and serial and the earliest alarm time, kept beside the list.
    std::unique_ptr<TAlertIndex> FIndex;
    // Declared after the list, so released before it.
    std::unique_ptr<TAlertDataSource> FDataSource;
};
