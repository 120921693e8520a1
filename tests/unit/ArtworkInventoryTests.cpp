// Every embedded picture exists with the size and frame count the editor relies on, and the font
// loads with the glyphs the preset list needs.

#include "support/WindowTools.h"

#include <BinaryData.h>

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    // Width and height are those of the whole strip, not of one frame. KB1_png is 28658 high with
    // 161 frames, so a frame is 178 high.
    struct Picture { const char* name; const char* data; int size; int width, height, frames; };

// Builds a row from one identifier, so the name, the data and the size cannot come from different
// pictures. For logo_png it yields the text "logo_png", BinaryData::logo_png and
// BinaryData::logo_pngSize, then the four numbers as given.
#define K580_PICTURE(id, w, h, n) { #id, BinaryData::id, BinaryData::id##Size, w, h, n }
    // Needs one row for each embedded picture, because the first test compares the number of rows
    // with the number of resources.
    const Picture pictures[] = {
        K580_PICTURE (_K580_background_png, 744, 1378, 1),
        K580_PICTURE (_K580_background_long_png, 1680, 1378, 1),
        K580_PICTURE (xOVER1_png, 744, 1378, 1),  K580_PICTURE (xOVER2_png, 744, 1378, 1),
        K580_PICTURE (xOVER3_png, 744, 1378, 1),  K580_PICTURE (xOVER4_png, 744, 1378, 1),
        K580_PICTURE (logo_png, 512, 512, 1),
        K580_PICTURE (KB1_png, 177, 28658, 161),  K580_PICTURE (KB2_png, 155, 25116, 161),
        K580_PICTURE (KB3_png, 143, 22862, 161),  K580_PICTURE (KB4_png, 129, 20769, 161),
        K580_PICTURE (KM1_png, 100, 8954, 121),   K580_PICTURE (KM2_png, 100, 8954, 121),
        K580_PICTURE (KS1_png, 105, 13755, 131),  K580_PICTURE (KS2_png, 104, 13755, 131),
        K580_PICTURE (SL1D_png, 124, 21712, 92),  K580_PICTURE (SL1L_png, 124, 21712, 92),
        K580_PICTURE (SL2D_png, 119, 17548, 82),  K580_PICTURE (SL2L_png, 119, 17548, 82),
        K580_PICTURE (SL3D_png, 121, 14616, 72),  K580_PICTURE (SL3L_png, 121, 14616, 72),
        K580_PICTURE (SL4D_png, 119, 13968, 72),  K580_PICTURE (SL4L_png, 119, 13968, 72),
        K580_PICTURE (SL5D_png, 124, 21712, 92),  K580_PICTURE (SL5L_png, 124, 21712, 92),
        K580_PICTURE (SL6D_png, 119, 13968, 72),  K580_PICTURE (SL6L_png, 119, 13968, 72),
        K580_PICTURE (SL7D_png, 214, 9919, 91),   K580_PICTURE (SL7L_png, 214, 9919, 91),
        K580_PICTURE (SL8D_png, 109, 8694, 54),   K580_PICTURE (SL8L_png, 109, 8694, 54),
        K580_PICTURE (SL9D_png, 109, 8694, 54),   K580_PICTURE (SL9L_png, 109, 8694, 54),
        K580_PICTURE (PCT_mode_png, 120, 126, 3), K580_PICTURE (KNB_SCRW_png, 70, 4760, 140),
        K580_PICTURE (Q_zoom_png, 33, 1258, 1),
        K580_PICTURE (ICON_bypass_png, 45, 76, 2),          K580_PICTURE (PCT_phase_png, 56, 112, 2),
        K580_PICTURE (ICON_os_png, 45, 76, 2),              K580_PICTURE (ICON_dual_mono_png, 45, 76, 2),
        K580_PICTURE (PCT_flt_hicut_png, 65, 76, 2),        K580_PICTURE (PCT_flt_locut_png, 65, 76, 2),
        K580_PICTURE (PCT_shelf_low_png, 160, 76, 2),       K580_PICTURE (PCT_shelf_high_png, 160, 76, 2),
        K580_PICTURE (PCT_step_png, 45, 90, 2),             K580_PICTURE (LED_green_png, 120, 108, 2),
        K580_PICTURE (LED_blue_png, 120, 108, 2),           K580_PICTURE (ICON_Punch_png, 45, 76, 2),
        K580_PICTURE (ICON_state_switch_png, 80, 76, 2),    K580_PICTURE (ICON_state_copy_png, 56, 152, 4),
        K580_PICTURE (ICON_menu_png, 46, 76, 2),            K580_PICTURE (ICON_07_arrow_LEFT_png, 22, 76, 2),
        K580_PICTURE (ICON_09_arrow_RIGHT_png, 22, 76, 2),  K580_PICTURE (S_button_png, 50, 48, 2),
        K580_PICTURE (S_button_DRK_png, 50, 48, 2),         K580_PICTURE (BTN_meter_mode_IN_png, 69, 106, 2),
        K580_PICTURE (BTN_meter_mode_OUT_png, 69, 106, 2),  K580_PICTURE (PCT_hpf_hammer_mode_png, 56, 168, 2),
        K580_PICTURE (PCT_hpf_hammer_mode_hold_png, 56, 84, 1), K580_PICTURE (Q_button_png, 26, 164, 2),
        K580_PICTURE (ICONX_freq_spec_png, 28, 50, 2),      K580_PICTURE (ICONX_freq_spec_copy_png, 28, 50, 2),
        K580_PICTURE (ICONF_IN_png, 65, 76, 2),             K580_PICTURE (ICONF_OUT_png, 65, 76, 2),
        K580_PICTURE (ICONF_ZIN_png, 126, 76, 2),           K580_PICTURE (ICONF_ZOUT_png, 126, 76, 2),
        K580_PICTURE (ICON_tooltip_png, 40, 76, 2),         K580_PICTURE (ICON_03_delta_png, 58, 76, 2),
        K580_PICTURE (ICON_phase_png, 45, 76, 2),
    };
#undef K580_PICTURE

    // Cuts one frame out of a vertical strip, counting from 0. For a strip 152 high with 4 frames,
    // index 3 starts at y 114 and is 38 high. The result shares its pixels with the strip, so it
    // is for reading only.
    juce::Image frameOf (const juce::Image& strip, int frames, int index)
    {
        const int h = strip.getHeight() / frames;
        return strip.getClippedImage ({ 0, index * h, strip.getWidth(), h });
    }

    using WindowTools::samePixels;
}

TEST (ArtworkInventory, EveryPictureHasItsSizeAndWholeFrames)
{
    // Catches a resource that was added or removed without a change to the table. It is not fatal,
    // so the rows are still checked.
    EXPECT_EQ (BinaryData::namedResourceListSize, (int) std::size (pictures) + 1);   // plus the font

    for (const auto& p : pictures)
    {
        SCOPED_TRACE (p.name);
        const auto image = juce::ImageCache::getFromMemory (p.data, p.size);
        // Fatal, so the first picture that does not load ends the test and the rows after it are
        // not looked at.
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), p.width);
        EXPECT_EQ (image.getHeight(), p.height);
        // A remainder would make frameOf round the height down and cut every later frame a little
        // too high up.
        EXPECT_EQ (image.getHeight() % p.frames, 0);
        if (p.frames > 1)   // the first and last frames are different pictures
        {
            EXPECT_FALSE (samePixels (frameOf (image, p.frames, 0), frameOf (image, p.frames, p.frames - 1)));
        }
    }
}

TEST (ArtworkInventory, PanelIsOpaqueAndOverlaysGlowOnlyAroundTheirDial)
{
    const auto background = juce::ImageCache::getFromMemory (BinaryData::_K580_background_png, BinaryData::_K580_background_pngSize);
    // Two opposite corners and the middle. The last valid pixel is (743, 1377); getPixelAt gives a
    // transparent colour outside the image, so 744 would fail.
    for (auto pt : { juce::Point<int> (0, 0), juce::Point<int> (743, 1377), juce::Point<int> (372, 689) })
        EXPECT_EQ (background.getPixelAt (pt.x, pt.y).getAlpha(), 255);

    // The overlays have the same size as the panel, so the centres are plain panel coordinates.
    struct Overlay { const char* data; int size; juce::Point<int> dialCentre; };
    const Overlay overlays[] = {   // high, high-mid, low-mid and low band dials
        { BinaryData::xOVER1_png, BinaryData::xOVER1_pngSize, { 371, 251 } },
        { BinaryData::xOVER2_png, BinaryData::xOVER2_pngSize, { 371, 468 } },
        { BinaryData::xOVER3_png, BinaryData::xOVER3_pngSize, { 371, 700 } },
        { BinaryData::xOVER4_png, BinaryData::xOVER4_pngSize, { 371, 948 } },
    };
    for (const auto& o : overlays)
    {
        const auto image = juce::ImageCache::getFromMemory (o.data, o.size);
        // This point and the next lie near opposite corners, far from all four dials, where an
        // overlay must leave the panel untouched.
        EXPECT_EQ (image.getPixelAt (5, 5).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (700, 1300).getAlpha(), 0);
        // Counts directions in which the ring was found, not pixels.
        int lit = 0;
        for (int a = 0; a < 360; a += 5)   // the glow ring lies just outside the knob's skirt
        {
            for (int radius = 40; radius < 80; ++radius)
            {
                // Angle 0 points up and angles grow clockwise; the cosine is subtracted because y
                // grows downwards. At 90 degrees and radius 40 the first dial is read at (411,
                // 251).
                const auto px = o.dialCentre.x + (int) (radius * std::sin (juce::degreesToRadians ((float) a)));
                const auto py = o.dialCentre.y - (int) (radius * std::cos (juce::degreesToRadians ((float) a)));
                // Faint edges of the glow do not count: the pixel must be more than half opaque
                // and strongly red.
                if (image.getPixelAt (px, py).getAlpha() > 128 && image.getPixelAt (px, py).getRed() > 200)
                {
                    ++lit;
                    // One hit settles a direction. Without the break a ring several pixels thick
                    // would be counted more than once and the total would pass 72.
                    break;
                }
            }
        }
        // Steps of 5 degrees from 0 to 355 give 72 directions, so a single gap in the ring fails
        // the test.
        EXPECT_EQ (lit, 72) << "the red ring goes all the way round";
    }
}

TEST (ArtworkInventory, MeterModeButtonsLeaveTheReadoutVisible)
{
    for (auto [data, size] : { std::pair { BinaryData::BTN_meter_mode_IN_png, BinaryData::BTN_meter_mode_IN_pngSize },
                               std::pair { BinaryData::BTN_meter_mode_OUT_png, BinaryData::BTN_meter_mode_OUT_pngSize } })
    {
        const auto strip = juce::ImageCache::getFromMemory (data, size);
        for (int f = 0; f < 2; ++f)
        {
            // The strips are 106 high with two frames, so each frame has rows 0 to 52.
            const auto frame = frameOf (strip, 2, f);
            int opaqueAbove = 0;
            for (int y = 0; y < frame.getHeight(); ++y)
                for (int x = 0; x < frame.getWidth(); ++x)
                {
                    // Rows 24 to 52 must be fully transparent, as the readout shows through there.
                    // The check is fatal, so a bad picture reports its first wrong pixel and not
                    // up to 2001 of them.
                    if (y >= 24)
                        ASSERT_EQ (frame.getPixelAt (x, y).getAlpha(), 0) << "frame " << f << " at " << x << "," << y;
                    else if (frame.getPixelAt (x, y).getAlpha() == 255)
                        ++opaqueAbove;
                }
            // The button itself has to be there too: more than 200 of the 1656 pixels in the top
            // 24 rows must be fully opaque.
            EXPECT_GT (opaqueAbove, 200);
        }
    }
}

TEST (ArtworkInventory, EmbeddedFontHasTheFavouriteStars)
{
    auto typeface = juce::Typeface::createSystemTypefaceFor (BinaryData::InterMedium_otf, BinaryData::InterMedium_otfSize);
    // Fatal, because the loop builds its fonts from this typeface.
    ASSERT_NE (typeface, nullptr);
    for (auto* star : { "\xe2\x98\x85", "\xe2\x98\x86" })
    {
        juce::GlyphArrangement glyphs;
        // The stars are given as UTF-8 bytes, so they go through CharPointer_UTF8; a juce::String
        // made straight from a char pointer expects plain ASCII.
        glyphs.addLineOfText (juce::Font (typeface).withHeight (20.0f), juce::String (juce::CharPointer_UTF8 (star)), 0.0f, 0.0f);
        juce::Path outline;
        glyphs.createPath (outline);
        // The outline is measured, not the advance width, so a glyph that takes up space but draws
        // nothing has width 0 and fails.
        EXPECT_GT (outline.getBounds().getWidth(), 5.0f);
    }
}
