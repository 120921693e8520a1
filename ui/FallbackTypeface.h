#pragma once

// The plug-in's text face: the embedded face for every character it has, and for any other (names
// in Chinese, Japanese, Korean, Arabic, Hebrew...) an installed face that has it, found through
// fontconfig the first time the character is drawn. A character no installed face has is drawn by
// the embedded face, as its box. The editor makes it the default sans-serif face, so the name bar,
// the folder tree, the inline fields and the messages use it; the preset list draws with it too.
// Message thread (JUCE draws text there); the glyph tables are guarded by a lock regardless.

#include "platform/SystemFonts.h"

#include <juce_graphics/juce_graphics.h>

#include <unordered_map>
#include <vector>

class FallbackTypeface : public juce::Typeface
{
public:
    /** primary over fontData (which must outlive this) drawn first. */
    FallbackTypeface (juce::Typeface::Ptr primary, const void* fontData, size_t numBytes);
    ~FallbackTypeface() override;

    /** The embedded face with its fallbacks. One object for the process: JUCE's glyph cache tells
        glyphs apart by the font's name and the glyph number, so two objects must never number the
        same glyphs differently. */
    static juce::Typeface::Ptr getShared();

    /** The face that draws c: 0 for the primary, 1 and up for installed faces in the order first
        used. */
    int faceIndexFor (juce::juce_wchar c);

    float getAscent() const override;
    float getDescent() const override;
    float getHeightToPointsFactor() const override;
    float getStringWidth (const juce::String& text) override;
    void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override;
    bool getOutlineForGlyph (int glyphNumber, juce::Path& path) override;
    juce::EdgeTable* getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform&, float fontHeight) override;

private:
    struct Fallback
    {
        SystemFonts::Face face;
        juce::Typeface::Ptr typeface;
    };

    /** Each face numbers its glyphs by character code; the face's index lifts them apart. */
    static constexpr int glyphsPerFace = 0x110000;

    juce::Typeface::Ptr faceAt (int index) const;
    static juce::Typeface::Ptr load (const SystemFonts::Face& face);

    juce::Typeface::Ptr primary;
    SystemFonts::Coverage primaryCoverage;
    std::vector<Fallback> fallbacks;
    std::unordered_map<juce::juce_wchar, int> faceOfCharacter;
    juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FallbackTypeface)
};
