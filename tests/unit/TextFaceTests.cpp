#include "support/WindowTools.h"
#include "ui/FallbackTypeface.h"

#include <BinaryData.h>
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    juce::Typeface::Ptr embeddedOnly()
    {
        return juce::Typeface::createSystemTypefaceFor (BinaryData::InterMedium_otf, BinaryData::InterMedium_otfSize);
    }

    /** One character drawn at a size in a box of its own: white on black. */
    juce::Image drawCharacter (juce::Typeface::Ptr typeface, juce::juce_wchar c)
    {
        juce::Image image (juce::Image::RGB, 48, 48, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.setFont (juce::Font (typeface).withHeight (36.0f));
        g.drawSingleLineText (juce::String::charToString (c), 6, 38);
        return image;
    }

    int inkOf (const juce::Image& image)
    {
        int ink = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                ink += image.getPixelAt (x, y).getBrightness() > 0.5f ? 1 : 0;
        return ink;
    }

    using WindowTools::samePixels;
}

TEST (TextFaces, NamesInOtherScriptsDrawTheirGlyphs)
{
    auto text = FallbackTypeface::getShared();
    auto plain = embeddedOnly();
    // What is drawn for a character no face has: the embedded face's box.
    const auto box = drawCharacter (text, 0x10fffd);

    struct Case { const char* script; const char* utf8; };
    const Case cases[] = {
        { "Chinese",  "\xe4\xb8\xad\xe6\x96\x87\xe9\x9f\xb3\xe8\x89\xb2" },                                  // 中文音色
        { "Japanese", "\xe3\x81\x8b\xe3\x81\xaa\xe3\x82\xab\xe3\x83\x8a\xe6\xbc\xa2" },                      // かなカナ漢
        { "Korean",   "\xed\x95\x9c\xea\xb5\xad\xec\x96\xb4" },                                              // 한국어
        { "Arabic",   "\xd8\xb5\xd9\x88\xd8\xaa" },                                                          // صوت
        { "Hebrew",   "\xd7\xa6\xd7\x9c\xd7\x99\xd7\x9c" },                                                  // צליל
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.script);
        const juce::String name (juce::CharPointer_UTF8 (c.utf8));

        for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
        {
            SCOPED_TRACE (juce::String::toHexString ((int) *p));
            const auto drawn = drawCharacter (text, *p);
            EXPECT_GT (inkOf (drawn), 20);
            EXPECT_FALSE (samePixels (drawn, box));
            EXPECT_GT (dynamic_cast<FallbackTypeface&> (*text).faceIndexFor (*p), 0);
        }

        // Mixed with the embedded face's own characters, each keeps its place on the line.
        const auto mixed = juce::String ("Pad ") + name;
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (juce::Font (text).withHeight (20.0f), mixed, 0.0f, 20.0f);
        ASSERT_EQ (glyphs.getNumGlyphs(), mixed.length());
        for (int i = 1; i < glyphs.getNumGlyphs(); ++i)
            EXPECT_GT (glyphs.getGlyph (i).getLeft(), glyphs.getGlyph (i - 1).getLeft());
    }

    // The embedded face's own characters stay its own, pixel for pixel.
    for (auto ch : { (juce::juce_wchar) 'A', (juce::juce_wchar) 'g', (juce::juce_wchar) 0x2605, (juce::juce_wchar) 0x00e9 })
        EXPECT_TRUE (samePixels (drawCharacter (text, ch), drawCharacter (plain, ch))) << (int) ch;
}

TEST (TextFaces, CharactersNoFaceHasStayBoxes)
{
    auto text = FallbackTypeface::getShared();
    auto plain = embeddedOnly();

    // A private-use character and an unassigned one: no installed face has them.
    for (auto ch : { (juce::juce_wchar) 0x10fffd, (juce::juce_wchar) 0x0378 })
    {
        EXPECT_TRUE (samePixels (drawCharacter (text, ch), drawCharacter (plain, ch))) << (int) ch;
        EXPECT_EQ (dynamic_cast<FallbackTypeface&> (*text).faceIndexFor (ch), 0);
    }

    EXPECT_GT (text->getStringWidth (juce::String::charToString (0x10fffd)), 0.0f);
}
