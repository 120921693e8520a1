// Every help text the rules can produce must fit the window's help box whole: two lines of the
// embedded font, squeezed to no less than the box's minimum horizontal scale, at every window size.
// A text that does not fit would reach the user cut off with an ellipsis.

#include "editor/PluginEditor.h"
#include "engine/help/HelpText.h"
#include "engine/ControlIds.h"
#include "support/WindowTools.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

#include <map>
#include <random>

namespace
{
    /** Values each snapshot entry takes in the sweep: the rules' boundaries and a little beyond. */
    std::vector<float> candidatesFor (const juce::String& id)
    {
        if (id.endsWith ("gain_sldr") || id == ControlIds::mainOut || id == ControlIds::trimOut)
            return { -12, -6, -3, -0.3f, -0.15f, -0.05f, 0, 0.05f, 0.15f, 0.3f, 0.45f, 0.8f, 3, 6, 6.5f };
        if (id.contains ("freq_sldr"))
            return { 20, 60, 100, 140, 150, 200, 280, 450, 700, 1000, 2000, 4000, 5000, 6100, 7000, 9000, 10000, 13000, 18000 };
        if (id.contains ("type_sldr"))
            return { 0, 1, 2 };
        if (id == ControlIds::hpFreq)
            return { 0, 1, 2, 3, 4, 7, 8, 12 };
        if (id == ControlIds::lpFreq)
            return { 0, 1, 3, 4, 5, 6, 7, 8 };
        if (id == ControlIds::voicing)
            return { -50, 0, 50 };
        if (id == ControlIds::tremorGain)
            return { 0, 0.5f };
        if (id == ControlIds::mix)
            return { 0, 5, 30, 50, 80, 100 };
        return { 0, 1 };
    }

    /** Every distinct text of every index over a seeded random sweep of the snapshot. */
    std::map<juce::String, int> allTexts()
    {
        std::map<juce::String, int> texts;
        std::mt19937 random (580);

        for (int round = 0; round < 4000; ++round)
        {
            ControlSnapshot s;
            for (const auto& entry : ControlSnapshot::fillOrder())
            {
                const auto values = candidatesFor (entry.id);
                s.add (entry.id, values[random() % values.size()]);
            }

            for (int index = 0; index <= 33; ++index)
                texts.emplace (HelpText::build (s, index).joined(), index);
        }

        return texts;
    }

    /** The embedded typeface, held only for one test: a process-wide one would outlive the leak check. */
    struct HelpFont
    {
        juce::Typeface::Ptr typeface = juce::Typeface::createSystemTypefaceFor (BinaryData::InterMedium_otf,
                                                                                (size_t) BinaryData::InterMedium_otfSize);

        juce::Font operator() (float windowHeight) const
        {
            return juce::Font (typeface).withHeight (windowHeight * 15.0f / 689.0f);
        }
    };

    /** The help box's text rectangle in a window of width w and height h with design width d. */
    juce::Rectangle<int> textArea (float w, float h, float d)
    {
        return PluginEditor::helpTextArea ({ w * 32.5f / d, h * 648.0f / 689.0f, w * 335.0f / d, h * 38.0f / 689.0f });
    }

    bool fitsWhole (const juce::String& text, const juce::Font& font, juce::Rectangle<int> area,
                    float minScale = HelpText::boxMinimumHorizontalScale)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addFittedText (font, text, (float) area.getX(), (float) area.getY(), (float) area.getWidth(),
                              (float) area.getHeight(), juce::Justification::centred, 2, minScale);

        int visible = 0;
        for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
            visible += glyphs.getGlyph (i).isWhitespace() ? 0 : 1;

        return visible == text.removeCharacters (" ").length();
    }
}

TEST (HelpBox, EveryTextFitsTheBoxWhole)
{
    const HelpFont helpFont;
    const auto texts = allTexts();
    EXPECT_GT (texts.size(), 200u);

    // Both shapes at their design size, the smallest a small display allows, and twice the size.
    struct Size { float w, h, d; };
    for (const auto& size : { Size { 372, 689, 372 }, Size { 292, 540, 372 }, Size { 744, 1378, 372 },
                              Size { 1092, 689, 1092 }, Size { 1731, 1092, 1092 } })
    {
        SCOPED_TRACE (testing::Message() << size.w << " x " << size.h);
        const auto font = helpFont (size.h);
        const auto area = textArea (size.w, size.h, size.d);

        for (const auto& [text, index] : texts)
            EXPECT_TRUE (fitsWhole (text, font, area)) << "index " << index << ": " << text;
    }

    // At the squeeze of 0.8 the five longest band texts would lose their ends.
    int cut = 0;
    for (const auto& [text, index] : texts)
        cut += fitsWhole (text, helpFont (689.0f), textArea (372.0f, 689.0f, 372.0f), 0.8f) ? 0 : 1;
    EXPECT_EQ (cut, 5);

}

TEST (HelpBox, ScreenshotOverThePanel)
{
    const HelpFont helpFont;
    // The longest texts, drawn as the editor draws its box over the narrow panel.
    const auto texts = allTexts();
    std::vector<juce::String> longest;
    for (const auto& entry : texts)
        longest.push_back (entry.first);
    std::sort (longest.begin(), longest.end(), [] (const auto& a, const auto& b) { return a.length() > b.length(); });

    const auto panel = juce::ImageFileFormat::loadFrom (BinaryData::_K580_background_png, (size_t) BinaryData::_K580_background_pngSize);
    const int w = 372, h = 689;
    const auto box = juce::Rectangle<float> (w * 32.5f / 372.0f, h * 648.0f / 689.0f, w * 335.0f / 372.0f, h * 38.0f / 689.0f);
    const auto inner = juce::Rectangle<float> (box.getX() + 2, box.getY() + 2, box.getWidth() - 4, box.getHeight() - 4);

    juce::Image sheet (juce::Image::ARGB, w * 3, 160, true);
    juce::Graphics g (sheet);
    for (int i = 0; i < 3; ++i)
    {
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin ({ i * w, -560 });
        g.drawImage (panel, juce::Rectangle<float> (0, 0, (float) w, (float) h));
        g.setColour (juce::Colours::black);
        g.fillRoundedRectangle (inner, h * 0.003f);
        g.setColour (juce::Colour (0xff555555).withAlpha (0.7f));
        g.drawRoundedRectangle (inner, h * 0.003f, 1.0f);
        g.setColour (juce::Colours::white);
        g.setFont (helpFont ((float) h));
        g.drawFittedText (longest[(size_t) i], textArea ((float) w, (float) h, 372.0f), juce::Justification::centred, 2,
                          HelpText::boxMinimumHorizontalScale);
    }

    WindowTools::writeScreenshot (sheet, "help-box-longest-texts.png");
}

TEST (HelpBox, EveryTextKeepsAMarginToBothBordersAtItsLeastSqueeze)
{
    // The box's border is drawn 2 pixels inside its area; the squeezed text keeps clear of it.
    const HelpFont helpFont;
    const auto texts = allTexts();

    struct Size { float w, h, d; };
    for (const auto& size : { Size { 372, 689, 372 }, Size { 292, 540, 372 }, Size { 744, 1378, 372 }, Size { 1092, 689, 1092 } })
    {
        SCOPED_TRACE (testing::Message() << size.w << " x " << size.h);
        const juce::Rectangle<float> box { size.w * 32.5f / size.d, size.h * 648.0f / 689.0f,
                                           size.w * 335.0f / size.d, size.h * 38.0f / 689.0f };
        const auto border = box.reduced (2.0f);
        const auto area = PluginEditor::helpTextArea (box);
        const auto font = helpFont (size.h);

        float leftMargin = 1.0e9f, rightMargin = 1.0e9f;
        for (const auto& [text, index] : texts)
        {
            juce::GlyphArrangement glyphs;
            glyphs.addFittedText (font, text, (float) area.getX(), (float) area.getY(), (float) area.getWidth(),
                                  (float) area.getHeight(), juce::Justification::centred, 2, HelpText::boxMinimumHorizontalScale);
            const auto ink = glyphs.getBoundingBox (0, -1, true);
            leftMargin = juce::jmin (leftMargin, ink.getX() - border.getX());
            rightMargin = juce::jmin (rightMargin, border.getRight() - ink.getRight());
        }

        EXPECT_GE (leftMargin, 4.0f);
        EXPECT_GE (rightMargin, 4.0f);
        EXPECT_NEAR (leftMargin, rightMargin, 1.5f);
    }
}
