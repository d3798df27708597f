/*
 * Keeps one flag per data row in FMeasured, indexed by the row of the model under a sorting proxy
 * when the view has one. SetViewModel finds that data model, and FollowData hooks its signals.
 * Inserts and removals shift the flags, while a reset or layout change clears them all. Callers
 * give view rows, which DataRow maps through the proxy on each call, so a sort needs no change to
 * the flags.
 */
#include "gui/widgets/GridRowMeasures.h"

#include <QAbstractProxyModel>

void TGridRowMeasures::SetViewModel(QAbstractItemModel* model) {
    // Drops the old proxy's sourceModelChanged hook, so that an earlier proxy no longer redirects
    // which data is followed.
    if (FProxy)
        disconnect(FProxy, nullptr, this, nullptr);
    FViewModel = model;
    FProxy = qobject_cast<QAbstractProxyModel*>(model);
    // A sorting layer may be given its data later, or other data.
    if (FProxy)
        connect(FProxy, &QAbstractProxyModel::sourceModelChanged, this,
                [this] { FollowData(FProxy->sourceModel()); });
    FollowData(FProxy ? FProxy->sourceModel() : model);
}

void TGridRowMeasures::FollowData(QAbstractItemModel* data) {
    // The previous data's signals are cut first, so its row changes no longer edit FMeasured.
    if (FData)
        disconnect(FData, nullptr, this, nullptr);
    FData = data;
    ForgetAll();
    if (!FData)
        return;
    connect(FData, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex& parent, int first, int last) {
                if (parent.isValid())
                    return;
                // The position is clamped to the size, so rows inserted past the tracked range are
                // appended. New rows start unmeasured: with size 5, inserting rows 3..4 puts two
                // zeros at 3 and the size becomes 7.
                const size_t at =
                    std::min(static_cast<size_t>(std::max(first, 0)), FMeasured.size());
                FMeasured.insert(FMeasured.begin() + static_cast<std::ptrdiff_t>(at),
                                 static_cast<size_t>(last - first + 1), 0);
            });
    connect(FData, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex& parent, int first, int last) {
                if (parent.isValid())
                    return;
                const auto from = static_cast<size_t>(std::max(first, 0));
                // The end is clamped to the size, since untracked rows have nothing to erase: with
                // size 4, removing rows 2..9 erases only 2..3.
                const auto to = std::min(static_cast<size_t>(last) + 1, FMeasured.size());
                if (from < to)
                    FMeasured.erase(FMeasured.begin() + static_cast<std::ptrdiff_t>(from),
                                    FMeasured.begin() + static_cast<std::ptrdiff_t>(to));
            });
    connect(FData, &QAbstractItemModel::modelReset, this, &TGridRowMeasures::ForgetAll);
    // The data's own rows moved: the notes no longer name them.
    connect(FData, &QAbstractItemModel::layoutChanged, this, &TGridRowMeasures::ForgetAll);
    // Without a sorting layer the view's rows are the data's.
}

int TGridRowMeasures::DataRow(int viewRow) const {
    if (!FProxy || !FViewModel)
        return viewRow;
    // Maps through column 0; a view row the proxy cannot map yields -1, which every caller treats
    // as no row.
    return FProxy->mapToSource(FViewModel->index(viewRow, 0)).row();
}

bool TGridRowMeasures::Measured(int viewRow) const {
    const int row = DataRow(viewRow);
    // Rows past the vector's end count as unmeasured.
    return row >= 0 && static_cast<size_t>(row) < FMeasured.size() &&
           FMeasured[static_cast<size_t>(row)];
}

void TGridRowMeasures::SetMeasured(int viewRow) {
    const int row = DataRow(viewRow);
    if (row < 0)
        return;
    if (static_cast<size_t>(row) >= FMeasured.size())
        FMeasured.resize(static_cast<size_t>(row) + 1, 0);
    FMeasured[static_cast<size_t>(row)] = 1;
}

void TGridRowMeasures::Forget(int firstViewRow, int lastViewRow) {
    for (int viewRow = firstViewRow; viewRow <= lastViewRow; ++viewRow) {
        const int row = DataRow(viewRow);
        if (row >= 0 && static_cast<size_t>(row) < FMeasured.size())
            FMeasured[static_cast<size_t>(row)] = 0;
    }
}

void TGridRowMeasures::ForgetAll() {
    // Every flag is reset and the vector is sized to the data's current row count; with no data it
    // becomes empty.
    FMeasured.assign(FData ? static_cast<size_t>(FData->rowCount()) : 0, 0);
}
