// Global hotkeys on X11: the RECORD extension reports every key event of the display to two
// connections of our own (one to set up the recording, one that the recorded events arrive on),
// and the Qt event loop reads them through a socket notifier. Nothing is grabbed: the window
// that has the focus receives every key as before, and the left Shift is told from the right.

#include "core/platform/KeyboardHook.h"
#include "platform/Backends.h"
#include "platform/HotkeyDecision.h"

#include <QSocketNotifier>
#include <cstdio>
#include <memory>

// Xlib's macros (None, Bool, KeyPress, ...) clash with Qt's names: include it after Qt.
#include <X11/Xlib.h>
#include <X11/extensions/record.h>
#include <X11/keysym.h>

namespace platform {
namespace {

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// Errors that the X server sends while the recording is set up; Xlib's default handler would
// end the program instead.
bool setupFailed = false;
int NoteSetupError(Display*, XErrorEvent*) {
    setupFailed = true;
    return 0;
}

void ReportOff(const char* why) {
    std::fprintf(stderr, "corvane: global hotkeys are off: %s\n", why);
}

class X11KeyboardHook final : public KeyboardHook {
public:
    X11KeyboardHook() = default;
    X11KeyboardHook(const X11KeyboardHook&) = delete;
    X11KeyboardHook& operator=(const X11KeyboardHook&) = delete;
    ~X11KeyboardHook() override { Remove(); }

    bool Install(Handler handler) override;
    void Remove() override;

private:
    static void Intercept(XPointer closure, XRecordInterceptData* data);
    void KeyEvent(KeyTransition transition, unsigned keycode);
    int VirtualKey(unsigned keycode) const;
    bool IsDown(const char (&keymap)[32], KeyCode keycode) const;

    DisplayPtr FControl; // creates, disables and frees the recording context
    DisplayPtr FData;    // carries the recorded events; used for nothing else
    XRecordContext FContext = 0;
    std::unique_ptr<QSocketNotifier> FNotifier;
    Handler FHandler;
    LeftShiftLatch FLatch;
    KeyCode FLeftShift = 0;
    KeyCode FRightShift = 0;
    KeyCode FF1 = 0;
    KeyCode FF2 = 0;
    KeyCode FF3 = 0;
};

bool X11KeyboardHook::Install(Handler handler) {
    Remove();
    DisplayPtr control(XOpenDisplay(nullptr));
    DisplayPtr data(control ? XOpenDisplay(nullptr) : nullptr);
    if (!control || !data) {
        ReportOff("no X11 display to observe");
        return false;
    }
    // Asked first without Xlib's own complaint about a missing extension.
    int opcode = 0;
    int firstEvent = 0;
    int firstError = 0;
    int major = 0;
    int minor = 0;
    if (!XQueryExtension(control.get(), "RECORD", &opcode, &firstEvent, &firstError) ||
        !XRecordQueryVersion(control.get(), &major, &minor)) {
        ReportOff("the X server offers no RECORD extension");
        return false;
    }

    XRecordRange* range = XRecordAllocRange();
    if (!range) {
        ReportOff("out of memory");
        return false;
    }
    range->device_events.first = KeyPress;
    range->device_events.last = KeyRelease;
    XRecordClientSpec clients = XRecordAllClients;
    setupFailed = false;
    const auto previousHandler = XSetErrorHandler(NoteSetupError);
    const XRecordContext context = XRecordCreateContext(control.get(), 0, &clients, 1, &range, 1);
    XSync(control.get(), False);
    XSetErrorHandler(previousHandler);
    XFree(range);
    if (!context || setupFailed) {
        ReportOff("the X server refuses to record key events");
        return false;
    }

    FLeftShift = XKeysymToKeycode(control.get(), XK_Shift_L);
    FRightShift = XKeysymToKeycode(control.get(), XK_Shift_R);
    FF1 = XKeysymToKeycode(control.get(), XK_F1);
    FF2 = XKeysymToKeycode(control.get(), XK_F2);
    FF3 = XKeysymToKeycode(control.get(), XK_F3);
    // A left Shift already held counts as pressed and not yet asked about.
    char keymap[32] = {};
    XQueryKeymap(control.get(), keymap);
    FLatch = LeftShiftLatch(IsDown(keymap, FLeftShift));

    if (!XRecordEnableContextAsync(data.get(), context, &X11KeyboardHook::Intercept,
                                   reinterpret_cast<XPointer>(this))) {
        XRecordFreeContext(control.get(), context);
        ReportOff("the X server refuses to record key events");
        return false;
    }
    FControl = std::move(control);
    FData = std::move(data);
    FContext = context;
    FHandler = std::move(handler);
    FNotifier =
        std::make_unique<QSocketNotifier>(ConnectionNumber(FData.get()), QSocketNotifier::Read);
    QObject::connect(FNotifier.get(), &QSocketNotifier::activated, FNotifier.get(),
                     [this] { XRecordProcessReplies(FData.get()); });
    // Replies that Xlib has already read would not wake the notifier.
    XRecordProcessReplies(FData.get());
    return true;
}

void X11KeyboardHook::Remove() {
    if (!FData)
        return;
    FNotifier.reset();
    XRecordDisableContext(FControl.get(), FContext);
    XRecordFreeContext(FControl.get(), FContext);
    XSync(FControl.get(), False);
    FContext = 0;
    FData.reset();
    FControl.reset();
    FHandler = nullptr;
}

void X11KeyboardHook::Intercept(XPointer closure, XRecordInterceptData* data) {
    // A recorded device event arrives as the 32 bytes of the X protocol's event: the type
    // (top bit: sent by a client) and the keycode first.
    if (data->category == XRecordFromServer && data->data && data->data_len * 4 >= 2) {
        const int type = data->data[0] & 0x7F;
        const unsigned keycode = data->data[1];
        auto* self = reinterpret_cast<X11KeyboardHook*>(closure);
        if (type == KeyPress)
            self->KeyEvent(KeyTransition::Down, keycode);
        else if (type == KeyRelease)
            self->KeyEvent(KeyTransition::Up, keycode);
    }
    XRecordFreeData(data);
}

void X11KeyboardHook::KeyEvent(KeyTransition transition, unsigned keycode) {
    const std::optional<HotkeyMessage> message =
        HandleKeyEvent(FLatch, transition, VirtualKey(keycode));
    if (message && FHandler)
        FHandler(*message);
}

int X11KeyboardHook::VirtualKey(unsigned keycode) const {
    if (keycode == 0)
        return 0;
    if (keycode == FLeftShift)
        return vk::LeftShift;
    if (keycode == FRightShift)
        return vk::RightShift;
    if (keycode == FF1)
        return vk::F1;
    if (keycode == FF2)
        return vk::F2;
    if (keycode == FF3)
        return vk::F3;
    return 0;
}

bool X11KeyboardHook::IsDown(const char (&keymap)[32], KeyCode keycode) const {
    return keycode != 0 && (keymap[keycode / 8] & (1 << (keycode % 8))) != 0;
}

} // namespace

std::unique_ptr<KeyboardHook> CreateKeyboardHook() {
    return std::make_unique<X11KeyboardHook>();
}

} // namespace platform
