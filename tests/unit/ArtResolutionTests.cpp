// The artwork at half resolution: how a strip is halved (while decoding or after), what the store
// keeps as windows ask for more, and that the window drawn from half-resolution art shows what the
// full-resolution art shows.

#include "support/EditorTestTools.h"
#include "ui/EmbeddedImages.h"
#include "ui/SliderLAF.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

namespace
{
    using EmbeddedImages::Picture;

    // Encodes in memory, so the tests can hand the decoder small pictures whose pixels they know.
    juce::MemoryBlock pngOf (const juce::Image& image)
    {
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        return out.getMemoryBlock();
    }

    // where is the first pixel, row by row, that shows the largest difference.
    struct Difference { int largest = 0; double share = 0.0; juce::Point<int> where; };

    // Largest channel difference and the share of pixels that differ at all.
    Difference compare (const juce::Image& a, const juce::Image& b)
    {
        Difference d;
        // Pictures of different size count as wholly different, so they fail any limit the tests
        // set.
        if (a.getBounds() != b.getBounds())
            return { 255, 1.0 };
        juce::int64 differing = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
                const int most = juce::jmax (std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                             std::abs (p.getBlue() - q.getBlue()), std::abs (p.getAlpha() - q.getAlpha()));
                // The strict comparison keeps the first of equal maxima. The share is carried
                // along unchanged here and set once the count is complete.
                if (most > d.largest)
                    d = { most, d.share, { x, y } };
                differing += most > 0 ? 1 : 0;
            }
        d.share = (double) differing / (double) (a.getWidth() * a.getHeight());
        return d;
    }

    // The two pictures side by side around their largest difference, enlarged, for a person to judge.
    juce::Image closeUp (const juce::Image& a, const juce::Image& b, juce::Point<int> centre)
    {
        // Each crop of 40 x 40 is enlarged to 240 x 240, with a gap of 6 between the two: 486 x
        // 240 in all. Near a border the crop is pushed back inside the picture rather than cut.
        constexpr int side = 40, zoom = 6;
        const auto area = juce::Rectangle<int> (side, side).withCentre (centre).constrainedWithin (a.getBounds());
        juce::Image out (juce::Image::ARGB, 2 * side * zoom + zoom, side * zoom, true, juce::SoftwareImageType());
        juce::Graphics g (out);
        // Low quality repeats whole pixels when enlarging, so single differing pixels stay visible
        // instead of being smoothed away.
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        g.drawImage (a.getClippedImage (area), juce::Rectangle<float> (0, 0, side * zoom, side * zoom));
        g.drawImage (b.getClippedImage (area), juce::Rectangle<float> (side * zoom + zoom, 0, side * zoom, side * zoom));
        return out;
    }

    // Equal size is part of the answer, since compare() reports 255 for pictures of different
    // bounds.
    bool samePixels (const juce::Image& a, const juce::Image& b)
    {
        const auto d = compare (a, b);
        return d.largest == 0;
    }

    // Draws on a transparent software image, so JUCE's own renderer makes the pixels rather than
    // the platform's graphics, and they can be compared exactly.
    juce::Image drawnInto (int w, int h, const std::function<void (juce::Graphics&)>& draw)
    {
        juce::Image out (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
        juce::Graphics g (out);
        draw (g);
        return out;
    }
}

TEST (ArtHalving, AveragesEachBlockOfEachFrameAndRoundsAsTheRendererDoes)
{
    // Two frames of 3 x 3 pixels, opaque grey levels: the odd column and row average with
    // transparency, and no block reaches into the next frame.
    juce::Image strip (juce::Image::ARGB, 3, 6, true, juce::SoftwareImageType());
    // Each row of three is one line of pixels; the first three lines are frame 0, the others frame
    // 1.
    const int levels[6][3] = { { 10, 11, 200 }, { 12, 14, 200 }, { 100, 100, 50 },
                               { 255, 255, 0 }, { 255, 254, 0 }, { 1, 2, 3 } };
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 3; ++x)
            strip.setPixelAt (x, y, juce::Colour::greyLevel ((float) levels[y][x] / 255.0f).withAlpha ((juce::uint8) 255));

    // Each frame of 3 x 3 rounds up to 2 x 2, so two frames give 4 rows. Halving the strip as a
    // whole would give 3, with the middle one mixing both frames.
    const auto half = EmbeddedImages::halve (strip, 2);
    ASSERT_EQ (half.getWidth(), 2);
    ASSERT_EQ (half.getHeight(), 4);

    struct Case { int x, y, grey, alpha; };
    // A block's sum is divided by 4 even where the frame has fewer pixels, and the added 2 rounds
    // to the nearest. At the right edge two pixels of 200 give 402 / 4 = 100 with alpha 512 / 4 =
    // 128; in the last corner a lone 3 gives 5 / 4 = 1 with alpha 257 / 4 = 64.
    const Case cases[] = {
        { 0, 0, (10 + 11 + 12 + 14 + 2) / 4, 255 },   // 47 / 4 rounds to 12
        { 1, 0, (200 + 200 + 2) / 4, (255 * 2 + 2) / 4 },
        { 0, 1, (100 + 100 + 2) / 4, (255 * 2 + 2) / 4 },
        { 1, 1, (50 + 2) / 4, (255 + 2) / 4 },
        { 0, 2, (255 + 255 + 255 + 254 + 2) / 4, 255 },   // the second frame starts afresh
        { 1, 3, (3 + 2) / 4, (255 + 2) / 4 },
    };
    const juce::Image::BitmapData data (half, juce::Image::BitmapData::readOnly);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.x) + "," + juce::String (c.y));
        // Reads the stored bytes directly, because getPixelAt() would divide the alpha out again:
        // grey 100 at alpha 128 would come back as about 199.
        const auto* p = reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (c.x, c.y));
        EXPECT_EQ ((int) p->getAlpha(), c.alpha);
        EXPECT_EQ ((int) p->getRed(), c.grey);   // premultiplied, as stored
        EXPECT_EQ ((int) p->getBlue(), c.grey);
    }

    // A height that does not divide into the frames is left whole.
    EXPECT_EQ (EmbeddedImages::halve (strip, 4).getBounds(), strip.getBounds());
}

TEST (ArtHalving, DecodingStraightToHalfGivesWhatHalvingTheFullDecodeGives)
{
    struct Case { const char* name; const char* data; int size, frames; };
    const auto knob = LAFs::SliderLAF::stripFor (1, true);      // odd width
    const auto fader = LAFs::SliderLAF::stripFor (12, false);
    // Strips of many frames and single pictures, so both the frame borders and the plain case go
    // through the two routes.
    const Case cases[] = {
        { "knob", knob.data, knob.size, knob.frames },
        { "fader", fader.data, fader.size, fader.frames },
        { "panel", BinaryData::_K580_background_png, BinaryData::_K580_background_pngSize, 1 },
        { "glow", BinaryData::xOVER2_png, BinaryData::xOVER2_pngSize, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto full = juce::ImageFileFormat::loadFrom (c.data, (size_t) c.size);
        // Halved while it is being decoded; the full picture loaded above is halved afterwards,
        // and both have to end in the same pixels.
        const auto half = EmbeddedImages::decode (c.data, c.size, c.frames, 2);
        ASSERT_EQ (half.reduction, 2);
        // The half picture still reports its full size, so callers can work in full-size
        // coordinates whatever resolution is held.
        EXPECT_EQ (half.fullWidth, full.getWidth());
        EXPECT_EQ (half.fullHeight, full.getHeight());
        EXPECT_TRUE (samePixels (half.image, EmbeddedImages::halve (full, c.frames)));
    }
}

TEST (ArtHalving, OtherPicturesFallBackAndDamagedOnesGiveNothing)
{
    // Opaque art is written without alpha, which the streaming decoder leaves to JUCE's.
    juce::Image opaque (juce::Image::RGB, 5, 4, true, juce::SoftwareImageType());
    opaque.setPixelAt (4, 3, juce::Colours::orange);
    const auto png = pngOf (opaque);
    const auto fallback = EmbeddedImages::decode (png.getData(), (int) png.getSize(), 2, 2);
    EXPECT_EQ (fallback.reduction, 2);
    // Width 5 rounds up to 3, and each of the two frames of 2 rows becomes a single row.
    EXPECT_EQ (fallback.image.getBounds(), juce::Rectangle<int> (0, 0, 3, 2));
    EXPECT_EQ (fallback.fullWidth, 5);

    const auto knob = LAFs::SliderLAF::stripFor (1, true);
    const juce::MemoryBlock garbage ("not a picture at all, not even close", 36);
    struct Case { const char* name; const void* data; int size; };
    // The 40 bytes take in the PNG signature (8) and the header chunk (25), so the size can be
    // read but no pixels follow. The null case has a length above zero, so the pointer has to be
    // checked as well as the size.
    const Case cases[] = {
        { "cut short", knob.data, knob.size / 3 },
        { "header only", knob.data, 40 },
        { "not a picture", garbage.getData(), (int) garbage.getSize() },
        { "empty", knob.data, 0 },
        { "null", nullptr, 100 },
    };
    for (const auto& c : cases)
        EXPECT_FALSE (EmbeddedImages::decode (c.data, c.size, knob.frames, 2).isValid()) << c.name;
}

TEST (ArtHalving, HalfDrawnAtHalfSizeIsTheFullDrawnThere)
{
    // Both decodes bypass the store, which would hand out one resolution for the two requests.
    const auto full = EmbeddedImages::decode (BinaryData::_K580_background_png, BinaryData::_K580_background_pngSize, 1, 1);
    const auto half = EmbeddedImages::decode (BinaryData::_K580_background_png, BinaryData::_K580_background_pngSize, 1, 2);
    ASSERT_EQ (full.reduction, 1);
    ASSERT_EQ (half.reduction, 2);
    const juce::Rectangle<float> area (0, 0, 372, 689);
    // Both pictures are given the same target area; drawFrame() has to make up for the different
    // resolutions itself.
    const auto fromFull = drawnInto (372, 689, [&] (juce::Graphics& g) { full.drawFrame (g, full.image, area); });
    const auto fromHalf = drawnInto (372, 689, [&] (juce::Graphics& g) { half.drawFrame (g, half.image, area); });
    // Pixel for pixel, but for the last column and row, where JUCE's edge coverage of the
    // scaled-down full picture is a level or two short of opaque.
    const juce::Rectangle<int> inner (0, 0, 371, 688);
    EXPECT_TRUE (samePixels (fromFull.getClippedImage (inner), fromHalf.getClippedImage (inner)));
    EXPECT_LE (compare (fromFull, fromHalf).largest, 3);

    // A knob frame lands where the full one does, at a size a hair under half, and at a
    // fractional place: its edges may differ by a level or two, nothing moves.
    const auto knob = LAFs::SliderLAF::stripFor (1, true);
    const auto fullKnob = EmbeddedImages::decode (knob.data, knob.size, knob.frames, 1);
    const auto halfKnob = EmbeddedImages::decode (knob.data, knob.size, knob.frames, 2);
    const juce::Rectangle<float> spot (3.3f, 2.6f, 88.0f, 88.5f);
    // An error in the frame height would move frame n by n times that error, so frames far down
    // the strip are tried besides the first.
    for (int frame : { 0, 80, 160 })
    {
        SCOPED_TRACE (frame);
        const auto a = drawnInto (96, 96, [&] (juce::Graphics& g) { fullKnob.drawFrame (g, fullKnob.frame (frame), spot); });
        const auto b = drawnInto (96, 96, [&] (juce::Graphics& g) { halfKnob.drawFrame (g, halfKnob.frame (frame), spot); });
        // In full, a frame is drawn exactly as JUCE draws it stretched there.
        const auto plain = drawnInto (96, 96, [&] (juce::Graphics& g) { g.drawImage (fullKnob.frame (frame), spot); });
        EXPECT_TRUE (samePixels (a, plain));
        const auto d = compare (a, b);
        EXPECT_LE (d.largest, 96);   // a frame one painted pixel off differs by 150 and more
        // The largest difference alone would let a faint shift of the whole frame pass, so the
        // number of pixels that differ is limited too.
        EXPECT_LT (d.share, 0.5);
    }
}

TEST (ArtStore, KeepsOneResolutionPerPictureAndNeverGoesCoarser)
{
    juce::Image strip (juce::Image::ARGB, 6, 8, true, juce::SoftwareImageType());
    strip.setPixelAt (5, 7, juce::Colours::red);
    // Static, so the bytes keep their address for the rest of the process, as embedded data does;
    // the store they are handed to outlives this test.
    static const auto png = pngOf (strip);
    // The store is shared by the whole process and may already hold pictures, so the test counts
    // from here.
    const int before = EmbeddedImages::numDecoded();

    const auto first = EmbeddedImages::get (png.getData(), (int) png.getSize(), 2, 2);
    EXPECT_EQ (first.reduction, 2);
    // Two frames of 6 x 4 become 3 x 2 each, one under the other.
    EXPECT_EQ (first.image.getBounds(), juce::Rectangle<int> (0, 0, 3, 4));
    // The same pixel data object, not just equal pixels: the second request was served without
    // decoding.
    EXPECT_EQ (EmbeddedImages::get (png.getData(), (int) png.getSize(), 2, 2).image.getPixelData(), first.image.getPixelData());

    // A finer request replaces the half picture in the store.
    const auto finer = EmbeddedImages::get (png.getData(), (int) png.getSize(), 2, 1);
    EXPECT_EQ (finer.reduction, 1);
    EXPECT_EQ (finer.image.getBounds(), strip.getBounds());

    // Asked for half again, the store hands out the full picture it now holds.
    const auto again = EmbeddedImages::get (png.getData(), (int) png.getSize(), 2, 2);
    // Callers therefore have to read reduction from what they get and cannot take it to be what
    // they asked for.
    EXPECT_EQ (again.reduction, 1);
    EXPECT_EQ (again.image.getPixelData(), finer.image.getPixelData());
    EXPECT_EQ (EmbeddedImages::get (png.getData(), (int) png.getSize()).getPixelData(), finer.image.getPixelData());
    // Two resolutions were decoded, but the full one took the place of the half, so the picture
    // counts once.
    EXPECT_EQ (EmbeddedImages::numDecoded(), before + 1);
}

TEST (ArtStore, OnePictureAskedForInFullBringsTheOthersInFullToo)
{
    juce::Image strip (juce::Image::ARGB, 4, 4, true, juce::SoftwareImageType());
    strip.setPixelAt (1, 2, juce::Colours::blue);
    // The second picture is a scaled copy, which makes it a separate entry with a size of its own.
    static const auto first = pngOf (strip), second = pngOf (strip.rescaled (8, 8));
    ASSERT_EQ (EmbeddedImages::get (first.getData(), (int) first.getSize(), 1, 2).reduction, 2);
    ASSERT_EQ (EmbeddedImages::get (second.getData(), (int) second.getSize(), 2, 2).reduction, 2);
    const int held = EmbeddedImages::numDecoded();

    EXPECT_EQ (EmbeddedImages::get (first.getData(), (int) first.getSize(), 1, 1).reduction, 1);
    // The request is still for half. It comes back in full because the first picture was asked for
    // in full, so the two do not stay at different resolutions.
    const auto other = EmbeddedImages::get (second.getData(), (int) second.getSize(), 2, 2);
    EXPECT_EQ (other.reduction, 1);
    EXPECT_EQ (other.image.getBounds(), juce::Rectangle<int> (0, 0, 8, 8));
    // Going to full swaps the pictures held and adds none.
    EXPECT_EQ (EmbeddedImages::numDecoded(), held);
}

TEST (ArtStore, ReductionFollowsTheDevicePixelsPerPaintedPixel)
{
    struct Case { float height, displayScale; int reduction; };
    // What counts is height times display scale: 689 * 1.25 = 861 needs full art while 700 * 1
    // does not, so the switch lies between 700 and 760 device pixels. A height of 0 falls on the
    // side of full art.
    const Case cases[] = { { 689.0f, 1.0f, 2 }, { 700.0f, 1.0f, 2 }, { 760.0f, 1.0f, 1 }, { 1378.0f, 1.0f, 1 },
                           { 689.0f, 2.0f, 1 }, { 689.0f, 1.25f, 1 }, { 600.0f, 1.0f, 2 }, { 0.0f, 1.0f, 1 } };
    for (const auto& c : cases)
        EXPECT_EQ (EmbeddedImages::reductionForWindow (c.height, c.displayScale), c.reduction) << c.height << " " << c.displayScale;
}

namespace
{
    // Opens the real editor and compares what it paints from half and from full art.
    class EditorArtwork : public EditorTest
    {
    protected:
        void setAllSections (bool on)
        {
            using namespace ControlIds;
            for (const auto* id : { eq1Active, eq2Active, eq3Active, eq4Active, hpActive, lpActive, lsActive, hsActive })
                setPlain (id, on ? 1.0f : 0.0f);
            // The editor and its panel pick up parameter changes in these timers. Calling them by
            // hand makes the next shot show the new state without waiting.
            editor->timerCallback (PluginEditor::controlsTimer);
            editor->panel.timerCallback (PluginGUI::controlsTimer);
        }

        juce::Image shot() { return editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f); }

        std::vector<LAFs::SliderLAF*> stripLooks()
        {
            std::vector<LAFs::SliderLAF*> looks;
            // Keeps the sliders whose look has more than one frame, meaning those drawn from a
            // strip; other children and single-frame looks have no strip resolution to check.
            for (auto* c : editor->panel.getChildren())
                if (auto* s = dynamic_cast<juce::Slider*> (c))
                    if (auto* laf = dynamic_cast<LAFs::SliderLAF*> (&s->getLookAndFeel()); laf != nullptr && laf->getFrameCount() > 1)
                        looks.push_back (laf);
            return looks;
        }

        // The window as this process first shows it (half-resolution art), then, once a window
        // at twice the size has made the store take every picture in full, as it showed it when
        // all art was kept in full: every section lit, then every section off.
        void compareWithFullArt (int width, int height, bool wide, const juce::String& name)
        {
            // The store is the process's: in a run of several tests another may have left the art in full.
            if (EmbeddedImages::get (BinaryData::_K580_background_png, BinaryData::_K580_background_pngSize, 1, 2).reduction == 1)
                GTEST_SKIP() << "the art is already held in full in this process";

            auto& e = openEditor();
            // Switched before the size is set, because the width asked for belongs to the wide
            // shape.
            if (wide)
                e.plotterButton.setToggleState (true, juce::sendNotification);
            e.setSize (width, height);
            ASSERT_EQ (e.getWidth(), width);

            setAllSections (true);
            const auto litHalf = shot();
            // Makes sure the first pictures really come from half art; otherwise the comparison
            // would set full art against itself and prove nothing.
            for (auto* look : stripLooks())
                EXPECT_EQ (look->getStripReduction(), 2) << look->getStyle();
            setAllSections (false);
            const auto dimHalf = shot();

            // At 2 * 689 = 1378 high the window needs full art. The sections are still off from
            // the last shot, so the two shots here paint both states and fetch the pictures of
            // each.
            e.setSize (2 * width, 2 * height);
            shot();
            setAllSections (true);
            shot();
            for (auto* look : stripLooks())
                EXPECT_EQ (look->getStripReduction(), 1) << look->getStyle();

            if (wide)
                e.plotterButton.setToggleState (true, juce::sendNotification);
            // Back at the first size the store keeps the full pictures, so the same small window
            // is now drawn from full art.
            e.setSize (width, height);
            const auto litFull = shot();
            setAllSections (false);
            const auto dimFull = shot();

            for (const auto& [half, full, state] : { std::tuple { litHalf, litFull, "lit" }, std::tuple { dimHalf, dimFull, "off" } })
            {
                SCOPED_TRACE (state);
                const auto d = compare (half, full);
                // Written before the limits are checked, so the pictures are there to look at when
                // a limit fails.
                EXPECT_TRUE (testing_support::writeScreenshot (half, "art_" + name + "_" + state + "_half.png"));
                EXPECT_TRUE (testing_support::writeScreenshot (full, "art_" + name + "_" + state + "_full.png"));
                EXPECT_TRUE (testing_support::writeScreenshot (closeUp (half, full, d.where), "art_" + name + "_" + state + "_closeup.png"));
                std::printf ("%s %s: largest difference %d of 255 (at %d, %d), %.2f %% of pixels differ\n",
                             name.toRawUTF8(), state, d.largest, d.where.x, d.where.y, 100.0 * d.share);
                // The same limit as for a single knob frame above. A few edge pixels may differ
                // strongly, which is why their share is limited separately to 12 %.
                EXPECT_LE (d.largest, 96);
                EXPECT_LT (d.share, 0.12);
            }
            closeEditor();
        }
    };
}

TEST_F (EditorArtwork, NarrowAtDesignSizeShowsWhatTheFullArtShows) { compareWithFullArt (372, 689, false, "372x689"); }
TEST_F (EditorArtwork, WideShowsWhatTheFullArtShows)              { compareWithFullArt (1092, 689, true, "1092x689"); }

TEST_F (EditorArtwork, WindowOpenedAtTwiceTheSizeDecodesInFull)
{
    // Twice 372 x 689, stored before the editor opens so that it starts at this size instead of
    // being resized to it.
    setExtra (744, ExtraKeys::windowWidth);
    setExtra (1378, ExtraKeys::windowHeight);
    auto& e = openEditor();
    // Taken before anything is painted: by now the editor has to have loaded its art at the final
    // resolution.
    const auto decoded = EmbeddedImages::decodedBytes();
    // Guards the checks below: 760 is a height for which the table above gives full art, and a
    // small display could hold the window under that.
    ASSERT_GT (e.getHeight(), 760);   // as tall as the display allows
    for (auto* look : stripLooks())
        EXPECT_EQ (look->getStripReduction(), 1) << look->getStyle();
    shot();
    EXPECT_EQ (EmbeddedImages::decodedBytes(), decoded);   // the first paint decodes nothing more
}

TEST_F (EditorArtwork, InstancesWithoutAWindowDecodeNothing)
{
    // Compared with the count at the end, since other tests in the process may have decoded
    // pictures already.
    const int before = EmbeddedImages::numDecoded();
    juce::MemoryBlock state;
    processor->getStateInformation (state);
    PluginProcessor second;
    // Restoring a state, preparing and processing is what a host does with an instance whose
    // window stays closed; none of it may touch the artwork.
    second.setStateInformation (state.getData(), (int) state.getSize());
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    second.prepareToPlay (48000.0, 256);
    second.processBlock (buffer, midi);
    EXPECT_EQ (EmbeddedImages::numDecoded(), before);
}
