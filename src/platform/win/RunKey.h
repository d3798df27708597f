#pragma once
// The current user's Run key, which Windows reads at logon: one string value per program that
// starts with the session. Plain Win32 and standard C++, so that it builds with any Windows
// compiler; RegistryAutostartStore.cpp adapts it to the program's types.

#include <string>

namespace platform::runkey {

struct Value {
    enum class Kind {
        Missing,   // no such value, or the key did not open
        Text,      // REG_SZ or REG_EXPAND_SZ; text holds it up to the first NUL
        WrongType, // any other type
    };
    Kind kind = Kind::Missing;
    std::wstring text;
};

// The command the Run value holds to start a program: its path with backslashes, in quotes when
// it holds a space, since Windows would otherwise split it at the space and try to run
// "C:\Program.exe" for a program under "C:\Program Files".
std::wstring CommandFor(const std::wstring& executablePath);

// Reads the named value of HKCU\Software\Microsoft\Windows\CurrentVersion\Run. Environment
// variables in a REG_EXPAND_SZ are not expanded.
Value Read(const std::wstring& name);

// Creates or replaces the named value as REG_SZ. False when the key did not open or the write
// was refused.
bool Write(const std::wstring& name, const std::wstring& data);

// Deletes the named value; whether that succeeded is of no interest.
void Delete(const std::wstring& name);

} // namespace platform::runkey
