// Curved slot sliders: a raised track plate with a recessed channel, a glow that fills the channel
// from the minimum end up to a slotted steel screw head riding in it.

#include "Strips.h"

namespace strips
{
    // Turns one slot's spec into a film strip whose frames run from the control's minimum to its
    // maximum. The track and the screw head are the same in all frames, so each is painted once
    // into its own image. The painter handed to art::renderStrip then layers track, glow, head
    // shadow, head and screw slot, in that order, for the frame it is given. One curve position,
    // worked out from the frame number, sets both where the glow ends and where the head sits. The
    // lit flag changes the glow and nothing else.
    juce::Image paintSlotStrip (const SlotStrip& spec, bool lit)
    {
        const auto shape = spec.shape();
        const auto& curve = shape.curve;
        const auto fullPath = curve.pathBetween (0.0f, 1.0f);
        const int w = spec.frameWidth, h = spec.frameHeight;

        auto track = art::makeImage (w, h);
        {
            juce::Graphics g (track);
            juce::Path plate;
            // The stroke is turned into an outline, so that the plate can be shaded, filled and
            // edged as a closed shape.
            juce::PathStrokeType (19.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (plate, fullPath);
            art::drawShadow (g, plate, 2.0f, 2.0f, 0.8f);
            const auto b = plate.getBounds();
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3a3e44), b.getX(), b.getY(),
                                                     juce::Colour (0xff1f2125), b.getRight(), b.getBottom(), false));
            g.fillPath (plate);
            g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.35f), b.getX(), b.getY(),
                                                     juce::Colours::black.withAlpha (0.5f), b.getRight(), b.getBottom(), false));
            g.strokePath (plate, juce::PathStrokeType (1.0f));

            juce::Path channel;
            juce::PathStrokeType (8.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (channel, fullPath);
            g.setColour (juce::Colour (0xff050607));
            g.fillPath (channel);
            art::drawRecess (g, channel, 1.6f, 1.0f);
        }

        // Narrow frames get a smaller head: a 109 pixel side gives 9.81, while 124 would give
        // 11.16 and is held at 10.5.
        const float headRadius = juce::jmin (10.5f, (float) juce::jmin (w, h) * 0.09f);
        // Always even, so headCentre is a whole number: radius 10.5 gives a box of 30 and a centre
        // of 15, with 4.5 pixels to spare around the disc.
        const int headBox = (int) std::ceil (headRadius) * 2 + 8;
        const float headCentre = (float) headBox * 0.5f;
        auto head = art::makeImage (headBox, headBox);
        art::drawSpunMetalDisc (head, headCentre, headCentre, headRadius, juce::Colour (0xffa7abb1), 0.9f, (unsigned) spec.style * 31u);
        {
            juce::Graphics g (head);
            juce::Path rim;
            rim.addEllipse (headCentre - headRadius + 0.5f, headCentre - headRadius + 0.5f, 2.0f * headRadius - 1.0f, 2.0f * headRadius - 1.0f);
            g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.7f), 0.0f, 0.0f,
                                                     juce::Colours::black.withAlpha (0.7f), (float) headBox, (float) headBox, false));
            g.strokePath (rim, juce::PathStrokeType (1.0f));
        }
        juce::Path headDisc;
        headDisc.addEllipse (-headRadius, -headRadius, 2.0f * headRadius, 2.0f * headRadius);

        const auto glowColour = lit ? spec.glow.brighter (0.25f) : spec.glow.withMultipliedSaturation (0.6f).withMultipliedBrightness (0.42f);

        return art::renderStrip (w, h, spec.frames, [&] (juce::Graphics& g, int frame)
        {
            // Dividing by frames - 1 makes the last frame exactly 1 (91 / 91 for 92 frames), so a
            // strip needs at least two frames.
            const float proportion = (float) frame / (float) (spec.frames - 1);
            const float at = geometry::slotPosition (shape, proportion);
            const float minimumEnd = shape.minimumAtStart ? 0.0f : 1.0f;
            g.drawImageAt (track, 0, 0);

            const auto filled = curve.pathBetween (minimumEnd, at);
            auto stroke = [&] (float width, juce::Colour c)
            {
                g.setColour (c);
                g.strokePath (filled, juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
            };
            if (lit)
            {
                // Widest and faintest first, since each stroke covers the one before. The first
                // two are wider than the 8 pixel channel and spill onto the plate; the 5.5 one
                // stays inside it.
                stroke (15.0f, glowColour.withAlpha (0.10f));
                stroke (10.0f, glowColour.withAlpha (0.22f));
                stroke (5.5f, glowColour);
                stroke (1.6f, glowColour.interpolatedWith (juce::Colours::white, 0.6f).withAlpha (0.85f));
            }
            else
            {
                stroke (5.0f, glowColour.withAlpha (0.9f));
            }

            const auto p = curve.at (at);
            const auto n = curve.normalAt (at);
            {
                // A copy, because applyTransform changes the path in place and headDisc must stay
                // centred on the origin for the next frame.
                juce::Path s = headDisc;
                s.applyTransform (juce::AffineTransform::translation (p.x, p.y));
                art::drawShadow (g, s, 2.6f, 2.2f, 0.85f);
            }
            g.drawImageAt (head, juce::roundToInt (p.x - headCentre), juce::roundToInt (p.y - headCentre));
            // The head image lands on whole pixels, so the slot is centred on the rounded place:
            // with p.x 50.3 and headCentre 15 the image goes to 35 and the slot to 50. Using p
            // would let it wander within the head.
            const juce::Point<float> c ((float) juce::roundToInt (p.x - headCentre) + headCentre,
                                        (float) juce::roundToInt (p.y - headCentre) + headCentre);
            // Laid along the curve's normal, so the slot turns as the head travels round the bend.
            juce::Line<float> slotLine (c - n * (headRadius * 0.78f), c + n * (headRadius * 0.78f));
            g.setColour (juce::Colour (0xff101113));
            g.drawLine (slotLine, 2.6f);
            g.setColour (juce::Colours::white.withAlpha (0.35f));
            g.drawLine (slotLine.withShortenedStart (1.0f).withShortenedEnd (1.0f).toFloat(), 0.5f);
        });
    }
}
