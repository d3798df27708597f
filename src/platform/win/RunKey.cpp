#include "platform/win/RunKey.h"

#include <windows.h>

#include <cwchar>
#include <vector>

namespace platform::runkey {
namespace {

constexpr const wchar_t* RunKeyPath = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// The Run key, opened with full access (also for reading) and never created; closed on every
// way out. A key that fails to open holds no handle, and every operation on it fails quietly.
class RunKeyHandle {
public:
    RunKeyHandle() {
        if (RegOpenKeyExW(HKEY_CURRENT_USER, RunKeyPath, 0, KEY_ALL_ACCESS, &FKey) != ERROR_SUCCESS)
            FKey = nullptr;
    }
    ~RunKeyHandle() {
        if (FKey)
            RegCloseKey(FKey);
    }
    RunKeyHandle(const RunKeyHandle&) = delete;
    RunKeyHandle& operator=(const RunKeyHandle&) = delete;

    HKEY Get() const { return FKey; }

private:
    HKEY FKey = nullptr;
};

} // namespace

std::wstring CommandFor(const std::wstring& executablePath) {
    std::wstring command = executablePath;
    for (wchar_t& c : command)
        if (c == L'/')
            c = L'\\';
    if (command.find(L' ') != std::wstring::npos)
        command = L'"' + command + L'"';
    return command;
}

Value Read(const std::wstring& name) {
    const RunKeyHandle key;
    if (!key.Get())
        return {};

    DWORD type = 0;
    DWORD size = 0;
    LONG status = RegQueryValueExW(key.Get(), name.c_str(), nullptr, &type, nullptr, &size);
    std::vector<wchar_t> buffer;
    // The value may grow between asking for its size and reading it: ask again until it fits.
    while (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
        if (type != REG_SZ && type != REG_EXPAND_SZ)
            return {Value::Kind::WrongType, {}};
        // Room for an odd byte count and a terminator the stored data may lack.
        buffer.assign(size / sizeof(wchar_t) + 2, L'\0');
        DWORD capacity = size;
        status = RegQueryValueExW(key.Get(), name.c_str(), nullptr, &type,
                                  reinterpret_cast<BYTE*>(buffer.data()), &capacity);
        if (status == ERROR_SUCCESS) {
            if (type != REG_SZ && type != REG_EXPAND_SZ)
                return {Value::Kind::WrongType, {}};
            // Whole characters only: an odd last byte is no character.
            const size_t characters = capacity / sizeof(wchar_t);
            return {Value::Kind::Text,
                    std::wstring(buffer.data(), wcsnlen(buffer.data(), characters))};
        }
        size = capacity;
    }
    return {};
}

bool Write(const std::wstring& name, const std::wstring& data) {
    const RunKeyHandle key;
    if (!key.Get())
        return false;
    // The characters and their terminating NUL, in UTF-16: (length + 1) * 2 bytes.
    const auto bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(key.Get(), name.c_str(), 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(data.c_str()), bytes) == ERROR_SUCCESS;
}

void Delete(const std::wstring& name) {
    const RunKeyHandle key;
    if (key.Get())
        RegDeleteValueW(key.Get(), name.c_str());
}

} // namespace platform::runkey
