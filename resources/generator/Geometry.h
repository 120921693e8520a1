#pragma once

// Where the panel's controls sit, in pixels of the 744 x 1378 panel artwork, and the shapes the
// film strips and the printed scales must agree on (knob sweep, slot curves). The editor lays its
// controls out on the same grid, so the printed legends line up with the live controls.

#include "ArtKit.h"

#include <cmath>

namespace geometry
{
    struct Box { int x, y, w, h; };

    // Knob sweep: frame 0 points 150 degrees left of straight up, the last frame 150 degrees right.
    constexpr float sweepDegrees = 300.0f;

    inline float knobAngle (float proportion)   // radians clockwise from straight up
    {
        return juce::degreesToRadians (-0.5f * sweepDegrees + sweepDegrees * juce::jlimit (0.0f, 1.0f, proportion));
    }

    inline juce::Point<float> onDial (juce::Point<float> centre, float radius, float angle)
    {
        return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
    }

    // A knob inside its frame.
    struct KnobShape { float cx, cy, skirt, body, cap; };

    inline KnobShape knobShape (int frameWidth, int frameHeight)
    {
        const float w = (float) frameWidth, h = (float) frameHeight;
        const float r = juce::jmin (w, h);
        if (w > h * 1.2f)   // small knobs in a wide, short frame
            return { w * 0.5f, h * 0.5f, r * 0.38f, r * 0.28f, r * 0.23f };
        return { w * 0.5f, h * 0.5f, r * 0.385f, r * 0.275f, r * 0.225f };
    }

    // Vertical offset factor of a style's picture inside its control (room for the value box).
    inline float pictureLift (int style)
    {
        switch (style)
        {
            case 1: case 2: case 3: case 4: case 9: case 12: case 13: return 0.8f;
            case 15: case 17: return 0.75f;
            case 19: return 0.5f;
            default: return 1.0f;
        }
    }

    // Top-left of a frame drawn into a control of the given box, panel pixels.
    inline juce::Point<float> frameOrigin (const Box& b, int style, int frameWidth, int frameHeight)
    {
        const float wI = (float) b.w, hI = wI * (float) frameHeight / (float) frameWidth;
        return { (float) b.x + 0.5f * (float) b.w - 0.5f * wI,
                 (float) b.y + pictureLift (style) * 0.5f * (float) b.h - 0.5f * hI };
    }

    // Slot sliders: the curve of the channel, in frame pixels, and which end is the minimum.
    // The screw head travels this share of the channel at each end, so it stays inside the frame.
    constexpr float slotMargin = 0.035f;

    struct SlotShape
    {
        art::Curve curve;
        bool minimumAtStart;
        float startMargin = slotMargin;   // unused channel at the curve's start
        float endMargin = slotMargin;
    };

    enum class SlotBend { left, right, sag };

    // controlHeight and frameTop: the control's height and where the frame's top lies in it (the
    // Tremor strip is shorter than its control and drawn lifted).
    inline SlotShape slotShape (SlotBend bend, int frameWidth, float controlHeight, float frameTop)
    {
        const float w = (float) frameWidth;
        auto p = [&] (float fx, float fy) { return juce::Point<float> (fx * w, fy * controlHeight - frameTop); };
        switch (bend)
        {
            case SlotBend::left:   // channel bowing to the left
                return { art::Curve (p (0.8f, 0.05f), p (0.3f, 0.2f), p (0.3f, 0.6f), p (0.7f, 0.85f)), false };
            case SlotBend::right:
                return { art::Curve (p (0.2f, 0.05f), p (0.7f, 0.2f), p (0.7f, 0.6f), p (0.3f, 0.85f)), false };
            case SlotBend::sag:
            default:
                return { art::Curve (p (0.1f, 0.15f), p (0.3f, 0.55f), p (0.7f, 0.55f), p (0.93f, 0.2f)), true };
        }
    }

    inline float slotPosition (const SlotShape& s, float proportion)
    {
        const float p = juce::jlimit (0.0f, 1.0f, proportion);
        const float span = 1.0f - s.startMargin - s.endMargin;
        return s.minimumAtStart ? s.startMargin + p * span : 1.0f - s.endMargin - p * span;
    }

    // Controls of the panel (panel pixels), as the editor places them.
    namespace panel
    {
        inline constexpr Box lpSwitch { 166, 136, 65, 38 }, lpf { 141, 164, 119, 194 };
        inline constexpr Box hbSwitch { 306, 130, 120, 54 }, hbFreq { 307, 187, 129, 160 }, hbType { 477, 133, 120, 42 },
                             hbGain { 483, 165, 119, 194 }, hbStep { 575, 235, 45, 45 };
        inline constexpr Box mix { 163, 435, 100, 125 }, voicing { 67, 435, 100, 125 };
        inline constexpr Box hmbSwitch { 300, 341, 120, 54 }, hmbFreq { 300, 398, 143, 176 }, hmbType { 496, 346, 120, 42 },
                             hmbGain { 506, 381, 121, 203 }, hmbStep { 598, 452, 45, 45 };
        inline constexpr Box mainOut { 67, 574, 100, 125 }, trimOut { 161, 595, 70, 70 };
        inline constexpr Box levelMeter { 82, 720, 170, 48 }, meterOut { 179, 700, 69, 53 }, meterIn { 84, 700, 69, 53 };
        inline constexpr Box lmbSwitch { 297, 564, 120, 54 }, lmbFreq { 294, 623, 155, 192 }, lmbType { 517, 569, 120, 42 },
                             lmbGain { 532, 605, 119, 214 }, lmbStep { 625, 683, 45, 45 };
        inline constexpr Box hpSwitch { 101, 810, 65, 38 }, hpf { 59, 838, 124, 236 };
        inline constexpr Box lbSwitch { 310, 803, 120, 54 }, lbFreq { 283, 861, 177, 219 }, lbType { 538, 808, 120, 42 },
                             lbGain { 557, 843, 124, 236 }, lbStep { 655, 931, 45, 45 };
        inline constexpr Box tremor { 260, 1079, 214, 135 };
        inline constexpr Box lsSwitch { 68, 1102, 160, 38 }, lsGain { 39, 1130, 109, 161 }, lsFreq { 148, 1149, 105, 140 };
        inline constexpr Box hsFreq { 491, 1149, 104, 140 }, hsSwitch { 518, 1103, 160, 38 }, hsGain { 596, 1130, 109, 161 };
        inline constexpr Box bypass { 8, 7, 45, 38 }, polarity { 88, 335, 56, 56 }, os { 56, 7, 45, 38 };
        inline constexpr Box hammer { 8, 1336, 45, 38 }, dualMono { 8, 1295, 45, 38 };
        inline constexpr Box ab { 524, 7, 80, 38 }, copy { 609, 7, 56, 38 }, menu { 684, 7, 46, 38 };
        inline constexpr Box hpfPosition { 168, 791, 56, 84 }, plotter { 692, 607, 26, 82 };
        inline constexpr Box presetBar { 0, 8, 744, 37 };
        inline constexpr Box helpBox { 65, 1296, 670, 76 };
    }
}
