// Autostart on Windows: the value "Corvane" under the current user's Run key, holding the
// executable's full path. This file only adapts the Win32 code in RunKey.cpp to the program's
// strings and errors.

#include "core/platform/AutostartStore.h"
#include "platform/Backends.h"

#include "core/Errors.h"
#include "platform/win/RunKey.h"

namespace platform {
namespace {

QString ValueName() {
    return QStringLiteral("Corvane");
}

class RegistryAutostartStore final : public AutostartStore {
public:
    QString Read() override {
        const runkey::Value value = runkey::Read(ValueName().toStdWString());
        if (value.kind == runkey::Value::Kind::WrongType)
            throw ERegistryException::InvalidDataType(ValueName());
        return QString::fromStdWString(value.text);
    }

    void Write(const QString& executablePath) override {
        const std::wstring command = runkey::CommandFor(executablePath.toStdWString());
        if (!runkey::Write(ValueName().toStdWString(), command))
            throw ERegistryException::FailedToSetData(ValueName());
    }

    void Remove() override { runkey::Delete(ValueName().toStdWString()); }
};

} // namespace

std::unique_ptr<AutostartStore> CreateAutostartStore() {
    return std::make_unique<RegistryAutostartStore>();
}

} // namespace platform
