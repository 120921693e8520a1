#pragma once

// Look-and-feel of the main menu: its text in the window's default typeface at a height the editor
// sets from its own height before each showing, and items sized to that text. Message thread.

#include <juce_gui_basics/juce_gui_basics.h>

class PopupMenuLookAndFeel : public juce::LookAndFeel_V4
{
public:
    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;

    /** Width of the first line of text laid out in font without a width limit. */
    static float getTextLineWidth (const juce::String& text, const juce::Font& font);

    float menuFontHeight = 18.0f;
};
