// A helper for the end-to-end tests of the global hotkeys, in two roles:
//   e2e_keys window <file>       a window that takes the keyboard focus and appends every key
//                                event it receives to <file>, one "down|up <keysym>" line each
//   e2e_keys chord <keysym...>   presses the keys in order and releases them in reverse, by
//                                keycode through XTest, all in one batch: the keys have reached
//                                the focused window before a window that the chord opens can take
//                                the focus; and Shift_R is the right Shift (xdotool would press
//                                the left one)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cstdio>
#include <cstring>

namespace {

int Usage() {
    std::fputs("usage: e2e_keys window <file> | e2e_keys chord <keysym...>\n", stderr);
    return 2;
}

int LogWindow(Display* display, const char* path) {
    const int screen = DefaultScreen(display);
    const Window window =
        XCreateSimpleWindow(display, RootWindow(display, screen), 100, 100, 320, 120, 1,
                            BlackPixel(display, screen), WhitePixel(display, screen));
    XStoreName(display, window, "corvane-e2e-keylog");
    XSelectInput(display, window, KeyPressMask | KeyReleaseMask | StructureNotifyMask);
    XMapRaised(display, window);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify) {
            XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
            XFlush(display);
            continue;
        }
        if (event.type != KeyPress && event.type != KeyRelease)
            continue;
        const KeySym keysym = XLookupKeysym(&event.xkey, 0);
        const char* name = XKeysymToString(keysym);
        if (std::FILE* file = std::fopen(path, "a")) {
            std::fprintf(file, "%s %s\n", event.type == KeyPress ? "down" : "up",
                         name ? name : "?");
            std::fclose(file);
        }
    }
}

int Chord(Display* display, char** names, int count) {
    KeyCode keys[8] = {};
    if (count > 8)
        return Usage();
    for (int i = 0; i < count; ++i) {
        const KeySym keysym = XStringToKeysym(names[i]);
        keys[i] = keysym == NoSymbol ? 0 : XKeysymToKeycode(display, keysym);
        if (!keys[i]) {
            std::fprintf(stderr, "e2e_keys: no keycode for %s\n", names[i]);
            return 1;
        }
    }
    for (int i = 0; i < count; ++i)
        XTestFakeKeyEvent(display, keys[i], True, CurrentTime);
    for (int i = count - 1; i >= 0; --i)
        XTestFakeKeyEvent(display, keys[i], False, CurrentTime);
    XSync(display, False);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return Usage();
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("e2e_keys: cannot open the display\n", stderr);
        return 1;
    }
    int result = 2;
    if (std::strcmp(argv[1], "window") == 0 && argc == 3)
        result = LogWindow(display, argv[2]);
    else if (std::strcmp(argv[1], "chord") == 0)
        result = Chord(display, argv + 2, argc - 2);
    else
        result = Usage();
    XCloseDisplay(display);
    return result;
}
