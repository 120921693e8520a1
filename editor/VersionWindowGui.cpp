/*
 * Draws the about box and lays it out in fractions of its own size, so logo, text and link scale
 * with it. The constructor prepares the version and date strings once; paint() asks for the lines
 * and areas afresh, and both areas turn on isLandscape(). A press outside the link only clears
 * showRequest and does not hide the component here. makeBlurredBackdrop() is static and uses none
 * of the window's state.
 */
#include "editor/VersionWindowGui.h"

#include "editor/MainMenu.h"
#include "engine/PluginProcessor.h"
#include "platform/DocumentLauncher.h"

#include <BinaryData.h>

#ifndef JucePlugin_VersionString
 #define JucePlugin_VersionString "2.1.0"
#endif

namespace
{
    /** The compiler's date of this build ("Aug 21 2026"; its day is space-padded, the gap closed here). */
    juce::String compiledDate()
    {
        return juce::String (__DATE__).replace ("  ", " ");
    }
}

// Replaces the base class's handling, which would launch the URL itself. Passing false leaves GET
// parameters out of the address.
void VersionWindowGui::LinkButton::clicked()
{
    DocumentLauncher::openUrl (getURL().toString (false));
}

// buildYear is cut from buildDate, so buildDate must stay declared before it in the class: members
// are initialised in declaration order. From "Aug 21 2026" the last four characters give "2026".
VersionWindowGui::VersionWindowGui (PluginProcessor& p)
    : juce::AudioProcessorEditor (p),
      linkButton (MainMenu::makerSiteCaption, juce::URL (MainMenu::makerSiteUrl)),
      versionText (JucePlugin_VersionString),
      buildDate (compiledDate()),
      buildYear (buildDate.length() > 4 ? buildDate.getLastCharacters (4) : buildDate),
      processor (&p)
{
    linkButton.setTooltip (MainMenu::makerSiteUrl);
    linkButton.setColour (juce::HyperlinkButton::textColourId, juce::Colour (0xff9fc6ff));
    setSize (480, 250);
    // Decoded here rather than through the image cache, which would outlive the module's unload.
    logo = juce::ImageFileFormat::loadFrom (BinaryData::logo_png, (size_t) BinaryData::logo_pngSize);
    addAndMakeVisible (linkButton);
}

VersionWindowGui::~VersionWindowGui() = default;

void VersionWindowGui::handleWindowPress()
{
    if (showRequest != 0 && ! linkButton.isMouseOver())
        showRequest = 0;
}

// Equal sides count as portrait, and so does the empty frame left when there is neither a parent
// nor a display.
bool VersionWindowGui::isLandscape() const
{
    juce::Rectangle<int> frame;

    if (auto* parent = getParentComponent())
        frame = parent->getLocalBounds();
    else if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        frame = display->totalArea;

    return frame.getWidth() > frame.getHeight();
}

juce::Rectangle<float> VersionWindowGui::getLogoArea() const
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto s = 0.3f * w;

    return isLandscape() ? juce::Rectangle<float> (0.25f * w - s / 2.0f, 0.5f * h - s / 2.0f, s, s)
                         : juce::Rectangle<float> (0.5f * w - s / 2.0f, 0.15f * h - s / 2.0f, s, s);
}

// At 480 x 250 the landscape area is the right half, from x 240 over the full height; portrait
// takes the lower 200 pixels, from y 50.
juce::Rectangle<float> VersionWindowGui::getTextArea() const
{
    const auto w = getWidth(), h = getHeight();

    if (isLandscape())
    {
        const auto g = juce::jmin (w, (int) (0.5f * (float) w));
        return juce::Rectangle<int> (w - g, 0, g, h).toFloat();
    }

    const auto g = juce::jmin (h, (int) (0.8f * (float) h));
    return juce::Rectangle<int> (0, h - g, w, g).toFloat();
}

juce::StringArray VersionWindowGui::getTextLines() const
{
    return { productName,
             "Version " + versionText,
             "Built " + buildDate,
             "Format: " + processor->wrapperTypeName,
             "System: " + processor->operatingSystemName,
             juce::String (juce::CharPointer_UTF8 ("\xc2\xa9 ")) + buildYear + " " + makerName };
}

void VersionWindowGui::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto lw = (int) (0.9f * (float) w);
    const auto lh = (int) (0.06f * (float) h);
    // At 480 x 250 the link gets x 24, y 230 and a size of 432 x 15, with a font 12 high.
    linkButton.setBounds ((int) (0.5f * (float) w) - lw / 2, (int) (0.95f * (float) h) - lh / 2, lw, lh);
    linkButton.setFont (juce::Font ((float) lh * 0.8f), false, juce::Justification::centred);
}

void VersionWindowGui::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();

    g.setColour (juce::Colours::black);
    g.setOpacity (0.8f);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 0.02f * w);
    g.setOpacity (1.0f);

    const auto fontHeight = h * 12.0f / (float) referenceHeight;
    g.setColour (juce::Colours::white);

    if (logo.isValid() && ! g.getClipBounds().isEmpty())
        g.drawImage (logo, getLogoArea(), juce::RectanglePlacement::stretchToFit);

    // The product name a size larger, then one line each, centred as a block in the text area.
    const auto lines = getTextLines();
    const auto titleHeight = fontHeight * 1.6f;
    const auto lineHeight = fontHeight * 1.45f;
    const auto area = getTextArea();
    // At 480 x 250 in landscape the title row is 24.96 high and the five other rows 17.4 each,
    // 111.96 in all; centred on 125, the block starts at 69.02. This sum must agree with the row
    // heights in the loop, or the block drifts off centre.
    auto y = area.getCentreY() - (titleHeight * 1.3f + lineHeight * (float) (lines.size() - 1)) / 2.0f;

    for (int i = 0; i < lines.size(); ++i)
    {
        const auto rowHeight = i == 0 ? titleHeight * 1.3f : lineHeight;
        g.setFont (juce::Font (i == 0 ? titleHeight : fontHeight, juce::Font::plain));
        g.setColour (i == 0 ? juce::Colours::white : juce::Colours::white.withAlpha (0.85f));
        g.drawFittedText (lines[i], juce::Rectangle<float> (area.getX(), y, area.getWidth(), rowHeight).toNearestInt(),
                          juce::Justification::centred, 1, 0.8f);
        y += rowHeight;
    }
}

juce::Image VersionWindowGui::makeBlurredBackdrop (juce::Component& editor)
{
    const auto area = editor.getLocalBounds();
    const auto snapshot = editor.createComponentSnapshot (area, true, 1.0f);

    if (! snapshot.isValid())
        return {};

    // The kernel reads snapshot while it writes backdrop, so the two need separate pixels; a plain
    // juce::Image assignment would share them.
    auto backdrop = snapshot.createCopy();
    juce::ImageConvolutionKernel kernel (7);
    kernel.clear();
    kernel.createGaussianBlur (3.0f);
    kernel.applyToImage (backdrop, snapshot, backdrop.getBounds());
    return backdrop;
}
