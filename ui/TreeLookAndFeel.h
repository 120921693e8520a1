#pragma once

// The preset browser's look-and-feels for its folder tree and its name-entry fields.

#include <juce_gui_basics/juce_gui_basics.h>

/** The tree's open/close triangles. */
class LookAndFeel_MTree : public juce::LookAndFeel_V4
{
public:
    void drawTreeviewPlusMinusBox (juce::Graphics&, const juce::Rectangle<float>& area,
                                   juce::Colour backgroundColour, bool isOpen, bool isMouseOver) override;
    bool areLinesDrawnForTreeView (juce::TreeView&) override  { return false; }
    int getTreeViewIndentSize (juce::TreeView&) override      { return 18; }
};

/** The browser's name-entry editors: a dark, translucent field. */
class TreeEditorLAF : public juce::LookAndFeel_V4
{
public:
    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
};
