// Machined knobs: a spun-metal skirt with a printed pointer line, a knurled black body and a spun
// aluminium cap with an engraved, filled pointer. Only the pointer and the knurls turn; the metal
// reflections and every shadow stay put under the fixed light.

#include "Strips.h"

namespace strips
{
    namespace
    {
        juce::Path disc (float cx, float cy, float r)
        {
            juce::Path p;
            p.addEllipse (cx - r, cy - r, 2.0f * r, 2.0f * r);
            return p;
        }

        // Builds the bar pointing straight up from the origin, spanning radii `inner` to `outer`,
        // then rotates it clockwise and moves it to `c`. Rotation has to come before the
        // translation, or the bar would swing round the frame's corner. The angle convention
        // matches geometry::onDial.
        juce::Path bar (juce::Point<float> c, float angle, float inner, float outer, float width)
        {
            juce::Path p;
            p.addRoundedRectangle (-0.5f * width, -outer, width, outer - inner, 0.5f * width);
            p.applyTransform (juce::AffineTransform::rotation (angle).translated (c.x, c.y));
            return p;
        }

        // The parts of a knob that do not turn, painted once per strip.
        struct StaticLayers
        {
            juce::Image below;    // cast shadow and skirt
            juce::Image body;     // body shadow on the skirt and the body's side
            juce::Image cap;      // spun cap with its chamfer and tinted ring
        };

        // Returns three layers instead of one picture because turning parts go between them:
        // paintKnobStrip slips the skirt pointer under `body` and the knurls under `cap`.
        StaticLayers paintStaticLayers (const KnobStrip& spec, const geometry::KnobShape& k)
        {
            StaticLayers layers { art::makeImage (spec.frameWidth, spec.frameHeight),
                                  art::makeImage (spec.frameWidth, spec.frameHeight),
                                  art::makeImage (spec.frameWidth, spec.frameHeight) };
            // Depends on the style alone, so repeated runs pass the same seeds; the cap adds 5 to
            // differ from its skirt.
            const unsigned seed = (unsigned) spec.style * 977u;
            {
                juce::Graphics g (layers.below);
                // The shadow goes down before the metal disc, which covers its middle and leaves
                // only the part that falls outside the skirt.
                art::drawShadow (g, disc (k.cx, k.cy, k.skirt), k.skirt * 0.10f, k.skirt * 0.07f, 0.85f);
            }
            art::drawSpunMetalDisc (layers.below, k.cx, k.cy, k.skirt, juce::Colour (0xff55595f), 0.55f, seed);
            {
                juce::Graphics g (layers.below);
                // Skirt chamfer: bright toward the light, dark away from it.
                g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.45f), k.cx - k.skirt * 0.6f, k.cy - k.skirt * 0.8f,
                                                         juce::Colours::black.withAlpha (0.55f), k.cx + k.skirt * 0.6f, k.cy + k.skirt * 0.8f, false));
                // A 1.6 px stroke centred 0.9 px inside the edge covers 1.7 to 0.1 px inside it,
                // so the chamfer never spills past the skirt.
                g.strokePath (disc (k.cx, k.cy, k.skirt - 0.9f), juce::PathStrokeType (1.6f));
                g.setColour (juce::Colours::black.withAlpha (0.6f));
                g.strokePath (disc (k.cx, k.cy, k.skirt), juce::PathStrokeType (0.8f));
            }
            {
                juce::Graphics g (layers.body);
                // This shadow belongs to the body layer, not the skirt layer, so that it also
                // darkens the inner end of the skirt pointer drawn between the two.
                art::drawShadow (g, disc (k.cx, k.cy, k.body), k.body * 0.10f, k.body * 0.09f, 0.8f);
                g.setGradientFill (juce::ColourGradient (juce::Colour (0xff45484d), k.cx - k.body * 0.7f, k.cy - k.body * 0.7f,
                                                         juce::Colour (0xff0b0c0d), k.cx + k.body * 0.7f, k.cy + k.body * 0.7f, false));
                g.fillPath (disc (k.cx, k.cy, k.body));
                g.setColour (juce::Colours::black.withAlpha (0.8f));
                g.strokePath (disc (k.cx, k.cy, k.body), juce::PathStrokeType (0.9f));
            }
            art::drawSpunMetalDisc (layers.cap, k.cx, k.cy, k.cap, juce::Colour (0xffaeb2b8), 1.0f, seed + 5u);
            {
                juce::Graphics g (layers.cap);
                g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.8f), k.cx - k.cap * 0.6f, k.cy - k.cap * 0.8f,
                                                         juce::Colours::black.withAlpha (0.5f), k.cx + k.cap * 0.6f, k.cy + k.cap * 0.8f, false));
                g.strokePath (disc (k.cx, k.cy, k.cap - 0.7f), juce::PathStrokeType (1.2f));
                g.setColour (spec.tint.withAlpha (0.85f));
                // The ring is 7% of the cap radius wide but at least 1.2 px, a floor that takes
                // over for caps under about 17 px.
                g.strokePath (disc (k.cx, k.cy, k.cap * 0.80f), juce::PathStrokeType (juce::jmax (1.2f, k.cap * 0.07f)));
                g.setColour (juce::Colours::black.withAlpha (0.35f));
                // A thin dark line at 0.85 of the cap radius, just outside the tinted ring, whose
                // outer edge lies at 0.835 when the floor is not in use.
                g.strokePath (disc (k.cx, k.cy, k.cap * 0.80f + k.cap * 0.05f), juce::PathStrokeType (0.6f));
                // Soft specular bloom toward the light.
                juce::ColourGradient bloom (juce::Colours::white.withAlpha (0.28f), k.cx - k.cap * 0.35f, k.cy - k.cap * 0.5f,
                                            juce::Colours::white.withAlpha (0.0f), k.cx - k.cap * 0.35f + k.cap * 0.7f, k.cy - k.cap * 0.5f, true);
                // The gradient is radial, centred up and left of the middle, and fades out over
                // 0.7 of the cap radius. It is painted last so it also lies over the tinted ring.
                g.setGradientFill (bloom);
                g.fillPath (disc (k.cx, k.cy, k.cap));
            }
            return layers;
        }

        // The ridges start from `angle` and so turn with the knob, while their brightness is
        // worked out afresh from the fixed light. A highlight therefore stays in place as ridges
        // pass through it.
        void paintKnurls (juce::Graphics& g, const geometry::KnobShape& k, float angle)
        {
            // About 0.9 ridges per pixel of body radius, held between 24 and 48: a radius of 20
            // gives 18, raised to 24, and 40 gives 36. Each ridge takes 42% of its share of the
            // rim, about 2.9 px in the second case.
            const int count = juce::jlimit (24, 48, juce::roundToInt (k.body * 0.9f));
            const float width = juce::MathConstants<float>::twoPi * k.body / (float) count * 0.42f;
            for (int i = 0; i < count; ++i)
            {
                const float a = angle + juce::MathConstants<float>::twoPi * (float) i / (float) count;
                const juce::Point<float> dir (std::sin (a), -std::cos (a));
                // Positive when the ridge points towards the light. Ridges pointing away are
                // clamped to zero below and keep the base alpha of 0.05.
                const float facing = dir.x * art::lightDirection.x + dir.y * art::lightDirection.y;
                g.setColour (juce::Colours::white.withAlpha (0.05f + 0.22f * juce::jmax (0.0f, facing)));
                g.fillPath (bar ({ k.cx, k.cy }, a, k.cap + 0.8f, k.body - 0.8f, width));
                g.setColour (juce::Colours::black.withAlpha (0.45f));
                // An angle of width / body moves the dark bar one ridge width along the rim, so
                // this half-width groove falls clockwise of the ridge without covering it.
                g.fillPath (bar ({ k.cx, k.cy }, a + width / k.body, k.cap + 0.8f, k.body - 0.8f, width * 0.5f));
            }
        }

        // Called twice per frame, because the skirt line and the cap pointer lie at different
        // depths with the body between them.
        void paintPointers (juce::Graphics& g, const KnobStrip& spec, const geometry::KnobShape& k, float angle, bool onSkirt)
        {
            const juce::Point<float> c (k.cx, k.cy);
            if (onSkirt)
            {
                auto line = bar (c, angle, k.body + 1.0f, k.skirt - 2.0f, juce::jmax (1.6f, k.skirt * 0.05f));
                g.setColour (juce::Colours::black.withAlpha (0.5f));
                // The shift is applied after the bar has been rotated, so the dark copy falls down
                // and to the right at every knob position.
                g.fillPath (line, juce::AffineTransform::translation (0.4f, 0.7f));
                g.setColour (spec.pointer);
                g.fillPath (line);
                return;
            }
            const float w = juce::jmax (1.8f, k.cap * 0.11f);
            // The groove is 1.4 px wider than the filling and 4% of the cap radius longer at each
            // end, which leaves a dark rim showing around the pointer.
            auto groove = bar (c, angle, k.cap * 0.18f, k.cap * 0.93f, w + 1.4f);
            g.setColour (juce::Colours::black.withAlpha (0.7f));
            g.fillPath (groove);
            g.setColour (juce::Colours::white.withAlpha (0.35f));
            g.strokePath (groove, juce::PathStrokeType (0.5f), juce::AffineTransform::translation (0.5f, 0.6f));
            g.setColour (spec.pointer);
            g.fillPath (bar (c, angle, k.cap * 0.22f, k.cap * 0.89f, w));
        }
    }

    juce::Image paintKnobStrip (const KnobStrip& spec)
    {
        const auto k = geometry::knobShape (spec.frameWidth, spec.frameHeight);
        const auto layers = paintStaticLayers (spec, k);
        // The lambda borrows the spec, shape and layers by reference, so it must not be kept after
        // this function returns.
        return art::renderStrip (spec.frameWidth, spec.frameHeight, spec.frames, [&] (juce::Graphics& g, int frame)
        {
            // Dividing by frames - 1 makes the last frame reach the end of the sweep exactly, so a
            // strip needs at least two frames. With 101 frames, frame 50 gives 0.5 and points
            // straight up.
            const float angle = geometry::knobAngle ((float) frame / (float) (spec.frames - 1));
            g.drawImageAt (layers.below, 0, 0);
            paintPointers (g, spec, k, angle, true);
            g.drawImageAt (layers.body, 0, 0);
            paintKnurls (g, k, angle);
            g.drawImageAt (layers.cap, 0, 0);
            paintPointers (g, spec, k, angle, false);
        });
    }

    // Uses its own 270 degree sweep instead of geometry::knobAngle; the trim ticks in
    // paintBackground repeat the same -135 to 135 degrees and must change together with it.
    juce::Image paintTrimmerStrip()
    {
        constexpr int w = 70, h = 34, frames = 140;
        const float cx = 35.0f, cy = 17.0f, r = 12.5f;
        auto head = art::makeImage (w, h);
        {
            juce::Graphics g (head);
            juce::Path countersink = disc (cx, cy, r + 2.5f);
            g.setColour (juce::Colour (0xff0d0e10));
            g.fillPath (countersink);
            art::drawRecess (g, countersink, 1.5f, 1.0f);
            art::drawShadow (g, disc (cx, cy, r), 1.2f, 1.2f, 0.8f);
        }
        art::drawSpunMetalDisc (head, cx, cy, r, juce::Colour (0xff9fa3a9), 0.9f, 4242u);
        {
            juce::Graphics g (head);
            g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.6f), cx - r, cy - r,
                                                     juce::Colours::black.withAlpha (0.6f), cx + r, cy + r, false));
            g.strokePath (disc (cx, cy, r - 0.6f), juce::PathStrokeType (1.0f));
        }
        return art::renderStrip (w, h, frames, [&] (juce::Graphics& g, int frame)
        {
            // Frame 139 lands on +135 degrees, and neighbouring frames are about 1.9 degrees
            // apart.
            const float angle = juce::degreesToRadians (-135.0f + 270.0f * (float) frame / (float) (frames - 1));
            g.drawImageAt (head, 0, 0);
            const juce::Point<float> c (cx, cy);
            juce::Path slot;
            // Centred on the origin, so the slot turns about its own middle; it is 21.5 px long on
            // a 25 px head.
            slot.addRoundedRectangle (-1.6f, -r * 0.86f, 3.2f, 2.0f * r * 0.86f, 1.0f);
            slot.applyTransform (juce::AffineTransform::rotation (angle).translated (c.x, c.y));
            g.setColour (juce::Colour (0xff101113));
            g.fillPath (slot);
            g.setColour (juce::Colours::white.withAlpha (0.4f));
            g.strokePath (slot, juce::PathStrokeType (0.5f), juce::AffineTransform::translation (0.5f, 0.6f));
            // Index mark at the pointing end of the slot.
            g.setColour (art::colours::accentRed);
            auto tip = geometry::onDial (c, r * 0.62f, angle);
            // The slot looks the same after half a turn, so this dot shows which end points. It is
            // moved 2.6 px across the slot, to the clockwise side, and the 1.7 is its radius,
            // taken off to get the ellipse's corner.
            g.fillEllipse (tip.x - 1.7f + 2.6f * std::cos (angle), tip.y - 1.7f + 2.6f * std::sin (angle), 3.4f, 3.4f);
        });
    }
}
