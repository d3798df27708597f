#include "core/ByteTable.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <optional>

namespace {
// The characters `bytes` stand for, one per byte, when the charset reads them as one character
// each (so no byte shifts into another state or starts a longer sequence), none of them a
// surrogate, no two the same, and writes them back as those very bytes; nothing otherwise.
std::optional<QString> OneCharacterEach(const QByteArray& charset, const QByteArray& bytes) {
    QStringDecoder decoder(charset.constData(), QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        return std::nullopt;
    const QString text = decoder(bytes);
    if (decoder.hasError() || text.size() != bytes.size())
        return std::nullopt;
    QString sorted = text;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end() ||
        std::any_of(sorted.begin(), sorted.end(), [](QChar c) { return c.isSurrogate(); }))
        return std::nullopt;
    QStringEncoder encoder(charset.constData(), QStringConverter::Flag::Stateless);
    const QByteArray back = encoder(text);
    if (encoder.hasError() || back != bytes)
        return std::nullopt;
    return text;
}
} // namespace

ByteTable::ByteTable(const TextCodec& codec) {
    QByteArray all(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        all[b] = static_cast<char>(b);
    const QByteArray ascii = all.first(128);
    // UTF-8 writes ASCII as it stands; so does the fallback for a charset this system cannot
    // convert, which writes "?" for everything else.
    const bool asciiOnly = codec.IsUtf8() || !QStringEncoder(codec.Charset().constData()).isValid();
    // Otherwise every byte, else (a charset of several bytes per character) the ASCII bytes.
    std::optional<QString> characters;
    const QByteArray* bytes = &ascii;
    if (asciiOnly) {
        characters = QString::fromLatin1(ascii);
    } else if ((characters = OneCharacterEach(codec.Charset(), all))) {
        bytes = &all;
    } else {
        characters = OneCharacterEach(codec.Charset(), ascii);
    }
    if (!characters)
        return;
    FBytes.assign(size_t(1) << 16, None);
    for (qsizetype i = 0; i < characters->size(); ++i)
        FBytes[characters->at(i).unicode()] = static_cast<uchar>(bytes->at(i));
}
