#include "platform/linux/DesktopEntry.h"

#include <QList>
#include <QStringDecoder>

namespace platform::desktopentry {
namespace {

// Characters that make the desktop entry format quote an argument of Exec.
bool IsReserved(QChar c) {
    static constexpr QStringView reserved = u" \t\n\r\"'\\><~|&;$*?#()`";
    return reserved.contains(c);
}

// Characters that a backslash must protect inside a quoted argument.
bool IsEscapedInQuotes(QChar c) {
    return c == u'"' || c == u'`' || c == u'$' || c == u'\\';
}

// Control characters have no place in a desktop entry, except the three that the string
// escapes \n, \t and \r stand for.
bool IsForbiddenControl(QChar c) {
    const char16_t code = c.unicode();
    return (code < 0x20 && c != u'\n' && c != u'\t' && c != u'\r') || code == 0x7f;
}

// The string escapes of a value: \s, \n, \t, \r and \\. An unknown escape keeps both characters,
// so that the quoting rules after it still see the backslash.
QString Unescape(QStringView value) {
    QString result;
    result.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'\\' || i + 1 == value.size()) {
            result += value[i];
            continue;
        }
        const QChar next = value[++i];
        switch (next.unicode()) {
        case u's':
            result += u' ';
            break;
        case u'n':
            result += u'\n';
            break;
        case u't':
            result += u'\t';
            break;
        case u'r':
            result += u'\r';
            break;
        case u'\\':
            result += u'\\';
            break;
        default:
            result += u'\\';
            result += next;
        }
    }
    return result;
}

QString Escape(QStringView value) {
    QString result;
    result.reserve(value.size() + 8);
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'\\':
            result += QStringLiteral("\\\\");
            break;
        case u'\n':
            result += QStringLiteral("\\n");
            break;
        case u'\t':
            result += QStringLiteral("\\t");
            break;
        case u'\r':
            result += QStringLiteral("\\r");
            break;
        default:
            result += c;
        }
    }
    return result;
}

// "%%" stands for a literal percent sign anywhere in Exec; other field codes stay as they are.
QString ExpandPercent(QStringView command) {
    QString result;
    result.reserve(command.size());
    for (qsizetype i = 0; i < command.size(); ++i) {
        result += command[i];
        if (command[i] == u'%' && i + 1 < command.size()) {
            if (command[i + 1] != u'%')
                result += command[i + 1];
            ++i;
        }
    }
    return result;
}

bool IsSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

} // namespace

std::optional<Keys> Parse(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;

    Keys keys;
    bool inAnyGroup = false;
    bool inEntryGroup = false;
    bool foundEntryGroup = false;
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
            continue;
        if (trimmed.startsWith(u'[')) {
            if (!trimmed.endsWith(u']'))
                return std::nullopt;
            inAnyGroup = true;
            inEntryGroup = trimmed == u"[Desktop Entry]";
            foundEntryGroup = foundEntryGroup || inEntryGroup;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0 || !inAnyGroup)
            return std::nullopt;
        const QStringView key = line.left(equals).trimmed();
        if (key.isEmpty())
            return std::nullopt;
        if (!inEntryGroup)
            continue;
        const QStringView value = line.mid(equals + 1).trimmed();
        if (key == u"Exec")
            keys.exec = value.toString();
        else if (key == u"Hidden")
            keys.hidden = value == u"true";
    }
    if (!foundEntryGroup)
        return std::nullopt;
    return keys;
}

std::optional<QString> ExecValue(const QString& program) {
    bool needsQuotes = program.isEmpty();
    for (const QChar c : program) {
        if (IsForbiddenControl(c))
            return std::nullopt;
        needsQuotes = needsQuotes || IsReserved(c);
    }
    QString command;
    if (needsQuotes) {
        command += u'"';
        for (const QChar c : program) {
            if (IsEscapedInQuotes(c))
                command += u'\\';
            command += c;
        }
        command += u'"';
    } else {
        command = program;
    }
    command.replace(u'%', QStringLiteral("%%"));
    return Escape(command);
}

std::optional<QString> ExecProgram(const QString& execValue) {
    const QString command = ExpandPercent(Unescape(execValue));
    qsizetype i = 0;
    while (i < command.size() && IsSpace(command[i]))
        ++i;

    // The first argument, split as a shell would: double quotes with their four escapes,
    // single quotes taken literally, and a backslash outside quotes protecting one character.
    QString program;
    while (i < command.size() && !IsSpace(command[i])) {
        const QChar c = command[i++];
        if (c == u'"') {
            for (;;) {
                if (i == command.size())
                    return std::nullopt;
                QChar inner = command[i++];
                if (inner == u'"')
                    break;
                if (inner == u'\\' && i < command.size() && IsEscapedInQuotes(command[i]))
                    inner = command[i++];
                program += inner;
            }
        } else if (c == u'\'') {
            const qsizetype close = command.indexOf(u'\'', i);
            if (close < 0)
                return std::nullopt;
            program += QStringView(command).mid(i, close - i);
            i = close + 1;
        } else if (c == u'\\' && i < command.size()) {
            program += command[i++];
        } else {
            program += c;
        }
    }
    return program;
}

} // namespace platform::desktopentry
