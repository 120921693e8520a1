/*
 * Finds a window, focuses it and sends it synthetic button and key events through the X server.
 * All of it runs over one connection, opened on first use and shared with a running event clock.
 * The helpers use that connection unchecked, so each function in xinput first tests display() for
 * null and returns early. click() and key() fill one event with address(), then send it twice, as
 * press and as release.
 */
#include "support/XInput.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
    Display* display()
    {
        // Opened once and kept until the process ends; a failed open stays null and is not tried
        // again.
        static Display* d = XOpenDisplay (nullptr);
        return d;
    }

    Time nextTime()
    {
        // Far apart: never read as a double click.
        static Time t = 100000;
        return t += 1000;
    }

    /** The fields a button and a key event share, addressed to window. */
    template <typename Event>
    void address (Event& e, Window window)
    {
        e.display = display();
        e.window = window;
        e.root = DefaultRootWindow (display());
        e.same_screen = True;
        e.time = nextTime();
    }

    void send (Window window, XEvent& event, long mask)
    {
        // True lets the event climb to an ancestor when no client has selected this mask on
        // window. Xlib buffers requests, hence the flush.
        XSendEvent (display(), window, True, mask, &event);
        XFlush (display());
    }
}

namespace xinput
{
    unsigned long deepestChild (unsigned long parent)
    {
        if (display() == nullptr)
            return 0;
        Window root = 0, up = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree (display(), (Window) parent, &root, &up, &children, &count) == 0)
            return parent;

        // The largest child that can be seen: key proxies and other input-only helpers aside.
        Window best = 0;
        long bestArea = 0;
        for (unsigned int i = 0; i < count; ++i)
        {
            XWindowAttributes a {};
            if (XGetWindowAttributes (display(), children[i], &a) != 0 && a.c_class == InputOutput
                && (long) a.width * a.height > bestArea)
            {
                // The strict comparison against an area starting at 0 keeps the earlier of two
                // equally large children.
                best = children[i];
                bestArea = (long) a.width * a.height;
            }
        }
        if (children != nullptr)
            XFree (children);
        return best != 0 ? deepestChild (best) : parent;
    }

    void focus (unsigned long window)
    {
        if (display() == nullptr)
            return;
        XSetInputFocus (display(), (Window) window, RevertToParent, CurrentTime);
        XSync (display(), False);
    }

    void click (unsigned long window, int x, int y)
    {
        if (display() == nullptr)
            return;
        XEvent event {};
        address (event.xbutton, (Window) window);
        event.xbutton.x = x;
        event.xbutton.y = y;
        event.xbutton.button = Button1;

        event.type = ButtonPress;
        send ((Window) window, event, ButtonPressMask);
        event.type = ButtonRelease;
        event.xbutton.state = Button1Mask;
        // The release comes 30 ms after its press, well inside the 1000 ms step: press at 101000,
        // release at 101030, next event at 102000.
        event.xbutton.time += 30;
        send ((Window) window, event, ButtonReleaseMask);
    }

    void key (unsigned long window, const char* keysymName)
    {
        if (display() == nullptr)
            return;
        XEvent event {};
        address (event.xkey, (Window) window);
        // The event's state stays zero, so a keysym that needs Shift arrives as its key's
        // unshifted symbol.
        event.xkey.keycode = XKeysymToKeycode (display(), XStringToKeysym (keysymName));

        event.type = KeyPress;
        send ((Window) window, event, KeyPressMask);
        event.type = KeyRelease;
        send ((Window) window, event, KeyReleaseMask);
    }
}
