/*
 * Finds an installed face for a character through fontconfig, and tells through FreeType which
 * characters a font in memory can draw. A face that faceFor returns carries its character set
 * along, so faceHas can test further characters without another fontconfig match. Coverage is
 * independent of both: it opens its font once and keeps it open for its lifetime.
 */
#include "platform/SystemFonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace SystemFonts
{
    namespace
    {
        // Takes the first value of the property. Fontconfig's pointer belongs to the pattern, so
        // the text is copied out before the caller destroys it.
        juce::String stringOf (FcPattern* pattern, const char* object)
        {
            FcChar8* value = nullptr;
            return FcPatternGetString (pattern, object, 0, &value) == FcResultMatch && value != nullptr
                       ? juce::String::fromUTF8 (reinterpret_cast<const char*> (value))
                       : juce::String();
        }

        // A property the pattern doesn't carry yields fallback; faceFor picks the fallbacks so
        // that a face silent about scalability or colour is accepted.
        bool boolOf (FcPattern* pattern, const char* object, bool fallback)
        {
            FcBool value = FcFalse;
            return FcPatternGetBool (pattern, object, 0, &value) == FcResultMatch ? value != FcFalse : fallback;
        }
    }

    // Owns one reference to a fontconfig character set and drops it on destruction; a copied
    // object would drop the same reference twice.
    struct CharSet
    {
        explicit CharSet (FcCharSet* copy) : set (copy) {}
        ~CharSet() { if (set != nullptr) FcCharSetDestroy (set); }

        FcCharSet* set;
        JUCE_DECLARE_NON_COPYABLE (CharSet)
    };

    Face faceFor (juce::juce_wchar c)
    {
        Face face;

        if (c <= 0 || c > 0x10ffff)
            return face;

        FcPattern* pattern = FcNameParse (reinterpret_cast<const FcChar8*> ("sans-serif"));
        FcCharSet* chars = FcCharSetCreate();

        if (pattern == nullptr || chars == nullptr)
        {
            if (pattern != nullptr) FcPatternDestroy (pattern);
            if (chars != nullptr)   FcCharSetDestroy (chars);
            return face;
        }

        FcCharSetAddChar (chars, (FcChar32) c);
        // The pattern takes its own reference to the set, so chars still has to be destroyed
        // separately below.
        FcPatternAddCharSet (pattern, FC_CHARSET, chars);
        FcPatternAddBool (pattern, FC_SCALABLE, FcTrue);
        // Both substitutions have to run before FcFontMatch: first the user's configuration rules,
        // then defaults for whatever is still unset.
        FcConfigSubstitute (nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute (pattern);

        FcResult result = FcResultNoMatch;

        if (FcPattern* match = FcFontMatch (nullptr, pattern, &result))
        {
            FcCharSet* matchChars = nullptr;
            int index = 0;

            // Only outline faces that really have the character: the best match may still lack it,
            // and colour bitmap faces draw nothing through outlines.
            if (FcPatternGetCharSet (match, FC_CHARSET, 0, &matchChars) == FcResultMatch
                && FcCharSetHasChar (matchChars, (FcChar32) c)
                && boolOf (match, FC_SCALABLE, true) && ! boolOf (match, FC_COLOR, false))
            {
                face.file = stringOf (match, FC_FILE);
                face.family = stringOf (match, FC_FAMILY);
                face.style = stringOf (match, FC_STYLE);

                // matchChars belongs to match and would go with it; FcCharSetCopy adds a reference
                // that outlives the FcPatternDestroy below.
                face.chars = std::make_shared<const CharSet> (FcCharSetCopy (matchChars));

                // Tells apart the faces of a collection file; without the property it stays 0, the
                // first face.
                if (FcPatternGetInteger (match, FC_INDEX, 0, &index) == FcResultMatch)
                    face.index = index;
            }

            FcPatternDestroy (match);
        }

        FcCharSetDestroy (chars);
        FcPatternDestroy (pattern);
        return face;
    }

    bool faceHas (const Face& face, juce::juce_wchar c)
    {
        // The range is checked before the cast, which would turn a negative c into a huge code
        // point.
        return face.chars != nullptr && face.chars->set != nullptr && c > 0 && c <= 0x10ffff
               && FcCharSetHasChar (face.chars->set, (FcChar32) c);
    }

    //==============================================================================
    struct Coverage::Impl
    {
        FT_Library library = nullptr;
        FT_Face face = nullptr;
    };

    Coverage::Coverage (const void* fontData, size_t numBytes)
        : impl (std::make_unique<Impl>())
    {
        // On this return face stays null, so has() answers false for every character.
        if (fontData == nullptr || numBytes == 0 || FT_Init_FreeType (&impl->library) != 0)
            return;

        // FreeType reads from fontData in place for as long as the face is open.
        if (FT_New_Memory_Face (impl->library, static_cast<const FT_Byte*> (fontData), (FT_Long) numBytes, 0, &impl->face) != 0)
            impl->face = nullptr;
    }

    Coverage::~Coverage()
    {
        // The face goes first: FT_Done_FreeType also frees the faces still open in the library, so
        // the reverse order would release it twice.
        if (impl->face != nullptr)
            FT_Done_Face (impl->face);

        if (impl->library != nullptr)
            FT_Done_FreeType (impl->library);
    }

    bool Coverage::has (juce::juce_wchar c) const
    {
        // Glyph 0 is the box a font shows for what it lacks.
        return impl->face != nullptr && c > 0 && FT_Get_Char_Index (impl->face, (FT_ULong) c) != 0;
    }
}
