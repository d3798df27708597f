#pragma once
// The characters a charset writes as one byte each, whatever stands around them, with their
// bytes: a table made once from the charset's own converter, so that text made of these
// characters is encoded by a look-up per character instead of a pass through the converter.

#include "core/TextCodec.h"

#include <QStringView>
#include <cstdint>
#include <vector>

class ByteTable {
public:
    // The table of the codec's charset: under UTF-8, and under a charset this system cannot
    // convert, the ASCII characters; under a charset of one byte per character, every character
    // whose byte reads back as that character through the same converter; under another charset
    // that writes ASCII a byte each, the ASCII characters that read back so. Empty under a
    // charset with shift states, where a byte's meaning depends on those before it.
    explicit ByteTable(const TextCodec& codec);

    // Whether any character is in the table.
    bool Usable() const { return !FBytes.empty(); }

    // The byte of one character, or a value above 0xFF when it is not in the table.
    std::uint16_t Byte(char16_t c) const { return FBytes[c]; }

    static constexpr std::uint16_t None = 0x100;

private:
    // Indexed by UTF-16 code unit; None for a unit not in the table (surrogates always).
    std::vector<std::uint16_t> FBytes;
};
