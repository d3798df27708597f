#pragma once
// The small part of the freedesktop.org desktop entry format that the autostart entry needs:
// reading the keys of the [Desktop Entry] group, and writing and reading the program in Exec
// with the format's quoting and escaping.

#include <QByteArrayView>
#include <QString>
#include <optional>

namespace platform::desktopentry {

// What the [Desktop Entry] group says about starting the program.
struct Keys {
    QString exec; // the raw value of Exec, before unquoting; empty when the key is missing
    bool hidden = false;
};

// Reads a desktop entry file's bytes. Nothing when they are not a desktop entry: not UTF-8, a
// line that is neither a comment, a group header nor a key, a key outside any group, or no
// [Desktop Entry] group at all.
std::optional<Keys> Parse(QByteArrayView bytes);

// The Exec value that starts exactly this program without arguments, quoted and escaped so that
// spaces and reserved characters survive. Nothing when the path holds a control character
// that no desktop entry can carry.
std::optional<QString> ExecValue(const QString& program);

// The program an Exec value starts (its first argument, unquoted and unescaped); empty when the
// value holds no command. Nothing when the value cannot be split, e.g. an unclosed quote.
std::optional<QString> ExecProgram(const QString& execValue);

} // namespace platform::desktopentry
