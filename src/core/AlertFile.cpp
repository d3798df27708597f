// The alert data file: one alert a line, "ID;date-time;subject", the date-time in the user's
// regional formats, the text in the charset of the user's locale, every line ending in CR LF.
#include "core/Errors.h"
#include "core/RegionalFormat.h"
#include "core/TextCodec.h"
#include "core/uDAT.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

namespace {
// A line break inside a subject would split its alert over two lines, and a NUL would end the
// text for the reader: each is written as a space so that an alert always stays one line.
void AppendSubject(QString& line, const QString& subject) {
    const qsizetype start = line.size();
    line += subject;
    for (QChar* c = line.data() + start; c != line.data() + line.size(); ++c)
        if (c->unicode() == u'\r' || c->unicode() == u'\n' || c->unicode() == 0)
            *c = u' ';
}

void AppendLine(QString& out, const TAlert& alert, const RegionalFormat& format) {
    out += QString::number(alert.ID());
    out += u';';
    format.AppendFormatted(out, alert.AlarmDateTimie());
    out += u';';
    AppendSubject(out, alert.Temat());
}

QString SystemErrorText(int error) {
    return qt_error_string(error); // as QFile words it
}

// Writes `bytes` as the whole new content of `path`: a temporary file in the same folder that
// takes the old file's place only once everything is written, so a failure leaves it whole.
void ReplaceFile(const QString& path, const QByteArray& bytes) {
    const QFileInfo info(path);
    if (info.isDir())
        throw EFCreateError(path, SystemErrorText(EISDIR));
    if (info.exists() && !info.isWritable())
        throw EFCreateError(path, SystemErrorText(EACCES));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw EFCreateError(path, file.errorString());
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw EWriteError(); // the temporary file goes with `file`
}

QString AbsolutePath(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}
} // namespace

void TAlert::AppendTo(QStringList& list) const {
    QString line;
    AppendLine(line, *this, RegionalFormat::System());
    list.append(line);
}

void TAlertList::SaveToFile(const QString& AFile) {
    const RegionalFormat format = RegionalFormat::System();
    QString text;
    text.reserve(Count() * 48);
    for (const auto& alert : FList) {
        AppendLine(text, *alert, format);
        text += QStringLiteral("\r\n");
    }
    const QByteArray bytes = TextCodec::System().Encode(text);

    // A file whose load stopped at a bad line still holds alerts that the list lacks: keep it
    // beside itself before its first replacement.
    const QString absolute = AbsolutePath(AFile);
    if (!FPartlyLoadedFile.isEmpty() && FPartlyLoadedFile == absolute) {
        QFile old(AFile);
        if (old.exists()) {
            if (!old.open(QIODevice::ReadOnly))
                throw EFOpenError(AFile, old.errorString());
            const QByteArray oldBytes = old.readAll();
            old.close();
            ReplaceFile(AFile + QStringLiteral(".bak"), oldBytes);
        }
    }
    ReplaceFile(AFile, bytes);
    if (FPartlyLoadedFile == absolute)
        FPartlyLoadedFile.clear();
}

void TAlertList::LoadFromFile(const QString& AFile) {
    const QFileInfo info(AFile);
    if (!info.exists() || info.isDir())
        return;
    QFile file(AFile);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(AFile, file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EFOpenError(AFile, file.errorString());
    file.close();

    const QString text = TextCodec::System().Decode(bytes);
    const RegionalFormat format = RegionalFormat::System();
    const std::vector<QStringView> lines = SplitLines(text);
    for (size_t n = 0; n < lines.size(); ++n) {
        const int i = static_cast<int>(n);
        QStringView rest = lines[n];
        // The first field (the stored ID) is not read.
        const qsizetype first = rest.indexOf(u';');
        if (first >= 0)
            rest = rest.sliced(first + 1);
        const qsizetype second = rest.indexOf(u';');
        const QStringView when = second >= 0 ? rest.first(second) : QStringView();
        TDateTime alarm = 0;
        if (second < 0 || !format.Parse(when, alarm)) {
            FPartlyLoadedFile = info.absoluteFilePath();
            throw EConvertError::InvalidDateTime(when.toString());
        }
        auto alert = std::make_unique<TAlert>(i);
        alert->SetAlarmDateTimie(alarm);
        alert->SetTemat(rest.sliced(second + 1).toString());
        Add(std::move(alert));
        FNextID = i + 1;
    }
    // Read whole: a save may replace it without keeping a copy.
    if (FPartlyLoadedFile == info.absoluteFilePath())
        FPartlyLoadedFile.clear();
}
