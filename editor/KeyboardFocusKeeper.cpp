/*
 * Compares each desktop-wide focus change with the remembered holder, which userActed sets and
 * globalFocusChanged either gives the keyboard back to or forgets.
 */
#include "editor/KeyboardFocusKeeper.h"

#include "editor/OnScreen.h"

KeyboardFocusKeeper::KeyboardFocusKeeper (juce::Component& rootComponent)
    : root (rootComponent)
{
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

KeyboardFocusKeeper::~KeyboardFocusKeeper()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

void KeyboardFocusKeeper::userActed()
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    // The root is not its own parent, so focus on the root itself leaves no holder, just as focus
    // outside it does.
    holder = (focused != nullptr && root.isParentOf (focused)) ? focused : nullptr;
}

bool KeyboardFocusKeeper::holdsTextField() const
{
    auto* field = dynamic_cast<juce::TextEditor*> (holder.getComponent());
    return field != nullptr && isOnScreen (*field) && field->getWantsKeyboardFocus() && ! field->isReadOnly();
}

void KeyboardFocusKeeper::globalFocusChanged (juce::Component* focusedComponent)
{
    if (focusedComponent == holder.getComponent())
        return;

    // The window as a whole lost the keyboard (another window, the host): the field gets it back
    // when the window does.
    if (focusedComponent == nullptr || ! root.isParentOf (focusedComponent))
        return;

    // The grab is a focus change too: it reports the field itself, and the first comparison ends
    // it there.
    if (holdsTextField())
        holder->grabKeyboardFocus();
    else
        holder = nullptr;
}
