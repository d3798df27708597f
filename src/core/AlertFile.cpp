// The alert data file: one alert a line, "ID;date-time;subject", the date-time in the user's
// regional formats, the text in the charset of the user's locale, every line ending in CR LF.
#include "core/Errors.h"
#include "core/RegionalFormat.h"
#include "core/TextCodec.h"
#include "core/uDAT.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace {

// The most characters WriteLine writes for an alert.
qsizetype MaxLineLength(const TAlert& alert, const RegionalFormat& format) {
    return 16 + format.MaxLength() + alert.Temat().size();
}

// Writes the alert's line, "ID;date-time;subject", optionally with its CR LF; returns its end.
char16_t* WriteLine(char16_t* out, const TAlert& alert, const RegionalFormat& format,
                    bool lineEnd) {
    out = WriteNumber(out, alert.ID(), 1);
    *out++ = u';';
    out = format.Write(out, alert.AlarmDateTimie());
    *out++ = u';';
    // A line break inside a subject would split its alert over two lines, and a NUL would end
    // the text for the reader: each is written as a space so that an alert stays one line.
    const QString& subject = alert.Temat();
    const auto* source = reinterpret_cast<const char16_t*>(subject.constData());
    char16_t* const start = out;
    out = std::copy(source, source + subject.size(), out);
    bool control = false; // a character up to CR: rare, and cheap to look for
    for (const char16_t* c = source; c != source + subject.size(); ++c)
        control |= *c <= u'\r';
    if (control)
        std::replace_if(
            start, out, [](char16_t c) { return c == u'\r' || c == u'\n' || c == 0; }, u' ');
    if (lineEnd) {
        *out++ = u'\r';
        *out++ = u'\n';
    }
    return out;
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
    const RegionalFormat format = RegionalFormat::System();
    std::vector<char16_t> buffer(static_cast<size_t>(MaxLineLength(*this, format)));
    const char16_t* const end = WriteLine(buffer.data(), *this, format, false);
    list.append(QStringView(buffer.data(), end - buffer.data()).toString());
}

void TAlertList::SaveToFile(const QString& AFile) {
    const TAlertFileSave save = PrepareSave(AFile);
    try {
        WriteSave(save);
    } catch (...) {
        if (save.keepOriginal)
            FPartlyLoadedFile = AbsolutePath(save.path);
        throw;
    }
}

TAlertFileSave TAlertList::PrepareSave(const QString& AFile) {
    const RegionalFormat format = RegionalFormat::System();
    const TextCodec codec = TextCodec::System();
    TextEncoder encoder(codec);
    qsizetype length = 0;
    for (const auto& alert : FList)
        length += alert->Temat().size() + 64;
    QByteArray bytes = codec.Mark();
    bytes.reserve(bytes.size() + encoder.MaxBytes(length));
    // Lines are gathered in a buffer of some thousand characters, encoded a buffer at a time.
    std::vector<char16_t> buffer(size_t(1) << 16);
    char16_t* out = buffer.data();
    auto flush = [&] {
        encoder.Append(bytes, QStringView(buffer.data(), out - buffer.data()));
        out = buffer.data();
    };
    for (const auto& alert : FList) {
        const auto longest = static_cast<size_t>(MaxLineLength(*alert, format));
        if (static_cast<size_t>(out - buffer.data()) + longest > buffer.size()) {
            flush();
            if (longest > buffer.size()) {
                buffer.resize(longest);
                out = buffer.data();
            }
        }
        out = WriteLine(out, *alert, format, true);
    }
    flush();

    TAlertFileSave save{AFile, std::move(bytes), false};
    const QString absolute = AbsolutePath(AFile);
    if (!FPartlyLoadedFile.isEmpty() && FPartlyLoadedFile == absolute) {
        save.keepOriginal = true;
        FPartlyLoadedFile.clear();
    }
    return save;
}

void TAlertList::WriteSave(const TAlertFileSave& save) {
    // A file whose load stopped at a bad line still holds alerts that the list lacks: keep it
    // beside itself before its first replacement.
    if (save.keepOriginal) {
        QFile old(save.path);
        if (old.exists()) {
            if (!old.open(QIODevice::ReadOnly))
                throw EFOpenError(save.path, old.errorString());
            const QByteArray oldBytes = old.readAll();
            old.close();
            ReplaceFile(save.path + QStringLiteral(".bak"), oldBytes);
        }
    }
    ReplaceFile(save.path, save.bytes);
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
    FList.reserve(FList.size() + lines.size());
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
