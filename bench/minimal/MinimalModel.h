#pragma once
// The baseline the benchmarks measure Corvane against: the plainest Qt table model over the
// same alert file, read with a plain split into lines and fields and nothing parsed. Shared by
// the minimal program and the refresh benchmark.

#include <QAbstractTableModel>
#include <QFile>
#include <QList>
#include <QStringList>

class TMinimalModel : public QAbstractTableModel {
public:
    void Load(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        const QString text = QString::fromUtf8(file.readAll());
        beginResetModel();
        FRows.clear();
        for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            FRows.append(line.split(u';'));
        endResetModel();
    }
    void SetRows(QList<QStringList> rows) {
        beginResetModel();
        FRows = std::move(rows);
        endResetModel();
    }
    // What the minimal program does on each tick: tells its view that every row changed.
    void EveryRowChanged() {
        if (!FRows.isEmpty())
            Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(FRows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : 3;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        const QStringList& row = FRows[index.row()];
        return index.column() < row.size() ? row[index.column()] : QString();
    }

private:
    QList<QStringList> FRows;
};
