#pragma once
// Which of a grid's rows have been measured since their text last changed, noted by the row of
// the data under the view (under its sorting layer, where it has one) rather than by the row of
// the view. A sort moves rows in the view but not in the data: the notes stay true across it (the
// view's header carries each measured height with its row), so a sort measures nothing again but
// the rows that come into view for the first time.

#include <QObject>
#include <QPointer>
#include <vector>

class QAbstractItemModel;
class QAbstractProxyModel;

class TGridRowMeasures : public QObject {
    Q_OBJECT
public:
    explicit TGridRowMeasures(QObject* parent = nullptr) : QObject(parent) {}

    // Follows the data under the view's model: rows inserted, removed, the data reset.
    void SetViewModel(QAbstractItemModel* model);
    bool Measured(int viewRow) const;
    void SetMeasured(int viewRow);
    // The view rows' text changed: they are measured again when next shown.
    void Forget(int firstViewRow, int lastViewRow);
    void ForgetAll();

private:
    void FollowData(QAbstractItemModel* data);
    int DataRow(int viewRow) const;

    QPointer<QAbstractItemModel> FViewModel;
    QPointer<QAbstractProxyModel> FProxy;
    QPointer<QAbstractItemModel> FData;
    std::vector<char> FMeasured;
};
