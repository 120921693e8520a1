/*
 * Sizes each menu item from the width its text really takes when laid out in the menu font, so
 * menuFontHeight must be set before the menu is measured.
 */
#include "ui/PopupMenuLookAndFeel.h"

#include <cmath>

juce::Font PopupMenuLookAndFeel::getPopupMenuFont()
{
    return juce::Font (menuFontHeight, juce::Font::plain);
}

float PopupMenuLookAndFeel::getTextLineWidth (const juce::String& text, const juce::Font& font)
{
    juce::AttributedString attributed;
    attributed.append (text, font);

    juce::TextLayout layout;
    layout.createLayout (attributed, 1.0e6f);

    return layout.getNumLines() > 0 ? layout.getLine (0).getLineBoundsX().getLength() : 0.0f;
}

void PopupMenuLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator,
                                                      int standardMenuItemHeight, int& idealWidth, int& idealHeight)
{
    const auto font = getPopupMenuFont();
    const auto h = font.getHeight();

    if (isSeparator)
    {
        idealWidth = (int) std::ceil (2.5f * h);
        idealHeight = (int) std::ceil (0.5f * h);
        return;
    }

    // At font height 18, ceil (24.3) gives 25 pixels unless the standard height is larger.
    idealHeight = juce::jmax ((int) std::ceil (1.35f * h), standardMenuItemHeight);
    idealWidth = (int) std::ceil (2.0f * h + getTextLineWidth (text, font));
}
