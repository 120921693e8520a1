#pragma once

// The fonts installed on this machine, as fontconfig knows them, and the characters a font held in
// memory has glyphs for (read with FreeType). Used to draw the characters the embedded face lacks
// (Chinese, Japanese, Korean, Arabic, Hebrew names) with a face the system has. Not thread-safe:
// callers serialise (the text typeface holds a lock).

#include <juce_core/juce_core.h>

#include <memory>

namespace SystemFonts
{
    struct CharSet;

    /** One installed face: its file, the face's index inside it, its family and style names and
        the characters it has glyphs for. */
    struct Face
    {
        juce::String file;
        int index = 0;
        juce::String family, style;
        std::shared_ptr<const CharSet> chars;

        bool isEmpty() const noexcept  { return file.isEmpty(); }
    };

    /** The installed outline face fontconfig prefers for sans-serif text with character c; empty
        when no installed face has a glyph for c (or fontconfig is not available). */
    Face faceFor (juce::juce_wchar c);

    /** Whether an installed face (from faceFor) has a glyph for c. */
    bool faceHas (const Face& face, juce::juce_wchar c);

    /** The characters of one font file in memory: which have a glyph of their own (not the box the
        font shows for characters it lacks). The data must outlive the object. */
    class Coverage
    {
    public:
        Coverage (const void* fontData, size_t numBytes);
        ~Coverage();

        bool has (juce::juce_wchar c) const;

    private:
        struct Impl;
        std::unique_ptr<Impl> impl;

        JUCE_DECLARE_NON_COPYABLE (Coverage)
    };
}
