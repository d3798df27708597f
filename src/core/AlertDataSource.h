#pragma once
// The grid's view of the alert list: a table model that answers from the list at the moment it is
// asked. Record handles are list positions; columns are numbered 0 (ID), 1 (alarm time),
// 2 (subject) and 3 (time-shift buttons). Whoever changes the list calls DataChanged afterwards;
// that is the grid's only refresh.
//
// DataChanged tells the grid only what changed since the last refresh: it keeps a note of each
// row as the grid last saw it (the alert's serial, ID, alarm time, subject and whether it was
// overdue) and compares the list with it. Alerts added or removed in one run of places become
// inserted or removed rows, changed alerts changed rows, and alerts that fell due since a
// changed background; a refresh that finds nothing changed tells the grid nothing.

#include "core/DateTime.h"

#include <QAbstractTableModel>
#include <QString>
#include <vector>

class TAlertList;

class TAlertDataSource : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColumnID = 0, ColumnAlarmTime = 1, ColumnSubject = 2, ColumnButtons = 3 };
    static constexpr int ColumnCount = 4;
    // The role by which rows sort: the ID as a number, the alarm time as its day count, the
    // subject as text. Cheaper to compare than the date-times shown.
    static constexpr int SortRole = Qt::UserRole;

    explicit TAlertDataSource(TAlertList& AMailList, QObject* parent = nullptr);

    bool Modified() const { return FModified; }

    int AppendRecord();
    int InsertRecord(int ARecordHandle);
    void DeleteRecord(int ARecordHandle);
    int GetRecordCount() const;
    // The cell's value: the ID as an integer, the alarm time as a date-time, the subject as text;
    // an invalid value for any other column. A record outside the list raises EListError.
    QVariant GetValue(int ARecordHandle, int AItemHandle) const;
    void SetValue(int ARecordHandle, int AItemHandle, const QVariant& AValue);
    // The grid learns what changed in the list since the last refresh. It also reads the
    // current time once: rows are overdue against that instant until the next refresh.
    void DataChanged();
    // Row-precise refreshes for a caller that knows what it changed, each right after that one
    // change: the alert at the row changed in place, an alert was inserted at the row, the alert
    // at the row was deleted. Each costs in proportion to the row, not to the list, and does
    // what DataChanged does should the grid's note of the rows not match the list there.
    void RowEdited(int row);
    void RowInserted(int row);
    void RowRemoved(int row);
    // A refresh for a caller through which every change of the list has gone, each followed by
    // DataChanged (so the rows need no comparing): only the overdue colours follow the clock.
    // It costs nothing while no alert has fallen due since the last refresh.
    void RefreshClock();
    // The instant of the last refresh, against which rows are shown overdue.
    TDateTime RefreshInstant() const { return FRefreshInstant; }

    // QAbstractTableModel
    // A sort asks for two indexes at each of its million comparisons: made here without the
    // base class's virtual row and column counts.
    QModelIndex index(int row, int column,
                      const QModelIndex& parent = QModelIndex()) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // A row as the grid last saw it.
    struct TSeenRow {
        qint64 serial = 0;
        TDateTime alarm = 0;
        QString subject;
        int ID = 0;
        bool overdue = false;
    };
    TSeenRow Note(int row) const;
    void NoteAll();
    // Tells the grid which of rows [from, to) changed their text (when readList) or their
    // overdue state.
    void CompareRows(int from, int to, bool readList = true);
    // Finds the earliest alarm time among the rows not yet overdue.
    void NoteNextDue();
    // Whether the note of the row still names the alert now at position (another position in
    // the list, when rows were added or removed since).
    bool Matches(int row, int position) const;

    TAlertList& FEmails;
    bool FModified = false;
    std::vector<TSeenRow> FSeen;
    TDateTime FRefreshInstant = 0;
    // The earliest alarm time of a row not overdue at the last refresh (infinity when none): no
    // row can fall due before the clock passes it.
    TDateTime FNextDue = 0;
};
