/*
 * Formats TDateTime values with a locale's short date format and long time format. RoundTripFormat
 * rewrites each locale format, Compile turns it into tokens, and the constructor fixes the hour
 * kinds and gathers day, month and AM/PM names. Write splits a value into fields, and WritePart
 * emits every token into a buffer that AppendFormatted sizes beforehand from FMaxLength.
 * FMaxLength is the bound that MaxPartLength computes in the constructor. The time part is written
 * only when the time of day is not exactly midnight.
 */
#include "core/RegionalFormat.h"

#include <algorithm>
#include <iterator>

namespace {
// The number of equal characters starting at i, never less than 1; in "yyyy-MM", starting at 0, it
// is 4.
qsizetype RunLength(const QString& format, qsizetype i) {
    qsizetype n = 1;
    while (i + n < format.size() && format.at(i + n) == format.at(i))
        ++n;
    return n;
}

// Reads quoted text starting at the opening quote; '' inside stands for one quote. Returns the
// text and leaves i after the closing quote (or at the end when it is missing).
QString ReadQuoted(const QString& format, qsizetype& i) {
    QString text;
    // Skips the opening quote; every caller calls this only where format.at(i) is a quote.
    ++i;
    while (i < format.size()) {
        if (format.at(i) == u'\'') {
            // A doubled quote inside quoted text stands for one quote, so "'it''s'" yields it's.
            if (i + 1 < format.size() && format.at(i + 1) == u'\'') {
                text += u'\'';
                i += 2;
                continue;
            }
            ++i;
            return text;
        }
        text += format.at(i++);
    }
    return text;
}

// Quoted text is skipped, so the 'a' in "'at'" does not count; any unquoted 'a' or 'A' does.
bool HasAmPm(const QString& format) {
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == u'\'') {
            ReadQuoted(format, i);
            continue;
        }
        if (c == u'a' || c == u'A')
            return true;
        ++i;
    }
    return false;
}

// Copies the UTF-16 units of text without any bounds check and returns the position after them;
// the room is reserved by AppendFormatted through FMaxLength.
char16_t* WriteText(char16_t* out, const QString& text) {
    const char16_t* source = reinterpret_cast<const char16_t*>(text.constData());
    return std::copy(source, source + text.size(), out);
}

// Year, month and day of a date: by days since 1 March of year 0 for the years from 1 AD on
// (cheaper than QDate's general calendar), by QDate before.
void CivilDate(QDate date, int& y, int& m, int& d) {
    const qint64 jd = date.toJulianDay();
    constexpr qint64 Mar1Year0 = 1721120; // Julian day of 1 March, year 0 (Gregorian)
    // Invalid dates and years outside 1 to 9999 go to QDate. This keeps z below positive, where
    // int division truncates the same way as floor.
    if (!date.isValid() || jd < 1721426 /* 1 January 1 AD */ || jd > 5373484 /* 31.12.9999 */) {
        date.getDate(&y, &m, &d);
        return;
    }
    // Trace for 1 January 2000, Julian day 2451545: z = 730425, era = 4, doe = 146037, yoe = 399,
    // doy = 306 (a day count from 1 March), mp = 10, d = 1, m = 1. The year is 399 + 1600 + 1 =
    // 2000, because January and February belong to the next year.
    const auto z = static_cast<int>(jd - Mar1Year0);
    const int era = z / 146097;
    const int doe = z - era * 146097;
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = yoe + era * 400 + (m <= 2 ? 1 : 0);
}
} // namespace

// Writes value with at least minDigits digits and returns the end. Callers pass at most 4 digits,
// and the output never exceeds the 11 units MaxPartLength allows per number.
char16_t* WriteNumber(char16_t* out, int value, int minDigits) {
    // The common cases first: a field of one or two digits, a four-digit year.
    if (value >= 0 && value < 100 && minDigits <= 2) {
        // 7 is written as "07" with minDigits 2 and as "7" with 1; 45 is written as "45" either
        // way.
        if (value >= 10 || minDigits == 2)
            *out++ = static_cast<char16_t>(u'0' + value / 10);
        *out++ = static_cast<char16_t>(u'0' + value % 10);
        return out;
    }
    // 2024 is written as "2024". Years below 1000 and minDigits above 4 take the general path
    // below.
    if (value >= 1000 && value < 10000 && minDigits <= 4) {
        *out++ = static_cast<char16_t>(u'0' + value / 1000);
        *out++ = static_cast<char16_t>(u'0' + value / 100 % 10);
        *out++ = static_cast<char16_t>(u'0' + value / 10 % 10);
        *out++ = static_cast<char16_t>(u'0' + value % 10);
        return out;
    }
    // Any other int, a year before 1 AD included: at most a sign and ten digits.
    char16_t digits[12];
    int n = 12;
    auto magnitude = static_cast<unsigned>(value);
    // Negating in unsigned arithmetic also handles INT_MIN, whose int negation would overflow; the
    // magnitude is 2147483648.
    if (value < 0)
        magnitude = 0u - magnitude;
    do {
        digits[--n] = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    // Padding stops at n == 1, which leaves a slot for the sign: -5 with minDigits 4 gives
    // "-0005".
    while (12 - n < minDigits && n > 1)
        digits[--n] = u'0';
    if (value < 0)
        digits[--n] = u'-';
    return std::copy(digits + n, digits + 12, out);
}

// Rewrites a locale format. Two- and three-letter years become "yyyy" and "yyyyy", 't' zone fields
// are dropped together with the unquoted white space that touches them, and quoted text is copied
// with its quotes, because the result is read by Compile as a format again.
QString RoundTripFormat(const QString& format) {
    QString out;
    // Counted so that a following 't' can chop exactly the spaces just before it.
    qsizetype trailingSpaces = 0; // unquoted white space at the end of `out`
    // Set when a 't' opened the result, so that spaces after it are dropped too.
    bool dropLeadingSpace = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == u'\'') {
            const qsizetype start = i;
            ReadQuoted(format, i);
            out += QStringView(format).mid(start, i - start);
            trailingSpaces = 0;
            dropLeadingSpace = false;
            continue;
        }
        const qsizetype n = RunLength(format, i);
        if (c == u't') {
            out.chop(trailingSpaces);
            trailingSpaces = 0;
            // "h:mm:ss t" becomes "h:mm:ss", because the space before 't' is chopped. "t HH:mm"
            // becomes "HH:mm", because the output is still empty at the 't' and the space after it
            // is skipped.
            dropLeadingSpace = out.isEmpty();
        } else if (RegionalFormat::IsSpace(c)) {
            if (!dropLeadingSpace) {
                out += QStringView(format).mid(i, n);
                trailingSpaces += n;
            }
        } else {
            if (c == u'y' && (n == 2 || n == 3))
                out += n == 2 ? QStringLiteral("yyyy") : QStringLiteral("yyyyy");
            else
                out += QStringView(format).mid(i, n);
            trailingSpaces = 0;
            dropLeadingSpace = false;
        }
        i += n;
    }
    return out;
}

RegionalFormat RegionalFormat::System() {
    return RegionalFormat(QLocale::system());
}

// Both formats pass through RoundTripFormat, and the same locale supplies the names.
RegionalFormat::RegionalFormat(const QLocale& locale)
    : RegionalFormat(RoundTripFormat(locale.dateFormat(QLocale::ShortFormat)),
                     RoundTripFormat(locale.timeFormat(QLocale::LongFormat)), locale) {}

RegionalFormat::RegionalFormat(const QString& dateFormat, const QString& timeFormat,
                               const QLocale& names)
    : FDateFormat(dateFormat), FTimeFormat(timeFormat), FDate(Compile(dateFormat)),
      FTime(Compile(timeFormat)) {
    // Hours are 12-hour in a part of the format that shows AM/PM.
    for (auto* part : {&FDate, &FTime}) {
        if (!HasAmPm(part == &FDate ? dateFormat : timeFormat))
            continue;
        for (Token& token : *part) {
            if (token.kind == Kind::Hour24 && token.text == u"h")
                token.kind = Kind::Hour12;
            else if (token.kind == Kind::Hour24_2 && token.text == u"hh")
                token.kind = Kind::Hour12_2;
        }
    }
    // The letter served only the check above; 24-hour tokens are written from their slot alone.
    for (auto* part : {&FDate, &FTime})
        for (Token& token : *part)
            if (token.kind == Kind::Hour24 || token.kind == Kind::Hour24_2)
                token.text.clear();

    // Empty names are skipped, so a locale lacking a form adds nothing to the lookup lists for it.
    auto add = [](std::vector<Name>& list, const QString& text, int value) {
        if (!text.isEmpty())
            list.push_back({text, value});
    };
    // FMonthShort and FMonthLong are what WritePart writes, indexed by month minus one.
    // FMonthNames gathers all four forms with the month number, duplicates included.
    for (int m = 1; m <= 12; ++m) {
        FMonthShort.append(names.monthName(m, QLocale::ShortFormat));
        FMonthLong.append(names.monthName(m, QLocale::LongFormat));
        add(FMonthNames, FMonthShort.back(), m);
        add(FMonthNames, FMonthLong.back(), m);
        add(FMonthNames, names.standaloneMonthName(m, QLocale::ShortFormat), m);
        add(FMonthNames, names.standaloneMonthName(m, QLocale::LongFormat), m);
    }
    // Qt's day 1 is Monday, which matches the date.dayOfWeek() - 1 index in WritePart.
    for (int d = 1; d <= 7; ++d) {
        FDayShort.append(names.dayName(d, QLocale::ShortFormat));
        FDayLong.append(names.dayName(d, QLocale::LongFormat));
        add(FDayNames, FDayShort.back(), d);
        add(FDayNames, FDayLong.back(), d);
        add(FDayNames, names.standaloneDayName(d, QLocale::ShortFormat), d);
        add(FDayNames, names.standaloneDayName(d, QLocale::LongFormat), d);
    }
    // An empty locale AM/PM text falls back to "AM"/"PM"; the English texts are also listed, with
    // the same values 0 and 1.
    const QString am = names.amText().isEmpty() ? QStringLiteral("AM") : names.amText();
    const QString pm = names.pmText().isEmpty() ? QStringLiteral("PM") : names.pmText();
    FAmUpper = am.toUpper();
    FPmUpper = pm.toUpper();
    FAmLower = am.toLower();
    FPmLower = pm.toLower();
    add(FAmPmNames, am, 0);
    add(FAmPmNames, pm, 1);
    add(FAmPmNames, QStringLiteral("AM"), 0);
    add(FAmPmNames, QStringLiteral("PM"), 1);
    // The longest names come first. The sort is stable, so names of equal length keep the order
    // they were added in; in English, "September" precedes "Sep".
    for (auto* list : {&FMonthNames, &FDayNames, &FAmPmNames})
        std::stable_sort(list->begin(), list->end(), [](const Name& a, const Name& b) {
            return a.text.size() > b.text.size();
        });
    // The 1 is the space Write puts between the parts. The sum must bound every output, because
    // AppendFormatted writes into a buffer of exactly this size.
    FMaxLength = MaxPartLength(FDate) + 1 + MaxPartLength(FTime);
}

std::vector<RegionalFormat::Token> RegionalFormat::Compile(const QString& format) {
    std::vector<Token> tokens;
    // Adjacent literal characters of one kind merge, and spaces stay apart from other text: ", "
    // gives Literal "," and Space " ".
    auto literal = [&tokens](QStringView text) {
        for (const QChar c : text) {
            const Kind kind = RegionalFormat::IsSpace(c) ? Kind::Space : Kind::Literal;
            if (!tokens.empty() && tokens.back().kind == kind)
                tokens.back().text += c;
            else
                tokens.push_back({kind, QString(c)});
        }
    };
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == u'\'') {
            literal(ReadQuoted(format, i));
            continue;
        }
        qsizetype n = RunLength(format, i);
        // Caps the run and consumes only that much: "ddddd" gives DayNameLong, and then the fifth
        // 'd' starts a new run that yields Day.
        auto pick = [&n](qsizetype most) {
            return n = std::min(n, most);
        };
        switch (c.unicode()) {
        case u'd': {
            static constexpr Kind kinds[] = {Kind::Day, Kind::Day2, Kind::DayNameShort,
                                             Kind::DayNameLong};
            // kinds[n - 1] maps "d", "dd", "ddd" and "dddd" to day, two-digit day, short name and
            // long name.
            tokens.push_back({kinds[pick(4) - 1], {}});
            break;
        }
        case u'M': {
            static constexpr Kind kinds[] = {Kind::Month, Kind::Month2, Kind::MonthNameShort,
                                             Kind::MonthNameLong};
            tokens.push_back({kinds[pick(4) - 1], {}});
            break;
        }
        // Four or more 'y' consume four, as Year4. Two or three consume two, as Year2, so "yyy"
        // leaves one 'y' that becomes literal text. A lone 'y' is literal.
        case u'y':
            if (n >= 4)
                tokens.push_back({Kind::Year4, {}}), n = 4;
            else if (n >= 2)
                tokens.push_back({Kind::Year2, {}}), n = 2;
            else
                literal(u"y");
            break;
        case u'h':
        case u'H':
            // Marked by letter; the constructor turns "h" into 12-hour where AM/PM is shown.
            tokens.push_back({pick(2) == 1 ? Kind::Hour24 : Kind::Hour24_2, QString(n, c)});
            break;
        case u'm':
            tokens.push_back({pick(2) == 1 ? Kind::Minute : Kind::Minute2, {}});
            break;
        case u's':
            tokens.push_back({pick(2) == 1 ? Kind::Second : Kind::Second2, {}});
            break;
        // Three or more 'z' consume three, as MSec3. Fewer consume one, as MSecTrimmed, and the
        // rest is read as the next token.
        case u'z':
            n = n >= 3 ? 3 : 1;
            tokens.push_back({n == 3 ? Kind::MSec3 : Kind::MSecTrimmed, {}});
            break;
        case u'a':
        case u'A':
            // "AP" or "ap" is consumed as one field. The first letter's case alone picks the form,
            // so "Ap" is upper case.
            n = i + 1 < format.size() && format.at(i + 1).toLower() == u'p' ? 2 : 1;
            tokens.push_back({c == u'A' ? Kind::AmPmUpper : Kind::AmPmLower, {}});
            break;
        case u't':
            break; // a time-zone name: not written, not read
        default:
            literal(QStringView(format).mid(i, n));
            break;
        }
        i += n;
    }
    return tokens;
}

const RegionalFormat::KindInfo& RegionalFormat::Info(Kind kind) {
    // The digits column is the minimum WritePart pads to. A 0 for MSecTrimmed means trailing
    // zeroes are trimmed.
    static constexpr KindInfo Table[] = {
        {Kind::Literal, Slot::Text, 0, 0, Form::None},
        {Kind::Space, Slot::Space, 0, 0, Form::None},
        {Kind::Day, Slot::Day, 1, 2, Form::None},
        {Kind::Day2, Slot::Day, 2, 2, Form::None},
        {Kind::DayNameShort, Slot::DayName, 0, 0, Form::Short},
        {Kind::DayNameLong, Slot::DayName, 0, 0, Form::Long},
        {Kind::Month, Slot::Month, 1, 2, Form::None},
        {Kind::Month2, Slot::Month, 2, 2, Form::None},
        {Kind::MonthNameShort, Slot::MonthName, 0, 0, Form::Short},
        {Kind::MonthNameLong, Slot::MonthName, 0, 0, Form::Long},
        {Kind::Year2, Slot::Year2, 2, 4, Form::None}, // reads four digits too
        {Kind::Year4, Slot::Year, 4, 4, Form::None},
        {Kind::Hour12, Slot::Hour12, 1, 2, Form::None},
        {Kind::Hour12_2, Slot::Hour12, 2, 2, Form::None},
        {Kind::Hour24, Slot::Hour, 1, 2, Form::None},
        {Kind::Hour24_2, Slot::Hour, 2, 2, Form::None},
        {Kind::Minute, Slot::Minute, 1, 2, Form::None},
        {Kind::Minute2, Slot::Minute, 2, 2, Form::None},
        {Kind::Second, Slot::Second, 1, 2, Form::None},
        {Kind::Second2, Slot::Second, 2, 2, Form::None},
        {Kind::MSecTrimmed, Slot::MSec, 0, 3, Form::None},
        {Kind::MSec3, Slot::MSec, 3, 3, Form::None},
        {Kind::AmPmUpper, Slot::AmPm, 0, 0, Form::Upper},
        {Kind::AmPmLower, Slot::AmPm, 0, 0, Form::Lower},
    };
    // Row i describes the kind whose value is i, and every kind has its row.
    static_assert([] {
        for (size_t i = 0; i < std::size(Table); ++i)
            if (static_cast<size_t>(Table[i].kind) != i)
                return false;
        return std::size(Table) == static_cast<size_t>(Kind::AmPmLower) + 1;
    }());
    return Table[static_cast<size_t>(kind)];
}

// Writes one part's tokens. date is passed for the weekday; the other fields come ready from
// Write.
char16_t* RegionalFormat::WritePart(char16_t* out, const std::vector<Token>& tokens, QDate date,
                                    int y, int mo, int d, int h, int mi, int s, int ms) const {
    for (const Token& token : tokens) {
        const KindInfo& info = Info(token.kind);
        switch (info.slot) {
        case Slot::Text:
        case Slot::Space:
            out = WriteText(out, token.text);
            break;
        case Slot::DayName:
            // QList::value returns an empty string for an index outside the list, so an invalid
            // date (dayOfWeek 0) writes no name.
            out = WriteText(out, DayNames(info.form).value(date.dayOfWeek() - 1));
            break;
        case Slot::MonthName:
            out = WriteText(out, MonthNames(info.form).value(mo - 1));
            break;
        case Slot::AmPm:
            // Hours 0 to 11 are AM and 12 to 23 are PM.
            if (info.form == Form::Upper)
                out = WriteText(out, h < 12 ? FAmUpper : FPmUpper);
            else
                out = WriteText(out, h < 12 ? FAmLower : FPmLower);
            break;
        case Slot::Day:
            out = WriteNumber(out, d, info.digits);
            break;
        case Slot::Month:
            out = WriteNumber(out, mo, info.digits);
            break;
        case Slot::Year:
            out = WriteNumber(out, y, info.digits);
            break;
        case Slot::Year2:
            // 2024 gives "24" and 2005 gives "05", because Year2 has 2 digits.
            out = WriteNumber(out, y % 100, info.digits);
            break;
        case Slot::Hour:
            out = WriteNumber(out, h, info.digits);
            break;
        case Slot::Hour12:
            // Hour 0 is written as 12, 13 as 1 and 12 as 12.
            out = WriteNumber(out, h % 12 == 0 ? 12 : h % 12, info.digits);
            break;
        case Slot::Minute:
            out = WriteNumber(out, mi, info.digits);
            break;
        case Slot::Second:
            out = WriteNumber(out, s, info.digits);
            break;
        case Slot::MSec: {
            int value = ms, digits = info.digits;
            // With trimming, 500 ms gives "5", 120 gives "12", 0 gives "0" (at least one digit
            // stays) and 7 gives "007".
            if (digits == 0) {
                // The fraction of the second without trailing zeroes.
                digits = 3;
                while (digits > 1 && value % 10 == 0) {
                    value /= 10;
                    --digits;
                }
            }
            out = WriteNumber(out, value, digits);
            break;
        }
        }
    }
    return out;
}

qsizetype RegionalFormat::MaxPartLength(const std::vector<Token>& tokens) const {
    auto longest = [](const QStringList& names) {
        qsizetype n = 0;
        for (const QString& name : names)
            n = std::max(n, name.size());
        return n;
    };
    qsizetype length = 0;
    for (const Token& token : tokens) {
        const KindInfo& info = Info(token.kind);
        switch (info.slot) {
        case Slot::Text:
        case Slot::Space:
            length += token.text.size();
            break;
        case Slot::DayName:
            length += longest(DayNames(info.form));
            break;
        case Slot::MonthName:
            length += longest(MonthNames(info.form));
            break;
        case Slot::AmPm:
            // The longest of the four texts counts, since the hour and the form decide which one
            // is written.
            length +=
                std::max({FAmUpper.size(), FPmUpper.size(), FAmLower.size(), FPmLower.size()});
            break;
        default:
            length += 11;
            break; // a number: a sign and up to ten digits
        }
    }
    return length;
}

QString RegionalFormat::Format(TDateTime value) const {
    QString out;
    AppendFormatted(out, value);
    return out;
}

// Grows out by the bound, writes straight into its UTF-16 buffer, then shrinks it to what was
// written; earlier content stays. begin is taken after the resize, which may have moved the data.
void RegionalFormat::AppendFormatted(QString& out, TDateTime value) const {
    const qsizetype start = out.size();
    out.resize(start + FMaxLength);
    char16_t* const begin = reinterpret_cast<char16_t*>(out.data());
    out.resize(Write(begin + start, value) - begin);
}

char16_t* RegionalFormat::Write(char16_t* out, TDateTime value) const {
    const QDate date = DateOf(value);
    // The fields follow from milliseconds since midnight: 45296789 gives 12:34:56.789.
    const int msecs = TimeOf(value).msecsSinceStartOfDay();
    int y = 0, mo = 0, d = 0;
    CivilDate(date, y, mo, d);
    const int h = msecs / 3600000, mi = msecs / 60000 % 60, s = msecs / 1000 % 60,
              ms = msecs % 1000;
    out = WritePart(out, FDate, date, y, mo, d, h, mi, s, ms);
    // Exactly midnight shows the date alone, as for a whole value such as 45000.0. Otherwise one
    // space joins the parts.
    if (msecs != 0) {
        *out++ = u' ';
        out = WritePart(out, FTime, date, y, mo, d, h, mi, s, ms);
    }
    return out;
}
