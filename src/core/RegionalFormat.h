#pragma once
// The user's regional date and time formats, and a fast writer and reader of date-times in them.
//
// The short date and long time formats come from the system locale, made to round-trip: the
// time-zone field is dropped (with the space before it) and a two-digit year is widened to four
// digits. A format string is compiled once into a list of fields and literals, so that writing
// and reading a date-time costs no more than a pass over a few characters.
//
// Format letters (as Qt writes them): d dd ddd dddd, M MM MMM MMMM, yy yyyy, h hh H HH, m mm,
// s ss, z zzz, AP ap A a; text in single quotes is literal ('' is one quote); anything else is
// literal as it stands.

#include "core/DateTime.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <vector>

// A format string made to round-trip: every time-zone field "t" (with the white space before it)
// removed and every two-digit year "yy" widened to "yyyy". Quoted text is left as it is.
QString RoundTripFormat(const QString& format);

// Writes value in decimal at out, with at least minDigits digits (leading zeros), a minus sign
// before a negative value; returns the position after the last character written.
char16_t* WriteNumber(char16_t* out, int value, int minDigits);

class RegionalFormat {
public:
    // The user's short date and long time formats, names from the same locale.
    static RegionalFormat System();
    // The formats of a locale, made to round-trip.
    explicit RegionalFormat(const QLocale& locale);
    // The given formats as they stand; month, day and AM/PM names from `names`.
    RegionalFormat(const QString& dateFormat, const QString& timeFormat,
                   const QLocale& names = QLocale::c());

    const QString& DateFormat() const { return FDateFormat; }
    const QString& TimeFormat() const { return FTimeFormat; }

    // The date; when the time of day is not exactly midnight, a space and the time.
    QString Format(TDateTime value) const;
    void AppendFormatted(QString& out, TDateTime value) const;
    // The same into a buffer of at least MaxLength() characters; returns the end of the text.
    char16_t* Write(char16_t* out, TDateTime value) const;
    qsizetype MaxLength() const { return FMaxLength; }

    // Reads what Format writes. Beyond that it accepts white space around the text and any run
    // of white space where the format has one, one or two digits in every numeric field but the
    // year, a two-digit year where four are expected (1950 to 2049), month, day and AM/PM names
    // in any letter case and in the locale's long, short and standalone forms, a time without
    // its AM/PM marker as a 24-hour time, and a date with no time. False when the text is not
    // a date-time.
    bool Parse(QStringView text, TDateTime& result) const;

    // White space as the formats and the reader see it: space, tab and the no-break spaces.
    static bool IsSpace(QChar c) {
        return c == u' ' || c == u'\t' || c == QChar(0x00A0) || c == QChar(0x202F);
    }

private:
    enum class Kind {
        Literal,
        Space,
        Day,
        Day2,
        DayNameShort,
        DayNameLong,
        Month,
        Month2,
        MonthNameShort,
        MonthNameLong,
        Year2,
        Year4,
        Hour12,
        Hour12_2,
        Hour24,
        Hour24_2,
        Minute,
        Minute2,
        Second,
        Second2,
        MSecTrimmed,
        MSec3,
        AmPmUpper,
        AmPmLower,
    };
    // What a kind of token carries: the value it writes and reads, or its own text.
    enum class Slot : std::uint8_t {
        Text,
        Space,
        Day,
        DayName,
        Month,
        MonthName,
        Year,
        Year2, // the year of the century when written
        Hour,
        Hour12,
        Minute,
        Second,
        MSec,
        AmPm,
    };
    // Which form of a name a token writes.
    enum class Form : std::uint8_t { None, Short, Long, Upper, Lower };
    // One row of the table of token kinds, which the writer, its maximum length and the reader
    // all follow: what the kind carries, the fewest digits it writes (0: a fraction of the
    // second without trailing zeroes), the most digits it reads, and the form of its name.
    struct KindInfo {
        Kind kind;
        Slot slot;
        int digits;
        int readDigits;
        Form form;
    };
    static const KindInfo& Info(Kind kind);
    struct Token {
        Kind kind;
        QString text; // the literal, for Literal and Space
    };
    // The parsed fields of one date-time.
    struct Fields;
    // A name list entry: the text to match (case-text) and the value it stands for.
    struct Name {
        QString text;
        int value;
    };

    static std::vector<Token> Compile(const QString& format);
    char16_t* WritePart(char16_t* out, const std::vector<Token>& tokens, QDate date, int y, int mo,
                        int d, int h, int mi, int s, int ms) const;
    qsizetype MaxPartLength(const std::vector<Token>& tokens) const;
    bool ParsePart(const std::vector<Token>& tokens, QStringView text, qsizetype& pos,
                   Fields& fields) const;
    static bool MatchName(const std::vector<Name>& names, QStringView text, qsizetype& pos,
                          int& value);
    const QStringList& DayNames(Form form) const {
        return form == Form::Long ? FDayLong : FDayShort;
    }
    const QStringList& MonthNames(Form form) const {
        return form == Form::Long ? FMonthLong : FMonthShort;
    }

    QString FDateFormat;
    QString FTimeFormat;
    std::vector<Token> FDate;
    std::vector<Token> FTime;
    // Month names 1..12 and day names 1..7 (Monday first) as written, AM and PM texts.
    QStringList FMonthShort, FMonthLong, FDayShort, FDayLong;
    QString FAmUpper, FPmUpper, FAmLower, FPmLower;
    // Everything the reader accepts for a month, a day of the week and AM/PM (0 AM, 1 PM),
    // longest first so that a long name wins over its own prefix.
    std::vector<Name> FMonthNames, FDayNames, FAmPmNames;
    qsizetype FMaxLength = 0;
};
