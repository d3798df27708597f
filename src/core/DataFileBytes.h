#pragma once
// The bytes of the data file for a list of alerts: the byte-order mark of the charset, then one
// line per alert, "ID;date-time;subject" and CR LF, in the user's regional formats and charset.

#include "core/RegionalFormat.h"
#include "core/TextCodec.h"
#include "core/uDAT.h"

#include <QByteArray>
#include <memory>
#include <vector>

using AlertPointers = std::vector<std::unique_ptr<TAlert>>;

// The most characters WriteDataLine writes for the alert.
qsizetype MaxDataLineLength(const TAlert& alert, const RegionalFormat& format);

// Writes the alert's line as text, optionally with its CR LF; returns its end. A line break or a
// NUL in the subject is written as a space, so that the alert stays one line.
char16_t* WriteDataLine(char16_t* out, const TAlert& alert, const RegionalFormat& format,
                        bool lineEnd);

// The file's bytes. Where the charset allows, each line's bytes are written straight from the
// alert's fields, a look-up per character; a line holding a character the table lacks goes
// through the charset's converter, as DataFileBytesByConverter writes every line.
QByteArray DataFileBytes(const AlertPointers& alerts, const RegionalFormat& format,
                         const TextCodec& codec);

// The same bytes, every line made as text and encoded by the charset's converter.
QByteArray DataFileBytesByConverter(const AlertPointers& alerts, const RegionalFormat& format,
                                    const TextCodec& codec);
