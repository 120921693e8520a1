// The browser's two inline panels: name entry (saving under a name, renaming) and a question or
// notice. They sit in the middle of the open browser and are never modal. Message thread only.

#include "presets/MPresetManager.h"

namespace
{
    // The embedded face has the plain check and cross marks, not their heavy forms.
    const juce::String confirmMark = juce::String (juce::CharPointer_UTF8 ("\xe2\x9c\x93"));
    const juce::String cancelMark = juce::String (juce::CharPointer_UTF8 ("\xe2\x9c\x97"));

    // JUCE keeps only a pointer to the look-and-feel, so it has to outlive the button or be taken
    // off first, as the panels' destructors do.
    void setUpPanelButton (juce::Component& panel, juce::ToggleButton& button, LAFs::ButtonLAF& lookAndFeel,
                           const juce::String& text, const juce::String& tooltip)
    {
        button.setLookAndFeel (&lookAndFeel);
        button.setButtonText (text);
        button.setTooltip (tooltip);
        button.setVisible (true);
        panel.addAndMakeVisible (button);
    }

    void placeButton (juce::ToggleButton& button, LAFs::ButtonLAF& lookAndFeel, juce::Rectangle<int> bounds)
    {
        button.setBounds (bounds);
        lookAndFeel.setImageGeometry (button, (float) bounds.getWidth(), (float) bounds.getHeight(), 0, 0, 0, 0);
    }

    // Covers the whole clip area, so it has to run before any text or frame. The solid black makes
    // the result opaque; the translucent grey then lifts it to about 25 of 255 (85 times 76/255).
    void paintPanelBackground (juce::Graphics& g, juce::Rectangle<int> bounds)
    {
        g.fillAll (juce::Colours::black);
        g.fillAll (juce::Colour (0x4c555555));
        g.setColour (juce::Colours::black);
        g.drawRect (bounds, 1);
    }
}

//==============================================================================
MPresetManager::SaveAsInlinePanel::SaveAsInlinePanel()
{
    addAndMakeVisible (editor);
    setUpPanelButton (*this, confirmButton, confirmLookAndFeel, confirmMark, "Save");
    setUpPanelButton (*this, cancelButton, cancelLookAndFeel, cancelMark, "Cancel");

    editor.setTextToShowWhenEmpty ("Preset name", juce::Colour (0xff808080));
    // The owner's look-and-feel paints the light black wash; a see-through background colour keeps
    // the editor from claiming to be opaque over it.
    editor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x4c000000));
    editor.setColour (juce::TextEditor::textColourId, juce::Colours::white);

    // Return and the confirm button share this one path. The text is handed over as typed, even
    // when empty, and the panel stays open: checking the name and hiding the panel are left to the
    // callback.
    auto save = [this]
    {
        if (onSave != nullptr)
            onSave (editor.getText());
    };

    // A callback takes over completely, so it must hide the panel itself; only without one does
    // the panel close on its own.
    auto cancel = [this]
    {
        if (onCancel != nullptr)
            onCancel();
        else
            setVisible (false);
    };

    editor.onReturnKey = save;
    confirmButton.onClick = save;
    editor.onEscapeKey = cancel;
    cancelButton.onClick = cancel;

    setVisible (false);
}

MPresetManager::SaveAsInlinePanel::~SaveAsInlinePanel()
{
    // Cleared first so that nothing in the teardown can call back into the owner. JUCE also
    // requires the buttons to let go of a look-and-feel before it is destroyed.
    onHidden = nullptr;
    confirmButton.setLookAndFeel (nullptr);
    cancelButton.setLookAndFeel (nullptr);
}

// JUCE calls this for showing and hiding alike, so the visibility is tested. Hooking in here
// catches Escape, the cancel button and the owner's hidePanels alike.
void MPresetManager::SaveAsInlinePanel::visibilityChanged()
{
    if (! isVisible() && onHidden != nullptr)
        onHidden();
}

void MPresetManager::SaveAsInlinePanel::resized()
{
    const auto w = (double) getWidth(), h = (double) getHeight();

    // The true also sets the font for text typed later. For a panel of 400 by 200 the font is 30
    // high, and the buttons meet in the middle, at 120 to 200 and 200 to 280.
    editor.applyFontToAllText (juce::Font ((float) (0.15 * h)), true);
    editor.setBounds ((int) (0.2 * w), (int) (0.2 * h), (int) (0.6 * w), (int) (0.2 * h));
    placeButton (cancelButton, cancelLookAndFeel, { (int) (0.3 * w), (int) (0.7 * h), (int) (0.2 * w), (int) (0.25 * h) });
    placeButton (confirmButton, confirmLookAndFeel, { (int) (0.5 * w), (int) (0.7 * h), (int) (0.2 * w), (int) (0.25 * h) });
}

void MPresetManager::SaveAsInlinePanel::paint (juce::Graphics& g)
{
    paintPanelBackground (g, getLocalBounds());
    g.setColour (juce::Colour (0xffd3d3d3));
    g.drawRect (getLocalBounds(), 1);
}

//==============================================================================
MPresetManager::WarningInlinePanel::WarningInlinePanel()
{
    setUpPanelButton (*this, confirmButton, confirmLookAndFeel, confirmMark, "Save");
    setUpPanelButton (*this, cancelButton, cancelLookAndFeel, cancelMark, "Cancel");

    confirmButton.onClick = [this]
    {
        if (onConfirm != nullptr)
            onConfirm();
    };

    cancelButton.onClick = [this]
    {
        if (onCancel != nullptr)
            onCancel();
        else
            setVisible (false);
    };

    setVisible (false);
}

MPresetManager::WarningInlinePanel::~WarningInlinePanel()
{
    onHidden = nullptr;
    confirmButton.setLookAndFeel (nullptr);
    cancelButton.setLookAndFeel (nullptr);
}

void MPresetManager::WarningInlinePanel::visibilityChanged()
{
    if (! isVisible() && onHidden != nullptr)
        onHidden();
}

void MPresetManager::WarningInlinePanel::setMessageOnly (bool shouldBeMessageOnly)
{
    // Only resized() shows, hides and moves the buttons, and a change of mode leaves the bounds as
    // they were, so it has to be called by hand.
    messageOnly = shouldBeMessageOnly;
    resized();
    repaint();
}

void MPresetManager::WarningInlinePanel::setMessage (const juce::String& text)
{
    // Setting a text also opens the panel, but leaves the callbacks and messageOnly as the last
    // use set them.
    setVisible (true);
    message = text;
    repaint();
}

void MPresetManager::WarningInlinePanel::resized()
{
    const auto w = (double) getWidth(), h = (double) getHeight();
    const auto y = (int) (0.7 * h), bw = (int) (0.2 * w), bh = (int) (0.25 * h);

    cancelButton.setVisible (! messageOnly);

    if (! messageOnly)
        placeButton (cancelButton, cancelLookAndFeel, { (int) (0.3 * w), y, bw, bh });

    // A lone button sits centred: at width 400 it spans 160 to 240, and beside the cancel button
    // 200 to 280.
    placeButton (confirmButton, confirmLookAndFeel, { (int) ((messageOnly ? 0.4 : 0.5) * w), y, bw, bh });
}

void MPresetManager::WarningInlinePanel::paint (juce::Graphics& g)
{
    const auto h = (double) getHeight();

    g.setFont (juce::Font ((float) (0.18 * h)));
    paintPanelBackground (g, getLocalBounds());
    g.setColour (juce::Colour (0xffffffff));
    // Long text wraps to two lines at most and is shrunk to fit the band from 0.3 to 0.5 of the
    // height, clear of the buttons that start at 0.7.
    g.drawFittedText (message, { 0, (int) (0.3 * h), getWidth(), (int) (0.2 * h) }, juce::Justification::centred, 2);
    g.setColour (juce::Colour (0xffd3d3d3));
    g.drawRect (getLocalBounds(), 1);
}
