#pragma once

// The knob and slot film strips: sizes, frame counts and looks, shared by the strip painters and
// by the panel, which prints each control's scale to match its strip.

#include "Geometry.h"

namespace strips
{
    struct KnobStrip
    {
        int style;
        const char* file;
        int frameWidth, frameHeight, frames;
        juce::Colour tint;        // anodised ring on the cap
        juce::Colour pointer;
    };

    inline const KnobStrip knobStrips[] = {
        { 1,  "KB1.png", 177, 178, 161, art::colours::blue,      art::colours::legend },
        { 2,  "KB2.png", 155, 156, 161, art::colours::blue,      art::colours::legend },
        { 3,  "KB3.png", 143, 142, 161, art::colours::cyanGreen, art::colours::legend },
        { 4,  "KB4.png", 129, 129, 161, art::colours::cyanGreen, art::colours::legend },
        { 9,  "KM1.png", 100, 74,  121, art::colours::amber,     art::colours::legend },
        { 13, "KM2.png", 100, 74,  121, art::colours::accentRed, art::colours::accentRed.brighter (0.3f) },
        { 15, "KS1.png", 105, 105, 131, art::colours::amber,     art::colours::legend },
        { 17, "KS2.png", 104, 105, 131, art::colours::amber,     art::colours::legend },
    };

    struct SlotStrip
    {
        int style;
        const char* fileStem;     // stem + "D.png" dark, stem + "L.png" lit
        int frameWidth, frameHeight, frames;
        geometry::SlotBend bend;
        float controlHeight, frameTop;
        juce::Colour glow;

        geometry::SlotShape shape() const
        {
            auto s = geometry::slotShape (bend, frameWidth, controlHeight, frameTop);
            // The filter slots' upper ends run under their on/off switches: their heads stop short of
            // it, so the top steps' ticks and legends print below the switch where they can be read.
            if (style == 10 || style == 11)
                s.startMargin = style == 10 ? 0.2f : 0.27f;
            return s;
        }
    };

    inline const SlotStrip slotStrips[] = {
        { 5,  "SL1", 124, 236, 92, geometry::SlotBend::right, 236.0f, 0.0f,  art::colours::blue },
        { 6,  "SL2", 119, 214, 82, geometry::SlotBend::right, 214.0f, 0.0f,  art::colours::blue },
        { 7,  "SL3", 121, 203, 72, geometry::SlotBend::right, 203.0f, 0.0f,  art::colours::cyanGreen },
        { 8,  "SL4", 119, 194, 72, geometry::SlotBend::right, 194.0f, 0.0f,  art::colours::cyanGreen },
        { 10, "SL5", 124, 236, 92, geometry::SlotBend::left,  236.0f, 0.0f,  art::colours::amber },
        { 11, "SL6", 119, 194, 72, geometry::SlotBend::left,  194.0f, 0.0f,  art::colours::amber },
        { 12, "SL7", 214, 109, 91, geometry::SlotBend::sag,   135.0f, -0.5f, art::colours::accentRed },
        { 16, "SL8", 109, 161, 54, geometry::SlotBend::right, 161.0f, 0.0f,  art::colours::amber },
        { 18, "SL9", 109, 161, 54, geometry::SlotBend::left,  161.0f, 0.0f,  art::colours::amber },
    };

    inline const KnobStrip& knob (int style)
    {
        for (auto& k : knobStrips) if (k.style == style) return k;
        return knobStrips[0];
    }

    inline const SlotStrip& slot (int style)
    {
        for (auto& s : slotStrips) if (s.style == style) return s;
        return slotStrips[0];
    }

    juce::Image paintKnobStrip (const KnobStrip& spec);
    juce::Image paintTrimmerStrip();
    juce::Image paintSlotStrip (const SlotStrip& spec, bool lit);
}
