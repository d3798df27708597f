#include "core/DataFileBytes.h"

#include "core/ByteTable.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
// Characters a line takes beyond its subject, for the first guess at the file's size.
constexpr qsizetype LineOverhead = 64;

void Prefetch(const void* p);

qsizetype GuessedLength(const AlertPointers& alerts) {
    qsizetype length = 0;
    for (size_t n = 0; n < alerts.size(); ++n) {
        if (n + 8 < alerts.size())
            Prefetch(alerts[n + 8].get());
        length += alerts[n]->Temat().size() + LineOverhead;
    }
    return length;
}

// A guess at the file's length from every 16th alert, a little generous: reading every alert
// once more costs about as much as growing the buffer once, but mostly it needs no growing.
qsizetype SampledLength(const AlertPointers& alerts) {
    constexpr size_t Step = 16;
    qsizetype sampled = 0;
    for (size_t n = 0; n < alerts.size(); n += Step)
        sampled += alerts[n]->Temat().size();
    const auto count = static_cast<qsizetype>(alerts.size());
    const qsizetype length = sampled * qsizetype(Step) + count * LineOverhead;
    return length + length / 8;
}

// Writes value in decimal as ASCII digits, a minus sign before a negative one; returns the end.
char* WriteDecimal(char* out, int value) {
    char digits[10];
    int n = 10;
    auto magnitude = static_cast<unsigned>(value);
    if (value < 0) {
        magnitude = 0u - magnitude;
        *out++ = '-';
    }
    do {
        digits[--n] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    return std::copy(digits + n, digits + 10, out);
}

bool IsLineBreakOrNul(char16_t c) {
    return c == u'\r' || c == u'\n' || c == 0;
}

// Printable ASCII and the controls after CR: what a subject is made of nearly always, and what
// every charset with a usable table but shift states writes as the character's own code.
bool IsPlain(char16_t c) {
    return c > u'\r' && c < 0x80;
}

// Writes the characters at the start of the text that are plain, each as its own code, eight at
// a time where the processor allows; returns how many it wrote.
qsizetype CopyPlain(const char16_t* in, qsizetype size, char* out) {
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i afterCr = _mm_set1_epi16(u'\r');
    const __m128i ascii = _mm_set1_epi16(0x80);
    for (; i + 8 <= size; i += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        // Signed comparisons: a unit from 0x8000 on counts as negative, so as not plain.
        const __m128i plain =
            _mm_and_si128(_mm_cmpgt_epi16(units, afterCr), _mm_cmplt_epi16(units, ascii));
        if (_mm_movemask_epi8(plain) != 0xFFFF)
            break;
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(units, units));
    }
#endif
    for (; i < size && IsPlain(in[i]); ++i)
        out[i] = static_cast<char>(in[i]);
    return i;
}

// Asks the processor to fetch what `p` points to ahead of its use: the alerts and their subjects
// lie all over the heap, and waiting for each of them costs more than the rest of the work.
void Prefetch(const void* p) {
#if defined(__GNUC__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}

// Bytes written at the end of a byte array that grows as needed, without a size check per byte.
class ByteSink {
public:
    ByteSink(QByteArray& bytes, qsizetype guess) : FBytes(bytes), FUsed(bytes.size()) {
        FBytes.resize(FUsed + guess);
    }
    // Room for `n` more bytes at Out().
    void Reserve(qsizetype n) {
        if (FBytes.size() - FUsed < n)
            FBytes.resize(std::max(FBytes.size() * 2, FUsed + n));
    }
    char* Out() { return FBytes.data() + FUsed; }
    void Commit(const char* end) { FUsed = end - FBytes.constData(); }
    void Finish() { FBytes.resize(FUsed); }

private:
    QByteArray& FBytes;
    qsizetype FUsed;
};
} // namespace

qsizetype MaxDataLineLength(const TAlert& alert, const RegionalFormat& format) {
    return 16 + format.MaxLength() + alert.Temat().size();
}

char16_t* WriteDataLine(char16_t* out, const TAlert& alert, const RegionalFormat& format,
                        bool lineEnd) {
    out = WriteNumber(out, alert.ID(), 1);
    *out++ = u';';
    out = format.Write(out, alert.AlarmDateTimie());
    *out++ = u';';
    const QString& subject = alert.Temat();
    const auto* source = reinterpret_cast<const char16_t*>(subject.constData());
    char16_t* const start = out;
    out = std::copy(source, source + subject.size(), out);
    bool control = false; // a character up to CR: rare, and cheap to look for
    for (const char16_t* c = source; c != source + subject.size(); ++c)
        control |= *c <= u'\r';
    if (control)
        std::replace_if(start, out, IsLineBreakOrNul, u' ');
    if (lineEnd) {
        *out++ = u'\r';
        *out++ = u'\n';
    }
    return out;
}

QByteArray DataFileBytesByConverter(const AlertPointers& alerts, const RegionalFormat& format,
                                    const TextCodec& codec) {
    TextEncoder encoder(codec);
    QByteArray bytes = codec.Mark();
    bytes.reserve(bytes.size() + encoder.MaxBytes(GuessedLength(alerts)));
    // Lines are gathered in a buffer of some thousand characters, encoded a buffer at a time.
    std::vector<char16_t> buffer(size_t(1) << 16);
    char16_t* out = buffer.data();
    auto flush = [&] {
        encoder.Append(bytes, QStringView(buffer.data(), out - buffer.data()));
        out = buffer.data();
    };
    for (const auto& alert : alerts) {
        const auto longest = static_cast<size_t>(MaxDataLineLength(*alert, format));
        if (static_cast<size_t>(out - buffer.data()) + longest > buffer.size()) {
            flush();
            if (longest > buffer.size()) {
                buffer.resize(longest);
                out = buffer.data();
            }
        }
        out = WriteDataLine(out, *alert, format, true);
    }
    flush();
    return bytes;
}

QByteArray DataFileBytes(const AlertPointers& alerts, const RegionalFormat& format,
                         const TextCodec& codec) {
    const ByteTable table(codec);
    const std::uint16_t space = table.Usable() ? table.Byte(u' ') : ByteTable::None;
    const std::uint16_t cr = table.Usable() ? table.Byte(u'\r') : ByteTable::None;
    const std::uint16_t lf = table.Usable() ? table.Byte(u'\n') : ByteTable::None;
    if (space > 0xFF || cr > 0xFF || lf > 0xFF)
        return DataFileBytesByConverter(alerts, format, codec);

    // Lines the table cannot write are made as text and encoded as DataFileBytesByConverter
    // encodes them: the converter takes each line alone the same as amid others, since the
    // charset has no shift states and no line ends inside a character.
    TextEncoder encoder(codec);
    QByteArray converted;
    std::vector<char16_t> line;

    QByteArray bytes = codec.Mark();
    ByteSink sink(bytes, SampledLength(alerts));
    // Whether the table writes every plain character as its own code, as ASCII does.
    bool plainAsItself = true;
    for (char16_t c = u'\r' + 1; c < 0x80; ++c)
        plainAsItself &= table.Byte(c) == c;
    // Writes the text through the table, plain runs eight characters at a time; a line break
    // or NUL in the subject as a space (see WriteDataLine). Nothing when a character is not in
    // the table.
    auto encode = [&](QStringView text, char* out, bool subject) -> char* {
        const auto* in = reinterpret_cast<const char16_t*>(text.data());
        const char16_t* const end = in + text.size();
        while (in != end) {
            if (plainAsItself) {
                const qsizetype done = CopyPlain(in, end - in, out);
                in += done;
                out += done;
                if (in == end)
                    break;
            }
            const char16_t c = *in++;
            const std::uint16_t b =
                subject && c <= u'\r' && IsLineBreakOrNul(c) ? space : table.Byte(c);
            if (b > 0xFF)
                return nullptr;
            *out++ = static_cast<char>(b);
        }
        return out;
    };
    // "ID;date-time;" as text: at most a sign, ten digits and the date-time.
    std::vector<char16_t> head(static_cast<size_t>(14 + format.MaxLength()));
    const size_t count = alerts.size();
    for (size_t n = 0; n < count; ++n) {
        // The alert some lines ahead, and the subject of one nearer (its alert fetched by now).
        if (n + 8 < count)
            Prefetch(alerts[n + 8].get());
        if (n + 4 < count)
            Prefetch(alerts[n + 4]->Temat().constData());
        const TAlert* const alert = alerts[n].get();
        const QString& subject = alert->Temat();
        // The ID straight as ASCII digits where the table writes them so, else with the head.
        char16_t* h = head.data();
        if (!plainAsItself)
            h = WriteNumber(h, alert->ID(), 1);
        *h++ = u';';
        h = format.Write(h, alert->AlarmDateTimie());
        *h++ = u';';
        sink.Reserve(11 + (h - head.data()) + subject.size() + 2);
        char* out = sink.Out();
        if (plainAsItself)
            out = WriteDecimal(out, alert->ID());
        out = encode(QStringView(head.data(), h - head.data()), out, false);
        if (out)
            out = encode(subject, out, true);
        if (out) {
            *out++ = static_cast<char>(cr);
            *out++ = static_cast<char>(lf);
        } else {
            line.resize(static_cast<size_t>(MaxDataLineLength(*alert, format)));
            const char16_t* const lineEnd = WriteDataLine(line.data(), *alert, format, true);
            converted.clear();
            encoder.Append(converted, QStringView(line.data(), lineEnd - line.data()));
            sink.Reserve(converted.size());
            out = sink.Out();
            std::memcpy(out, converted.constData(), static_cast<size_t>(converted.size()));
            out += converted.size();
        }
        sink.Commit(out);
    }
    sink.Finish();
    return bytes;
}
