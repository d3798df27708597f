// The alert data file: one alert a line, "ID;date-time;subject", the date-time in the user's
// regional formats, the text in the charset of the user's locale, every line ending in CR LF.
#include "core/DataFileBytes.h"
#include "core/Errors.h"
#include "core/FileAccess.h"
#include "core/RegionalFormat.h"
#include "core/TextCodec.h"
#include "core/uDAT.h"

#include <QFileInfo>

#include <vector>

namespace {

// The 1-based line that the character at `position` (at most the text's size) stands in:
// one more than the line breaks before it, which end lines as SplitLines ends them.
qsizetype LineAt(QStringView text, qsizetype position) {
    qsizetype line = 1;
    for (qsizetype i = 0; i < position; ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\r' && i + 1 < position && text[i + 1] == u'\n')
            ++i;
        if (c == u'\r' || c == u'\n')
            ++line;
    }
    return line;
}

QString AbsolutePath(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}
} // namespace

void TAlert::AppendTo(QStringList& list) const {
    const RegionalFormat format = RegionalFormat::System();
    std::vector<char16_t> buffer(static_cast<size_t>(MaxDataLineLength(*this, format)));
    const char16_t* const end = WriteDataLine(buffer.data(), *this, format, false);
    list.append(QStringView(buffer.data(), end - buffer.data()).toString());
}

void TAlertList::SaveToFile(const QString& AFile) {
    const TAlertFileSave save = PrepareSave(AFile);
    try {
        WriteSave(save);
    } catch (...) {
        if (save.keepOriginal)
            FUncleanFile = AbsolutePath(save.path);
        throw;
    }
}

TAlertFileSave TAlertList::PrepareSave(const QString& AFile) {
    QByteArray bytes = DataFileBytes(FList, RegionalFormat::System(), TextCodec::System());
    TAlertFileSave save{AFile, std::move(bytes), false};
    const QString absolute = AbsolutePath(AFile);
    if (!FUncleanFile.isEmpty() && FUncleanFile == absolute) {
        save.keepOriginal = true;
        FUncleanFile.clear();
    }
    return save;
}

void TAlertList::WriteSave(const TAlertFileSave& save) {
    // A file whose load was not clean holds what the list lacks: keep it beside itself, under a
    // name no earlier backup has, before its first replacement. No backup, no save.
    if (save.keepOriginal) {
        CheckReplaceable(save.path);
        KeepBackup(save.path);
    }
    ReplaceFile(save.path, save.bytes);
}

void TAlertList::LoadFromFile(const QString& AFile) {
    const QString absolute = AbsolutePath(AFile);
    // Whatever stops the load, or alters what is read, marks the file unclean until a clean load.
    auto unclean = [&] {
        FUncleanFile = absolute;
    };
    std::optional<QByteArray> bytes;
    try {
        bytes = ReadRegularFile(AFile);
    } catch (const EFOpenError&) {
        unclean();
        throw;
    }
    if (!bytes)
        return;

    const DecodedText decoded = TextCodec::System().Read(*bytes);
    bytes.reset();
    const QString& text = decoded.text;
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
            unclean();
            throw EConvertError::InvalidDateTime(when.toString());
        }
        auto alert = std::make_unique<TAlert>(i);
        alert->SetAlarmDateTimie(alarm);
        alert->SetTemat(rest.sliced(second + 1).toString());
        Add(std::move(alert));
        FNextID = i + 1;
    }
    if (decoded.cutAtNul) {
        unclean();
        throw EFReadError::NulCharacter(AFile, LineAt(text, text.size()));
    }
    if (decoded.firstUndecodable >= 0) {
        unclean();
        throw EFReadError::Undecodable(AFile, LineAt(text, decoded.firstUndecodable),
                                       QString::fromLatin1(decoded.charset));
    }
    // Read whole: a save may replace it without keeping a copy.
    if (FUncleanFile == absolute)
        FUncleanFile.clear();
}
