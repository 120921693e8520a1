#include "ui/TreeLookAndFeel.h"

#include <algorithm>

void LookAndFeel_MTree::drawTreeviewPlusMinusBox (juce::Graphics& g, const juce::Rectangle<float>& area,
                                                  juce::Colour, bool isOpen, bool isMouseOver)
{
    const auto cx = area.getX() + area.getWidth() / 2.0f;
    const auto cy = area.getY() + area.getHeight() / 2.0f;
    const auto s = 0.35f * std::min (area.getWidth(), area.getHeight());

    juce::Path triangle;
    if (isOpen)
        triangle.addTriangle (cx - s, cy - 0.5f * s, cx, cy + 0.6f * s, cx + s, cy - 0.5f * s);
    else
        triangle.addTriangle (cx - 0.4f * s, cy - s, cx + 0.6f * s, cy, cx - 0.4f * s, cy + s);

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) (isMouseOver ? 255 : 230)));
    g.fillPath (triangle);
}

void TreeEditorLAF::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor&)
{
    g.setColour (juce::Colour (0x4c000000));
    g.fillRect (0, 0, width, height);
}
