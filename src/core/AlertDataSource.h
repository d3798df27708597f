#pragma once
// The grid's view of the alert list: a table model that answers from the list at the moment it is
// asked and copies nothing. Record handles are list positions; columns are numbered 0 (ID),
// 1 (alarm time), 2 (subject) and 3 (time-shift buttons). Whoever changes the list calls
// DataChanged afterwards; that is the grid's only refresh.

#include <QAbstractTableModel>

class TAlertList;

class TAlertDataSource : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColumnID = 0, ColumnAlarmTime = 1, ColumnSubject = 2, ColumnButtons = 3 };
    static constexpr int ColumnCount = 4;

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
    // The grid re-reads the record count and every value.
    void DataChanged();

    // QAbstractTableModel
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    TAlertList& FEmails;
    bool FModified = false;
};
