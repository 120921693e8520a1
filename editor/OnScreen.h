#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Whether a component can be seen: it and every parent visible, the top one on the desktop.
    The panel's timers ask this many times a second. Component::isShowing() asks the same and then
    whether the window is minimised, which on X11 is a round trip to the server for a window state
    that a plug-in's window, embedded in the host's, never carries (a server without a window
    manager answers it with an error each time). */
inline bool isOnScreen (const juce::Component& component) noexcept
{
    for (auto* c = &component;; c = c->getParentComponent())
    {
        if (! c->isVisible())
            return false;
        if (c->getParentComponent() == nullptr)
            return c->isOnDesktop();
    }
}
