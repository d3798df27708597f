#include "core/TextCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <langinfo.h>
#include <locale.h>
#include <memory>

namespace {
// ASCII: what a locale without a known charset can surely hold.
QByteArray EncodeAscii(QStringView text) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        out += c < 0x80 ? static_cast<char>(c) : '?';
    }
    return out;
}

QStringEncoder MakeEncoder(const TextCodec& codec) {
    return codec.IsUtf8()
               ? QStringEncoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless)
               : QStringEncoder(codec.Charset().constData(), QStringConverter::Flag::Stateless);
}

// The same, made where it stays: a converter of a charset other than UTF that has been moved
// no longer reports the characters it cannot write (Qt 6.4), and writes its own substitute.
std::unique_ptr<QStringEncoder> NewEncoder(const TextCodec& codec) {
    constexpr auto flags = QStringConverter::Flag::Stateless;
    return codec.IsUtf8() ? std::make_unique<QStringEncoder>(QStringConverter::Utf8, flags)
                          : std::make_unique<QStringEncoder>(codec.Charset().constData(), flags);
}
} // namespace

TextCodec TextCodec::System() {
    // Read from the environment without touching the process's own locale.
    QByteArray charset;
    if (locale_t loc = newlocale(LC_CTYPE_MASK, "", locale_t(nullptr))) {
        charset = nl_langinfo_l(CODESET, loc);
        freelocale(loc);
    }
    return TextCodec(charset.isEmpty() ? QByteArray("ANSI_X3.4-1968") : charset);
}

TextCodec::TextCodec(QByteArray charset) : FCharset(std::move(charset)) {
    const QByteArray lower = FCharset.toLower();
    FUtf8 = lower == "utf-8" || lower == "utf8";
}

QByteArray TextCodec::Encode(QStringView text) const {
    QByteArray out = Mark();
    TextEncoder encoder(*this);
    out.reserve(out.size() + encoder.MaxBytes(text.size()));
    encoder.Append(out, text);
    return out;
}

QByteArray TextCodec::EncodeEachCharacter(QStringView text) const {
    // A converter that met an unmappable character stays in error, so each line gets a fresh
    // one, and a line with such a character a fresh one for each of its characters.
    auto encode = [this](QStringView piece, QByteArray& out) {
        QStringEncoder encoder = MakeEncoder(*this);
        const QByteArray bytes = encoder(piece);
        if (encoder.hasError())
            return false;
        out += bytes;
        return true;
    };
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype start = 0; start < text.size();) {
        const qsizetype lf = text.indexOf(u'\n', start);
        const qsizetype end = lf < 0 ? text.size() : lf + 1;
        const QStringView line = text.sliced(start, end - start);
        if (!encode(line, out)) {
            for (qsizetype i = 0; i < line.size();) {
                const qsizetype n =
                    line[i].isHighSurrogate() && i + 1 < line.size() && line[i + 1].isLowSurrogate()
                        ? 2
                        : 1;
                if (!encode(line.sliced(i, n), out))
                    out += '?';
                i += n;
            }
        }
        start = end;
    }
    return out;
}

QByteArray TextCodec::Mark() const {
    return FUtf8 ? QByteArray("\xEF\xBB\xBF") : QByteArray();
}

TextEncoder::TextEncoder(const TextCodec& codec)
    : FCodec(codec), FEncoder(NewEncoder(codec)), FValid(FEncoder->isValid()) {}

qsizetype TextEncoder::MaxBytes(qsizetype length) const {
    return FValid ? FEncoder->requiredSpace(length) : length;
}

void TextEncoder::Append(QByteArray& out, QStringView text) {
    if (!FValid) {
        out += EncodeAscii(text);
        return;
    }
    const qsizetype start = out.size();
    out.resize(start + FEncoder->requiredSpace(text.size()));
    char* const end = FEncoder->appendToBuffer(out.data() + start, text);
    out.resize(end - out.constData());
    if (FEncoder->hasError()) {
        // Substitutes were written: this piece again, character by character, and a fresh
        // converter for the pieces after it.
        out.resize(start);
        out += FCodec.EncodeEachCharacter(text);
        FEncoder = NewEncoder(FCodec);
    }
}

DecodedText TextCodec::Read(QByteArrayView bytes) const {
    // The detected mark is skipped here; a second one belongs to the text. Stateless: bytes of
    // a character cut off at the end become U+FFFD like any other bytes that are not text.
    constexpr auto flags =
        QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless;
    DecodedText out;
    bool undecodable = false;
    qsizetype loneSurrogate = -1; // UTF-16 passes half a pair through as it is
    // By reference: a moved converter of a charset other than UTF forgets its errors (Qt 6.4).
    auto decode = [&](QStringDecoder&& decoder, QByteArrayView body) {
        out.text = decoder(body);
        undecodable = decoder.hasError();
    };
    auto decodeUtf16 = [&](QStringConverter::Encoding encoding, QByteArrayView body) {
        decode(QStringDecoder(encoding, flags), body);
        // An odd last byte, or half of a surrogate pair, is no UTF-16 text either.
        undecodable |= body.size() % 2 != 0;
        for (qsizetype i = 0; i < out.text.size() && loneSurrogate < 0; ++i) {
            const QChar c = out.text[i];
            if (c.isHighSurrogate() && i + 1 < out.text.size() && out.text[i + 1].isLowSurrogate())
                ++i;
            else if (c.isSurrogate())
                loneSurrogate = i;
        }
        undecodable |= loneSurrogate >= 0;
    };
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        out.charset = "UTF-8";
        decode(QStringDecoder(QStringConverter::Utf8, flags), bytes.sliced(3));
    } else if (bytes.startsWith("\xFF\xFE")) {
        out.charset = "UTF-16LE";
        decodeUtf16(QStringConverter::Utf16LE, bytes.sliced(2));
    } else if (bytes.startsWith("\xFE\xFF")) {
        out.charset = "UTF-16BE";
        decodeUtf16(QStringConverter::Utf16BE, bytes.sliced(2));
    } else if (FUtf8) {
        out.charset = FCharset;
        decode(QStringDecoder(QStringConverter::Utf8, flags), bytes);
    } else {
        out.charset = FCharset;
        QStringDecoder decoder(FCharset.constData(), flags);
        if (decoder.isValid()) {
            decode(std::move(decoder), bytes);
        } else {
            // A charset this system cannot convert: read as Latin-1, but only ASCII is written
            // back (as the encoder does), so any other byte counts as no text.
            out.text = QString::fromLatin1(bytes);
            undecodable = std::any_of(bytes.begin(), bytes.end(),
                                      [](char b) { return static_cast<uchar>(b) >= 0x80; });
        }
    }
    const qsizetype nul = out.text.indexOf(QChar(0));
    if (nul >= 0) {
        const QStringView after = QStringView(out.text).sliced(nul);
        out.cutAtNul = std::any_of(after.begin(), after.end(), [](QChar c) { return c != 0; });
        out.text.truncate(nul);
    }
    if (undecodable) {
        // Where the decoder put its first substitute (a U+FFFD that the file held as such
        // before it is taken for it, which only moves the place reported), or the lone
        // surrogate; nothing when both lie after the NUL.
        out.firstUndecodable = out.text.indexOf(QChar(QChar::ReplacementCharacter));
        if (loneSurrogate >= 0 && loneSurrogate < out.text.size() &&
            (out.firstUndecodable < 0 || loneSurrogate < out.firstUndecodable))
            out.firstUndecodable = loneSurrogate;
    }
    return out;
}

std::vector<QStringView> SplitLines(QStringView text) {
    std::vector<QStringView> lines;
    const QChar* const begin = text.data();
    const QChar* const end = begin + text.size();
    const QChar* start = begin;
    for (const QChar* p = begin; p != end; ++p) {
        const char16_t c = p->unicode();
        if (c > u'\r' || (c != u'\r' && c != u'\n')) // one comparison for nearly every character
            continue;
        lines.emplace_back(start, p);
        if (c == u'\r' && p + 1 != end && p[1] == u'\n')
            ++p;
        start = p + 1;
    }
    if (start != end)
        lines.emplace_back(start, end);
    return lines;
}
