/* close_window: press a window's close button the way a window manager does, by sending it a
 * WM_DELETE_WINDOW client message. Without a window manager (as under Xvfb) nothing in Debian's
 * xdotool does this. Usage: close_window WINDOW-ID (decimal or 0x hex). */
#include <X11/Xlib.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int parse_window(const char* text, Window* window) {
    char* end = NULL;
    unsigned long value = strtoul(text, &end, 0);
    if (end == text || *end != '\0' || value == 0) {
        return 0;
    }
    *window = (Window)value;
    return 1;
}

int main(int argc, char** argv) {
    Window window = 0;
    if (argc != 2 || !parse_window(argv[1], &window)) {
        fprintf(stderr, "usage: close_window WINDOW-ID\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "close_window: cannot open the display\n");
        return 1;
    }
    XEvent event;
    memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    if (sent == 0) {
        fprintf(stderr, "close_window: XSendEvent failed\n");
        return 1;
    }
    return 0;
}
