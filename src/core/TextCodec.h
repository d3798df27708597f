#pragma once
// The text of the data file as bytes: the charset of the user's locale, a byte-order mark for
// UTF-8, and the reader's mark detection and line splitting.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringEncoder>
#include <QStringView>
#include <memory>
#include <vector>

// The text of a file, and what of its bytes did not become text.
struct DecodedText {
    QString text; // up to the first NUL character
    // The charset the bytes were read in: that of the byte-order mark, else the locale's.
    QByteArray charset;
    // Where in `text` the first character stands that replaced bytes that are not text in the
    // charset (U+FFFD), -1 when all bytes were text.
    qsizetype firstUndecodable = -1;
    // Characters other than NUL followed the first NUL and are not in `text`.
    bool cutAtNul = false;
};

class TextCodec {
public:
    // The charset of the user's locale (LC_ALL / LC_CTYPE / LANG), e.g. UTF-8 or ISO-8859-2.
    static TextCodec System();
    explicit TextCodec(QByteArray charset);

    const QByteArray& Charset() const { return FCharset; }
    bool IsUtf8() const { return FUtf8; }

    // The bytes of a file holding `text`: under UTF-8 the mark EF BB BF and the text; otherwise
    // the text in the charset, with "?" for every character the charset cannot hold.
    QByteArray Encode(QStringView text) const;

    // The text of a file: UTF-8 after EF BB BF, UTF-16 LE after FF FE, UTF-16 BE after FE FF
    // (the mark skipped), otherwise the charset. A NUL character ends the text.
    QString Decode(QByteArrayView bytes) const { return Read(bytes).text; }
    // The same, telling also where bytes were not text and whether text followed a NUL.
    DecodedText Read(QByteArrayView bytes) const;

    // The byte-order mark the file begins with: EF BB BF under UTF-8, else nothing.
    QByteArray Mark() const;

private:
    friend class TextEncoder;
    QByteArray EncodeEachCharacter(QStringView text) const;

    QByteArray FCharset;
    bool FUtf8;
};

// Appends text to a byte buffer piece by piece, as Encode would write it (without the mark),
// keeping one converter for all pieces.
class TextEncoder {
public:
    explicit TextEncoder(const TextCodec& codec);
    // Bytes that `length` characters take at most.
    qsizetype MaxBytes(qsizetype length) const;
    void Append(QByteArray& out, QStringView text);

private:
    const TextCodec& FCodec;
    std::unique_ptr<QStringEncoder> FEncoder; // never moved: see NewEncoder

    bool FValid;
};

// The lines of a text: each ends at CR LF, a lone CR or a lone LF. A break at the very end adds
// no empty line; an empty line between two breaks counts.
std::vector<QStringView> SplitLines(QStringView text);
