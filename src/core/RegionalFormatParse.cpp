// The reader of date-times in the compiled formats; see RegionalFormat.h for what it accepts.
#include "core/RegionalFormat.h"

#include <algorithm>

namespace {
// Reads 1 to maxDigits ASCII digits; `count` tells how many were read.
bool ReadNumber(QStringView text, qsizetype& pos, int maxDigits, int& value, int& count) {
    // Both outputs start at zero, so a failed read leaves count 0. Reading stops at maxDigits even
    // if more digits follow: "20240" with maxDigits 4 gives 2024 and leaves pos on the final 0.
    value = 0;
    count = 0;
    while (count < maxDigits && pos < text.size()) {
        const char16_t c = text[pos].unicode();
        if (c < u'0' || c > u'9')
            break;
        value = value * 10 + (c - u'0');
        ++count;
        ++pos;
    }
    return count > 0;
}

// A two-digit year: 50..99 are 1950..1999, 00..49 are 2000..2049.
int WidenYear(int twoDigits) {
    // For example, "49" becomes 2049 and "50" becomes 1950.
    return twoDigits >= 50 ? 1900 + twoDigits : 2000 + twoDigits;
}
} // namespace

// The defaults stand in for fields the format lacks, so a date with no time reads as midnight.
// hour12 records that the format's hour is on the 12-hour clock, and ampm stays -1 until a marker
// is read.
struct RegionalFormat::Fields {
    int year = 1900, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0, msec = 0;
    int ampm = -1; // 0 AM, 1 PM, -1 not given
    bool hour12 = false;
};

// The first entry, in list order, that is a case-insensitive prefix of the text at pos wins, so
// the list's order decides between a name and its own prefix. On no match, pos and value are left
// as they were.
bool RegionalFormat::MatchName(const std::vector<Name>& names, QStringView text, qsizetype& pos,
                               int& value) {
    const QStringView rest = text.mid(pos);
    for (const Name& name : names) {
        if (rest.startsWith(name.text, Qt::CaseInsensitive)) {
            pos += name.text.size();
            value = name.value;
            return true;
        }
    }
    return false;
}

// Matches the tokens in order, moving pos past each one. It returns false at the first token the
// text does not match, with pos and the fields already partly set, and leaves any text after the
// last token for the caller.
bool RegionalFormat::ParsePart(const std::vector<Token>& tokens, QStringView text, qsizetype& pos,
                               Fields& f) const {
    int count = 0, ignored = 0;
    for (auto it = tokens.begin(); it != tokens.end(); ++it) {
        // For example, "h:mm AP" against "9:30" stops after the minutes with hour12 set and ampm
        // still -1, so Parse keeps 9 as the hour.
        const Token& token = *it;
        // A time that ends before its AM/PM marker is read as a 24-hour time.
        if (pos == text.size() && std::all_of(it, tokens.end(), [](const Token& t) {
                const Slot slot = Info(t.kind).slot;
                return slot == Slot::Space || slot == Slot::AmPm;
            }))
            break;
        const KindInfo& info = Info(token.kind);
        switch (info.slot) {
        case Slot::Text:
            // A literal must match exactly, letter case included.
            if (!text.mid(pos).startsWith(token.text))
                return false;
            pos += token.text.size();
            break;
        case Slot::Space:
            // At least one white-space character is required where the format has a space; the
            // whole run is then consumed.
            if (pos >= text.size() || !RegionalFormat::IsSpace(text[pos]))
                return false;
            while (pos < text.size() && RegionalFormat::IsSpace(text[pos]))
                ++pos;
            break;
        case Slot::DayName:
            // The weekday name is only matched. Its value goes to `ignored`, and the date is built
            // from day, month and year alone.
            if (!MatchName(FDayNames, text, pos, ignored))
                return false;
            break;
        case Slot::MonthName:
            if (!MatchName(FMonthNames, text, pos, f.month))
                return false;
            break;
        case Slot::AmPm:
            if (!MatchName(FAmPmNames, text, pos, f.ampm))
                return false;
            break;
        case Slot::Day:
            if (!ReadNumber(text, pos, info.readDigits, f.day, count))
                return false;
            break;
        case Slot::Month:
            if (!ReadNumber(text, pos, info.readDigits, f.month, count))
                return false;
            break;
        case Slot::Year:
        case Slot::Year2:
            // Only two or four digits count as a year, so "123" fails. Four digits are used as
            // read; two are widened.
            if (!ReadNumber(text, pos, info.readDigits, f.year, count) ||
                (count != 2 && count != 4))
                return false;
            if (count == 2)
                f.year = WidenYear(f.year);
            break;
        case Slot::Hour12:
            f.hour12 = true;
            [[fallthrough]];
        case Slot::Hour:
            // Hour12 falls through after marking the field and is read like Hour; Parse checks the
            // range.
            if (!ReadNumber(text, pos, info.readDigits, f.hour, count))
                return false;
            break;
        case Slot::Minute:
            if (!ReadNumber(text, pos, info.readDigits, f.minute, count))
                return false;
            break;
        case Slot::Second:
            if (!ReadNumber(text, pos, info.readDigits, f.second, count))
                return false;
            break;
        case Slot::MSec:
            // Digits after a decimal point: "5" is 500 ms, "045" is 45 ms.
            if (!ReadNumber(text, pos, info.readDigits, f.msec, count))
                return false;
            // "5" reads as 5 with count 1 and is scaled to 500. "045" reads as 45 with count 3 and
            // stays 45.
            for (; count < 3; ++count)
                f.msec *= 10;
            break;
        }
    }
    return true;
}

// The date comes first, then an optional time, which must be parted from the date by white space.
// "1.2.2024" alone reads as midnight.
bool RegionalFormat::Parse(QStringView text, TDateTime& result) const {
    qsizetype pos = 0;
    auto skipSpace = [&] {
        while (pos < text.size() && RegionalFormat::IsSpace(text[pos]))
            ++pos;
    };
    Fields f;
    skipSpace();
    if (!ParsePart(FDate, text, pos, f))
        return false;
    const qsizetype dateEnd = pos;
    skipSpace();
    if (pos < text.size()) {
        // pos == dateEnd means nothing separated the date from what follows, so "1.2.202410:00"
        // fails.
        if (pos == dateEnd || !ParsePart(FTime, text, pos, f))
            return false;
        skipSpace();
        // Anything but white space after the time makes the whole text invalid.
        if (pos < text.size())
            return false;
    }
    // Only a 12-hour field with a marker is converted: 12 AM gives 0, 12 PM gives 12, 1 PM gives
    // 13. Without a marker the hour stays as read, so "15:00" gives 15.
    if (f.hour12 && f.ampm >= 0) {
        if (f.hour < 1 || f.hour > 12)
            return false;
        f.hour = f.hour % 12 + (f.ampm == 1 ? 12 : 0);
    }
    // QDate::isValid checks the month and day against the year, so 30 February fails.
    if (f.hour > 23 || f.minute > 59 || f.second > 59 || f.year < 1 ||
        !QDate::isValid(f.year, f.month, f.day))
        return false;
    result =
        FromDateAndTime(QDate(f.year, f.month, f.day), QTime(f.hour, f.minute, f.second, f.msec));
    return true;
}
