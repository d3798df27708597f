// Placeholder until the data-file format lands: ISO dates in UTF-8.
#include "core/uDAT.h"

#include "core/Errors.h"

#include <QFile>

void TAlert::AppendTo(QStringList& list) const {
    list.append(
        QStringLiteral("%1;%2;%3")
            .arg(QString::number(FID), ToQDateTime(FAlarmDateTimie).toString(Qt::ISODate), FTemat));
}

void TAlertList::SaveToFile(const QString& AFile) {
    QStringList lines;
    for (const auto& alert : FList)
        alert->AppendTo(lines);
    QFile file(AFile);
    if (!file.open(QIODevice::WriteOnly))
        throw EFCreateError(AFile, file.errorString());
    for (const QString& line : lines)
        file.write((line + QStringLiteral("\r\n")).toUtf8());
}

void TAlertList::LoadFromFile(const QString& AFile) {
    QFile file(AFile);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(AFile, file.errorString());
    const QStringList lines =
        QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split(u';');
        const QDateTime when = QDateTime::fromString(fields.value(1), Qt::ISODate);
        if (!when.isValid())
            throw EConvertError::InvalidDateTime(fields.value(1));
        auto alert = std::make_unique<TAlert>(i);
        alert->SetAlarmDateTimie(FromQDateTime(when));
        alert->SetTemat(fields.mid(2).join(u';'));
        Add(std::move(alert));
        FNextID = i + 1;
    }
}
