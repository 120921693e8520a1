// Renders the artwork for a person to look at: the panel with every control placed as the editor
// places it ("artwork_panel.png"), and every strip at a few frames with every button style off
// and on ("artwork_gallery.png"), both in the test's working folder (the build tree).

#include "ui/ButtonLAF.h"
#include "ui/SliderLAF.h"

#include <BinaryData.h>

#include <gtest/gtest.h>

namespace
{
    // Styles are numbered separately for sliders and buttons, so slider 14 and button 14 are
    // different controls. The box is x, y, width and height. For a slider the position is its
    // value from 0 to 1; for a button anything above 0.5 means on.
    struct Placed { int style; bool isSlider; juce::Rectangle<int> box; float position; };

    // The panel's controls in panel pixels, with positions that show the strips' range.
    const Placed panelControls[] = {
        { 11, true, { 141, 164, 119, 194 }, 0.75f }, { 8, false, { 166, 136, 65, 38 }, 1 },
        { 13, false, { 306, 130, 120, 54 }, 1 },     { 8, true, { 483, 165, 119, 194 }, 0.8f },
        { 4, true, { 307, 187, 129, 160 }, 0.3f },   { 14, true, { 477, 133, 120, 42 }, 0.0f },
        { 12, false, { 575, 235, 45, 45 }, 1 },      { 9, true, { 163, 435, 100, 125 }, 0.5f },
        { 9, true, { 67, 435, 100, 125 }, 0.2f },    { 13, false, { 300, 341, 120, 54 }, 0 },
        { 7, true, { 506, 381, 121, 203 }, 0.5f },   { 3, true, { 300, 398, 143, 176 }, 0.6f },
        { 14, true, { 496, 346, 120, 42 }, 0.5f },   { 12, false, { 598, 452, 45, 45 }, 0 },
        { 13, true, { 67, 574, 100, 125 }, 0.5f },   { 19, true, { 161, 595, 70, 70 }, 0.7f },
        { 25, false, { 179, 700, 69, 53 }, 1 },      { 24, false, { 84, 700, 69, 53 }, 0 },
        { 14, false, { 297, 564, 120, 54 }, 1 },     { 2, true, { 294, 623, 155, 192 }, 0.85f },
        { 14, true, { 517, 569, 120, 42 }, 1.0f },   { 6, true, { 532, 605, 119, 214 }, 0.2f },
        { 12, false, { 625, 683, 45, 45 }, 1 },      { 9, false, { 101, 810, 65, 38 }, 1 },
        { 10, true, { 59, 838, 124, 236 }, 0.4f },   { 14, false, { 310, 803, 120, 54 }, 1 },
        { 1, true, { 283, 861, 177, 219 }, 0.0f },   { 14, true, { 538, 808, 120, 42 }, 0.0f },
        { 5, true, { 557, 843, 124, 236 }, 1.0f },   { 12, false, { 655, 931, 45, 45 }, 1 },
        { 12, true, { 260, 1079, 214, 135 }, 0.35f }, { 10, false, { 68, 1102, 160, 38 }, 1 },
        { 16, true, { 39, 1130, 109, 161 }, 0.6f },  { 15, true, { 148, 1149, 105, 140 }, 0.3f },
        { 17, true, { 491, 1149, 104, 140 }, 0.8f }, { 11, false, { 518, 1103, 160, 38 }, 0 },
        { 18, true, { 596, 1130, 109, 161 }, 0.4f }, { 2, false, { 8, 7, 45, 38 }, 1 },
        { 3, false, { 88, 335, 56, 56 }, 1 },        { 4, false, { 56, 7, 45, 38 }, 0 },
        { 15, false, { 8, 1336, 45, 38 }, 1 },       { 5, false, { 8, 1295, 45, 38 }, 0 },
        { 16, false, { 524, 7, 80, 38 }, 0 },        { 17, false, { 609, 7, 56, 38 }, 0 },
        { 18, false, { 684, 7, 46, 38 }, 0 },        { 26, false, { 168, 791, 56, 84 }, 1 },
        { 27, false, { 692, 607, 26, 82 }, 0 },      { 21, false, { 114, 8, 28, 37 }, 0 },
        { 22, false, { 484, 8, 28, 37 }, 0 },
    };

    // Paints one slider without a window: the component sits at its own origin, and the graphics
    // origin is moved to the box instead. The look-and-feel is declared before the slider, so it
    // outlives the component that points to it.
    void drawSlider (juce::Graphics& g, int style, juce::Rectangle<int> box, float position, bool lit = true)
    {
        LAFs::SliderLAF laf (style);
        // The variant is changed for the unlit picture only; a lit slider keeps the one its
        // look-and-feel starts with.
        if (! lit)
            laf.setImageVariant (false);
        juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        slider.setLookAndFeel (&laf);
        // The range is set before the value, because a juce::Slider limits a value to its range.
        // With no interval given there is no snapping, so 0.35 stays 0.35.
        slider.setRange (0.0, 1.0);
        slider.setBounds (box.withZeroOrigin());
        slider.setVisible (true);
        laf.setImageGeometry (slider, (float) box.getWidth(), (float) box.getHeight(), 0, 0, 0, 0);
        slider.setValue (position, juce::dontSendNotification);
        // Restores the origin on return. Without it the offsets would add up: after a box at (141,
        // 164), one meant for (166, 136) would land at (307, 300).
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (box.getPosition());
        slider.paintEntireComponent (g, false);
        slider.setLookAndFeel (nullptr);
    }

    // The button counterpart of drawSlider, with the same order of steps: attach the look, size
    // the component, set its state, move the origin, paint, detach. The hold overlay has to be
    // chosen before the paint call to show.
    void drawButton (juce::Graphics& g, int style, juce::Rectangle<int> box, bool on, bool hold = false)
    {
        LAFs::ButtonLAF laf (style, false);
        laf.setHoldOverlay (hold);
        juce::ToggleButton button;
        button.setLookAndFeel (&laf);
        button.setBounds (box.withZeroOrigin());
        button.setVisible (true);
        laf.setImageGeometry (button, (float) box.getWidth(), (float) box.getHeight(), 0, 0, 0, 0);
        // No notification is sent, since only the painted state matters here.
        button.setToggleState (on, juce::dontSendNotification);
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (box.getPosition());
        button.paintEntireComponent (g, false);
        button.setLookAndFeel (nullptr);
    }

    /** One control painted alone onto a transparent image of its frame size. */
    template <typename Draw>
    juce::Image alone (int w, int h, Draw&& draw)
    {
        // The final true clears the image. The coverage counts rely on that, since every pixel the
        // control leaves alone must have alpha 0.
        juce::Image image (juce::Image::ARGB, w, h, true);
        juce::Graphics g (image);
        draw (g, juce::Rectangle<int> (0, 0, w, h));
        return image;
    }

    // Pixels with alpha 1 to 254, such as soft edges and shadows, fall in neither count, so the
    // two may add up to less than the image area.
    struct Coverage { int transparent = 0, opaque = 0; };

    Coverage coverageOf (const juce::Image& image)
    {
        Coverage c;
        // One BitmapData serves the whole scan; Image::getPixelAt would set up a new one for each
        // pixel.
        const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto alpha = data.getPixelColour (x, y).getAlpha();
                c.transparent += alpha == 0 ? 1 : 0;
                c.opaque += alpha == 255 ? 1 : 0;
            }
        return c;
    }

    // Counts exact colour mismatches, alpha included, so 0 means the same picture. The loop takes
    // its limits from the first image, so the second must be at least as large; callers pass
    // images of equal size.
    int differingPixels (const juce::Image& a, const juce::Image& b)
    {
        const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly), db (b, juce::Image::BitmapData::readOnly);
        int n = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                n += da.getPixelColour (x, y) != db.getPixelColour (x, y) ? 1 : 0;
        return n;
    }

    bool writePng (const juce::Image& image, const juce::String& name)
    {
        auto file = juce::File::getCurrentWorkingDirectory().getChildFile (name);
        // A juce::FileOutputStream opens an existing file at its end, so a picture left from an
        // earlier run would otherwise stay in front of the new data.
        file.deleteFile();
        juce::FileOutputStream out (file);
        // Nothing is encoded if the file could not be opened. The caller gets false for either
        // failure.
        return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
    }
}

TEST (ArtworkGallery, PanelWithEveryControlInPlace)
{
    juce::Image panel (juce::Image::ARGB, 744, 1378, true);
    {
        // The block ends the life of this Graphics before the panel is read below, as a context
        // may hold back drawing until it is destroyed.
        juce::Graphics g (panel);
        g.drawImageAt (juce::ImageCache::getFromMemory (BinaryData::_K580_background_png, BinaryData::_K580_background_pngSize), 0, 0);
        g.setOpacity (0.7f);   // the low band's glow, as when that band is switched off
        g.drawImageAt (juce::ImageCache::getFromMemory (BinaryData::xOVER4_png, BinaryData::xOVER4_pngSize), 0, 0);
        // Back to full opacity before the controls, because the states saved in the draw helpers
        // start from the current one and would carry the 0.7 along.
        g.setOpacity (1.0f);
        for (const auto& c : panelControls)
        {
            // The table's 1 and 0 become on and off through the 0.5 threshold. Button style 26
            // alone is drawn with its hold overlay.
            if (c.isSlider)
                drawSlider (g, c.style, c.box, c.position);
            else
                drawButton (g, c.style, c.box, c.position > 0.5f, c.style == 26);
        }
        // The preset name box of the browser's name bar, drawn by the text style.
        LAFs::ButtonLAF text (33, false);
        juce::ToggleButton name ("Default");
        name.setLookAndFeel (&text);
        name.setBounds (0, 0, 328, 37);
        text.setImageGeometry (name, 328, 37, 0, 0, 0, 0);
        juce::Graphics::ScopedSaveState state (g);
        // The box runs from x 148 to 476, which keeps it between the style 21 button ending at 142
        // and the style 22 button starting at 484.
        g.setOrigin (148, 8);
        name.paintEntireComponent (g, false);
        name.setLookAndFeel (nullptr);
    }
    // Every control sits inside the panel artwork, and where one sits something is drawn over it.
    const auto background = juce::ImageCache::getFromMemory (BinaryData::_K580_background_png, BinaryData::_K580_background_pngSize);
    // Fatal on a mismatch, because the comparisons below cut the same boxes out of both images and
    // need them to line up.
    ASSERT_EQ (background.getBounds(), panel.getBounds());
    // Normal blending never lowers a pixel's alpha, so the count can only fall, and it falls when
    // something is drawn where the background is fully transparent.
    EXPECT_EQ (coverageOf (panel).transparent, coverageOf (background).transparent);
    for (const auto& c : panelControls)
    {
        SCOPED_TRACE (juce::String (c.isSlider ? "slider " : "button ") + juce::String (c.style) + " at " + c.box.toString());
        // The tightest boxes in the table are button 18, which ends at x 730 of 744, and button
        // 15, which ends at y 1374 of 1378.
        EXPECT_TRUE (panel.getBounds().contains (c.box));
        EXPECT_GT (differingPixels (panel.getClippedImage (c.box), background.getClippedImage (c.box)), 0);
    }

    EXPECT_TRUE (writePng (panel, "artwork_panel.png"));
    // Half the panel size in both directions, 744 by 1378 down to 372 by 689.
    EXPECT_TRUE (writePng (panel.rescaled (372, 689, juce::Graphics::highResamplingQuality), "artwork_panel_default_size.png"));
}

TEST (ArtworkGallery, EveryStripAtSeveralFramesAndEveryButtonOffAndOn)
{
    const int sliderStyles[] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19 };
    const float positions[] = { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f };
    // Style 33 is left out: the panel test draws it with a text. The loop below needs a strip with
    // at least one frame for each style listed here.
    const int buttonStyles[] = { 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 34 };

    // Rows wrap at the width but the height is fixed, so it has to be raised by hand if added
    // styles run past the bottom.
    juce::Image gallery (juce::Image::ARGB, 1700, 2900, true);
    {
        juce::Graphics g (gallery);
        g.fillAll (juce::Colour (0xff30343a));
        int x = 10, y = 10, rowHeight = 0;
        // Hands out boxes from left to right and moves the shared cursor. A box 100 wide at x 1600
        // would end at 1700, past the limit of 1690, so it starts a new row at x 10, placed 10
        // below the tallest box of the last row.
        auto place = [&] (int w, int h)
        {
            if (x + w > gallery.getWidth() - 10) { x = 10; y += rowHeight + 10; rowHeight = 0; }
            juce::Rectangle<int> r (x, y, w, h);
            x += w + 6;
            rowHeight = juce::jmax (rowHeight, h);
            return r;
        };
        for (int style : sliderStyles)
        {
            const auto source = LAFs::SliderLAF::stripFor (style, true);
            const auto strip = juce::ImageCache::getFromMemory (source.data, source.size);
            ASSERT_TRUE (strip.isValid()) << "slider style " << style;
            // More than one frame is needed for the two ends to differ, and the check also keeps a
            // zero out of the division below.
            ASSERT_GT (source.frames, 1) << "slider style " << style;
            // Frames are stacked vertically, so the width is the strip's own. This one size serves
            // both the lit and the unlit round.
            const int fw = strip.getWidth(), fh = strip.getHeight() / source.frames;
            EXPECT_EQ (strip.getHeight() % source.frames, 0) << "slider style " << style << ": frames of one height";

            // At its two ends the control shows two different pictures, each a solid part with the
            // panel showing through around it.
            const auto atStart = alone (fw, fh, [&] (auto& ig, auto r) { drawSlider (ig, style, r, 0.0f); });
            const auto atEnd = alone (fw, fh, [&] (auto& ig, auto r) { drawSlider (ig, style, r, 1.0f); });
            const auto coverage = coverageOf (atStart);
            // At least a twentieth of the frame must be fully opaque. A frame of 119 by 194 has
            // 23086 pixels, so it needs more than 1154.
            EXPECT_GT (coverage.opaque, fw * fh / 20) << "slider style " << style << " draws little";
            EXPECT_GT (differingPixels (atStart, atEnd), 0) << "slider style " << style << " does not move";
            for (bool lit : { true, false })
            {
                // Styles with a single picture get one group of five frames, the others a second
                // group for the unlit picture.
                if (! lit && ! LAFs::SliderLAF::hasTwoPictures (style))
                    continue;
                for (float p : positions)
                    drawSlider (g, style, place (fw, fh), p, lit);
                // Added to the 6 that place leaves after each box, this makes a gap of 20 between
                // groups.
                x += 14;
            }
        }
        // The buttons start on a fresh row. The row height is cleared as well, or the first wrap
        // would still count the last slider row.
        x = 10; y += rowHeight + 30; rowHeight = 0;
        for (int style : buttonStyles)
        {
            const auto source = LAFs::ButtonLAF::stripFor (style);
            const auto strip = juce::ImageCache::getFromMemory (source.data, source.size);
            ASSERT_TRUE (strip.isValid()) << "button style " << style;
            const int fw = strip.getWidth(), fh = strip.getHeight() / source.frames;
            EXPECT_EQ (strip.getHeight() % source.frames, 0) << "button style " << style << ": frames of one height";

            const auto offPicture = alone (fw, fh, [&] (auto& ig, auto r) { drawButton (ig, style, r, false); });
            const auto onPicture = alone (fw, fh, [&] (auto& ig, auto r) { drawButton (ig, style, r, true); });
            // The two pictures are added together, so a button that is empty in one state passes
            // as long as the other shows something opaque.
            EXPECT_GT (coverageOf (offPicture).opaque + coverageOf (onPicture).opaque, 0) << "button style " << style << " draws nothing";
            // A strip with one frame has no second picture to compare, so off and on may look the
            // same there.
            if (source.frames > 1)
            {
                EXPECT_GT (differingPixels (offPicture, onPicture), 0) << "button style " << style << ": off and on look alike";
            }
            for (bool on : { false, true })
                drawButton (g, style, place (fw, fh), on);
            x += 14;
        }
        x = 10; y += rowHeight + 30; rowHeight = 0;
        g.drawImageAt (juce::ImageCache::getFromMemory (BinaryData::logo_png, BinaryData::logo_pngSize)
                           .rescaled (256, 256, juce::Graphics::highResamplingQuality), x, y);
    }
    EXPECT_TRUE (writePng (gallery, "artwork_gallery.png"));
    EXPECT_EQ (gallery.getWidth(), 1700);
}
