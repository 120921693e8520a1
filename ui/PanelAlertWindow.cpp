/*
 * Draws a warning box in the browser panel's colours and runs it as a window that looks after its
 * own lifetime. showWarning makes the box and hands it to JUCE's modal handling, which deletes it
 * on dismissal. The window carries its look-and-feel as a member, so the constructor attaches it
 * before adding the button and the destructor detaches it before the member goes.
 */
#include "ui/PanelAlertWindow.h"

// The browser panel's wash over black, its frame grey, its white text and the yellow of its marks.
const juce::Colour PanelAlertLookAndFeel::background { 0xff191919 };
const juce::Colour PanelAlertLookAndFeel::frame { 0xffd3d3d3 };
const juce::Colour PanelAlertLookAndFeel::text { 0xffffffff };
const juce::Colour PanelAlertLookAndFeel::mark { 0xffffff00 };

PanelAlertLookAndFeel::PanelAlertLookAndFeel()
{
    setColour (juce::AlertWindow::backgroundColourId, background);
    setColour (juce::AlertWindow::textColourId, text);
    setColour (juce::AlertWindow::outlineColourId, frame);
    setColour (juce::TextButton::buttonColourId, frame);
    setColour (juce::TextButton::buttonOnColourId, frame);
    setColour (juce::TextButton::textColourOffId, juce::Colours::black);
    setColour (juce::TextButton::textColourOnId, juce::Colours::black);
}

void PanelAlertLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert,
                                          const juce::Rectangle<int>&, juce::TextLayout& layout)
{
    // The text area passed in is ignored; mark and text are placed from the window's own bounds.
    const auto bounds = alert.getLocalBounds();
    g.fillAll (background);
    g.setColour (frame);
    g.drawRect (bounds, 1);

    if (alert.getAlertType() != juce::MessageBoxIconType::NoIcon)
    {
        const auto area = markArea();
        juce::Path triangle;
        // With markArea at 16, 26 and 48 by 44, the tip is at (40, 26) and the base runs from (16,
        // 70) to (64, 70).
        triangle.addTriangle (area.getCentreX(), area.getY(), area.getRight(), area.getBottom(), area.getX(), area.getBottom());
        g.setColour (mark);
        g.fillPath (triangle.createPathWithRoundedCorners (4.0f));

        g.setColour (juce::Colours::black);
        g.setFont (juce::Font (0.62f * area.getHeight(), juce::Font::bold));
        // Trimming the top 30 percent centres the "!" in the wider lower part of the triangle.
        g.drawText ("!", area.withTrimmedTop (0.3f * area.getHeight()).toNearestInt(), juce::Justification::centred, false);
    }

    // The alert window lays its text out to start 80 pixels in when it has a mark, 30 down.
    const auto textLeft = alert.getAlertType() != juce::MessageBoxIconType::NoIcon ? 80 : 12;
    // A window 400 wide with a mark gives the text 400 - 80 - 12 = 308 pixels. The limits at 0
    // stop a very small window from producing a negative size.
    layout.draw (g, juce::Rectangle<int> (textLeft, 30, juce::jmax (0, bounds.getWidth() - textLeft - 12),
                                          juce::jmax (0, bounds.getHeight() - getAlertWindowButtonHeight() - 40)).toFloat());
}

void PanelAlertLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                  bool highlighted, bool down)
{
    // Half a pixel in on each side, so the one-pixel outline falls wholly inside the button.
    const auto area = button.getLocalBounds().toFloat().reduced (0.5f);
    // Pressed is tested first, so it wins over highlighted when both are set.
    g.setColour (down ? frame.darker (0.25f) : highlighted ? frame.brighter (0.1f) : frame);
    g.fillRoundedRectangle (area, 0.3f * area.getHeight());
    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (area, 0.3f * area.getHeight(), 1.0f);
}

//==============================================================================
PanelAlertWindow::PanelAlertWindow (const juce::String& title, const juce::String& message)
    : juce::AlertWindow (title, message, juce::MessageBoxIconType::WarningIcon)
{
    // The member is built after the base class, so it can only be attached here.
    setLookAndFeel (&look);
    addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::escapeKey));
}

PanelAlertWindow::~PanelAlertWindow()
{
    // The buttons still look up the look-and-feel while the base class takes them down.
    for (auto* child : getChildren())
        child->setLookAndFeel (nullptr);

    setLookAndFeel (nullptr);
}

void PanelAlertWindow::showWarning (const juce::String& title, const juce::String& message)
{
    auto* window = new PanelAlertWindow (title, message);
    // Returns at once. The null callback means nobody receives the result, and the last argument
    // passes ownership to JUCE.
    window->enterModalState (true, nullptr, true);
}
