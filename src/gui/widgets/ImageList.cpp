#include "gui/widgets/ImageList.h"

#include <array>

namespace {
constexpr std::array<const char*, ImageListCount> SlotFiles = {
    "0-quit",      "1-shortcuts", "2-autostart",  "3-delete",
    "4-add-timer", "5-add-clock", "6-alert-list", "7-postpone",
};
} // namespace

// The pictures live in the program's resource file, which a static library has to register.
// (The registration macro declares a function and so must stand outside any namespace.)
static void InitResources() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    (void)registered;
}

QIcon cxImageList1(int slot) {
    if (slot < 0 || slot >= ImageListCount)
        return {};
    InitResources();
    return QIcon(QStringLiteral(":/icons/imagelist/%1.svg")
                     .arg(QLatin1String(SlotFiles[static_cast<size_t>(slot)])));
}

QIcon MessageBoxIcon(const QString& themeName) {
    InitResources();
    const QString drawn = QStringLiteral(":/icons/box/%1.svg").arg(themeName.section(u'-', 1));
    return QIcon::fromTheme(themeName, QIcon(drawn));
}

QIcon TrayIconImage() {
    InitResources();
    return QIcon(QStringLiteral(":/icons/tray.svg"));
}

QIcon ApplicationIconImage() {
    InitResources();
    return QIcon(QStringLiteral(":/icons/corvane.svg"));
}
