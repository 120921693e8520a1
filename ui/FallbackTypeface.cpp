/*
 * Draws text in one embedded font and borrows glyphs from installed system fonts for characters it
 * lacks. faceIndexFor picks a face for each character, loading a fallback when needed, and
 * getGlyphPositions lays out each run with its face and packs the face index into the glyph
 * numbers. The outline and edge table calls unpack those numbers to reach the same face again.
 * Fallbacks are only ever appended, so a glyph number handed out earlier keeps its meaning.
 */
#include "ui/FallbackTypeface.h"

#include <BinaryData.h>

namespace
{
    class SharedFace : private juce::DeletedAtShutdown
    {
    public:
        SharedFace()
            : typeface (new FallbackTypeface (juce::Typeface::createSystemTypefaceFor (BinaryData::InterMedium_otf,
                                                                                      BinaryData::InterMedium_otfSize),
                                              BinaryData::InterMedium_otf, BinaryData::InterMedium_otfSize))
        {
        }

        ~SharedFace() override { clearSingletonInstance(); }

        juce::Typeface::Ptr typeface;

        JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (SharedFace)
    };

    JUCE_IMPLEMENT_SINGLETON (SharedFace)

    /** Faces larger than this are not read into memory when JUCE cannot open them by name. */
    constexpr juce::int64 maxFaceFileBytes = 64 * 1024 * 1024;
}

// The base class is initialised before the members, so name and style are read before primaryFace
// is moved from. fontData must be the same font as primaryFace, since coverage read from it
// decides which characters the primary draws.
FallbackTypeface::FallbackTypeface (juce::Typeface::Ptr primaryFace, const void* fontData, size_t numBytes)
    // The primary's name: the glyphs this face shares with it are the very same, numbered alike.
    : juce::Typeface (primaryFace != nullptr ? primaryFace->getName() : juce::String ("Text"),
                      primaryFace != nullptr ? primaryFace->getStyle() : juce::String ("Regular")),
      primary (std::move (primaryFace)),
      primaryCoverage (fontData, numBytes)
{
}

FallbackTypeface::~FallbackTypeface() = default;

juce::Typeface::Ptr FallbackTypeface::getShared()
{
    return SharedFace::getInstance()->typeface;
}

juce::Typeface::Ptr FallbackTypeface::load (const SystemFonts::Face& face)
{
    // By name first: JUCE then reads the file as it needs it. A face JUCE's own list does not know
    // (a folder it does not scan) is read into memory, within reason.
    auto byName = juce::Typeface::createSystemTypefaceFor (juce::Font (face.family, face.style, 12.0f));

    // A lookup by name can answer with a substitute font, so the result counts only if its family
    // matches.
    if (byName != nullptr && byName->getName() == face.family)
        return byName;

    const juce::File file (face.file);

    // Loading from memory takes no face index, so only the first face of a file can be had this
    // way.
    if (face.index == 0 && file.existsAsFile() && file.getSize() <= maxFaceFileBytes)
    {
        juce::MemoryBlock bytes;

        if (file.loadFileAsData (bytes) && bytes.getSize() > 0)
            return juce::Typeface::createSystemTypefaceFor (bytes.getData(), bytes.getSize());
    }

    return nullptr;
}

// Gives 0 for the primary and n for the nth fallback, so fallbacks[0] is face 1.
int FallbackTypeface::faceIndexFor (juce::juce_wchar c)
{
    // Plain text is the embedded face's, without a look-up.
    if (c < 0x250 || primary == nullptr)
        return 0;

    const juce::ScopedLock sl (lock);

    if (primaryCoverage.has (c))
        return 0;

    if (const auto known = faceOfCharacter.find (c); known != faceOfCharacter.end())
        return known->second;

    int index = 0;

    // Faces already loaded are tried before the system is asked for another.
    for (size_t i = 0; i < fallbacks.size() && index == 0; ++i)
        if (SystemFonts::faceHas (fallbacks[i].face, c))
            index = (int) i + 1;

    if (index == 0)
    {
        const auto face = SystemFonts::faceFor (c);

        // Keeps the highest glyph number of the new face, index * glyphsPerFace + glyphsPerFace -
        // 1, within an int.
        if (! face.isEmpty() && fallbacks.size() + 1 < (size_t) (std::numeric_limits<int>::max() / glyphsPerFace))
        {
            if (auto typeface = load (face))
            {
                fallbacks.push_back ({ face, std::move (typeface) });
                index = (int) fallbacks.size();
            }
        }
    }

    // A 0 is stored too when no face was found or loaded, so the search is not repeated for that
    // character.
    faceOfCharacter[c] = index;
    return index;
}

juce::Typeface::Ptr FallbackTypeface::faceAt (int index) const
{
    if (index <= 0)
        return primary;

    // faceIndexFor may be growing the vector on another thread.
    const juce::ScopedLock sl (lock);
    return (size_t) index <= fallbacks.size() ? fallbacks[(size_t) index - 1].typeface : primary;
}

float FallbackTypeface::getAscent() const                { return primary != nullptr ? primary->getAscent() : 0.8f; }
float FallbackTypeface::getDescent() const               { return primary != nullptr ? primary->getDescent() : 0.2f; }
float FallbackTypeface::getHeightToPointsFactor() const  { return primary != nullptr ? primary->getHeightToPointsFactor() : 1.0f; }

float FallbackTypeface::getStringWidth (const juce::String& text)
{
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    getGlyphPositions (text, glyphs, offsets);
    return offsets.isEmpty() ? 0.0f : offsets.getLast();
}

// Expects empty arrays and leaves one more offset than glyphs, the last being the total width.
void FallbackTypeface::getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets)
{
    xOffsets.add (0.0f);

    if (primary == nullptr)
        return;

    // Runs of characters from one face keep that face's spacing and kerning.
    float x = 0.0f;
    juce::Array<int> runGlyphs;
    juce::Array<float> runOffsets;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto runStart = p;
        const auto index = faceIndexFor (*p);
        int length = 0;

        // The first test repeats the lookup just made and agrees with it, so each run takes at
        // least one character and the outer loop advances.
        while (! p.isEmpty() && faceIndexFor (*p) == index)
        {
            ++p;
            ++length;
        }

        auto face = faceAt (index);
        runGlyphs.clearQuick();
        runOffsets.clearQuick();
        face->getGlyphPositions (juce::String (runStart, (size_t) length), runGlyphs, runOffsets);

        for (int i = 0; i < runGlyphs.size(); ++i)
        {
            // Glyph 5 of face 2 becomes 2 * glyphsPerFace + 5; division and remainder later give
            // back 2 and 5.
            glyphs.add (runGlyphs[i] + index * glyphsPerFace);
            // Entry 0 of a run is its start, already present as the previous end. After a run
            // ending at 10, offsets 0, 4, 9 add 14 and 19.
            xOffsets.add (x + runOffsets[i + 1]);
        }

        x = xOffsets.getLast();
    }
}

bool FallbackTypeface::getOutlineForGlyph (int glyphNumber, juce::Path& path)
{
    // A negative number would divide to face 0 and pass a negative remainder on as a glyph.
    if (glyphNumber < 0)
        return false;

    auto face = faceAt (glyphNumber / glyphsPerFace);
    return face != nullptr && face->getOutlineForGlyph (glyphNumber % glyphsPerFace, path);
}

juce::EdgeTable* FallbackTypeface::getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform, float fontHeight)
{
    if (glyphNumber < 0)
        return nullptr;

    auto face = faceAt (glyphNumber / glyphsPerFace);
    return face != nullptr ? face->getEdgeTableForGlyph (glyphNumber % glyphsPerFace, transform, fontHeight) : nullptr;
}
