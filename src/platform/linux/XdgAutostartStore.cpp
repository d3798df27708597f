// Placeholder until the XDG backend lands: no autostart entry.

#include "platform/AutostartStore.h"

namespace platform {
namespace {
class NoAutostartStore final : public AutostartStore {
public:
    QString Read() override { return {}; }
    void Write(const QString&) override {}
    void Remove() override {}
};
} // namespace

std::unique_ptr<AutostartStore> CreateAutostartStore() {
    return std::make_unique<NoAutostartStore>();
}
} // namespace platform
