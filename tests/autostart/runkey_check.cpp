// The Run key operations on Windows, against the real registry of the current user under a
// value name of the test's own, which it deletes again. Plain C++ without Qt, so that it also
// runs as a cross-compiled program under Wine.

#include "platform/win/RunKey.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

using platform::runkey::Value;

const std::wstring Name = L"Corvane run key check";
const std::wstring OtherName = L"Corvane run key check, other";
constexpr const wchar_t* RunKeyPath = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

int Failures = 0;

void Check(bool condition, const char* what) {
    std::printf("%s: %s\n", condition ? "PASS" : "FAIL", what);
    if (!condition)
        ++Failures;
}

// Sets a value with any type and bytes, bypassing the code under test.
void SetRaw(const std::wstring& name, DWORD type, const void* data, DWORD bytes) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, RunKeyPath, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return;
    RegSetValueExW(key, name.c_str(), 0, type, static_cast<const BYTE*>(data), bytes);
    RegCloseKey(key);
}

// The type and byte size of a value; false when it is missing.
bool QueryRaw(const std::wstring& name, DWORD& type, DWORD& bytes) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, RunKeyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    const bool found =
        RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS;
    RegCloseKey(key);
    return found;
}

bool IsText(const Value& value, const std::wstring& text) {
    return value.kind == Value::Kind::Text && value.text == text;
}

} // namespace

int main() {
    // The key may be missing in a fresh profile; the program itself never creates it.
    HKEY created = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, RunKeyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &created, nullptr) == ERROR_SUCCESS)
        RegCloseKey(created);
    const std::wstring other = L"C:\\Other\\other.exe";
    SetRaw(OtherName, REG_SZ, other.c_str(), static_cast<DWORD>((other.size() + 1) * 2));
    platform::runkey::Delete(Name);

    Check(platform::runkey::CommandFor(L"C:/Tools/corvane.exe") == L"C:\\Tools\\corvane.exe",
          "a path without spaces stays bare, with backslashes");
    Check(platform::runkey::CommandFor(L"C:/Program Files/Corvane/corvane.exe") ==
              L"\"C:\\Program Files\\Corvane\\corvane.exe\"",
          "a path with a space is quoted");

    Check(platform::runkey::Read(Name).kind == Value::Kind::Missing, "a missing value");

    const std::wstring path = L"C:\\Program Files\\Corvane\\corvane.exe";
    Check(platform::runkey::Write(Name, path), "write succeeds");
    Check(IsText(platform::runkey::Read(Name), path), "reads back what was written");
    DWORD type = 0;
    DWORD bytes = 0;
    Check(QueryRaw(Name, type, bytes) && type == REG_SZ && bytes == (path.size() + 1) * 2,
          "REG_SZ of (length + 1) * 2 bytes");
    Check(platform::runkey::Write(Name, L"D:\\c.exe") &&
              IsText(platform::runkey::Read(Name), L"D:\\c.exe"),
          "a write replaces the value");

    const std::wstring expand = L"%APPDATA%\\c.exe";
    SetRaw(Name, REG_EXPAND_SZ, expand.c_str(), static_cast<DWORD>((expand.size() + 1) * 2));
    Check(IsText(platform::runkey::Read(Name), expand), "REG_EXPAND_SZ is read unexpanded");

    const wchar_t withNul[] = L"abc\0def";
    SetRaw(Name, REG_SZ, withNul, sizeof withNul);
    Check(IsText(platform::runkey::Read(Name), L"abc"), "text ends at the first NUL");
    SetRaw(Name, REG_SZ, L"abcd", 7);
    Check(IsText(platform::runkey::Read(Name), L"abc"), "odd size without terminator");
    SetRaw(Name, REG_SZ, L"", 0);
    Check(IsText(platform::runkey::Read(Name), L""), "empty REG_SZ is empty text");

    const DWORD number = 1;
    SetRaw(Name, REG_DWORD, &number, sizeof number);
    Check(platform::runkey::Read(Name).kind == Value::Kind::WrongType, "REG_DWORD is refused");
    SetRaw(Name, REG_BINARY, nullptr, 0);
    Check(platform::runkey::Read(Name).kind == Value::Kind::WrongType, "REG_BINARY is refused");

    platform::runkey::Delete(Name);
    Check(platform::runkey::Read(Name).kind == Value::Kind::Missing, "delete removes the value");
    platform::runkey::Delete(Name);
    Check(platform::runkey::Read(Name).kind == Value::Kind::Missing, "deleting twice is fine");
    Check(IsText(platform::runkey::Read(OtherName), other), "other values stay");

    platform::runkey::Delete(OtherName);
    return Failures == 0 ? 0 : 1;
}
