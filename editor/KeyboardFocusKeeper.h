#pragma once

// Keeps the keyboard with the text field the user opened while the window is embedded in a host
// that takes the X input focus back to its own window on every click (Ardour does, through its
// window manager). Each such click reaches the plug-in's window as FocusOut ... FocusIn around the
// press; JUCE's Linux window remembers at FocusOut which component had the keyboard and, at the
// FocusIn, hands the keyboard back to that one, over the field the click has opened in between.
// Letters then go to the old holder (the preset list) and the field shows its text selected but
// never changes.
//
// The editor tells the keeper after every press and release what holds the keyboard once the
// click has been handled; when the keyboard later moves inside the window with no user action in
// between, away from a text field that is still shown, the keeper gives it back to the field.
// Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

class KeyboardFocusKeeper : private juce::FocusChangeListener
{
public:
    /** Watches the keyboard focus inside root (the plug-in's window). */
    explicit KeyboardFocusKeeper (juce::Component& root);
    ~KeyboardFocusKeeper() override;

    /** After a press, a release or a double-click has been handled: what holds the keyboard now
        is what the user chose. */
    void userActed();

    /** Where the keyboard goes back to, if anywhere (for tests). */
    juce::Component* getHolder() const noexcept { return holder.getComponent(); }

    /** What JUCE reports asynchronously; tests call it directly with the component now focused. */
    void globalFocusChanged (juce::Component* focusedComponent) override;

private:
    bool holdsTextField() const;

    juce::Component& root;
    juce::Component::SafePointer<juce::Component> holder;

    JUCE_DECLARE_NON_COPYABLE (KeyboardFocusKeeper)
};
