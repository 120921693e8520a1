/*
 * Holds control values as two parallel lists, ids and values, and answers questions about them
 * with a fallback for whatever is absent. The accessors rest on find(); those for a band first
 * turn its number, 0 to 3, into an ID through the tables below. fillOrder() lists IDs, each marked
 * as a value or a switch.
 */
#include "engine/ControlSnapshot.h"

#include "engine/ControlIds.h"

namespace
{
    constexpr const char* bandGainIds[]  { ControlIds::eq1Gain, ControlIds::eq2Gain, ControlIds::eq3Gain, ControlIds::eq4Gain };
    constexpr const char* bandFreqIds[]  { ControlIds::eq1Freq, ControlIds::eq2Freq, ControlIds::eq3Freq, ControlIds::eq4Freq };
    constexpr const char* bandTypeIds[]  { ControlIds::lbType, ControlIds::lmbType, ControlIds::hmbType, ControlIds::hbType };
    constexpr const char* bandSwitchIds[] { ControlIds::eq1Active, ControlIds::eq2Active, ControlIds::eq3Active, ControlIds::eq4Active };

    bool isBand (int band) noexcept { return band >= 0 && band < 4; }
}

// Duplicates are not checked: a second value for the same ID is stored, but find() keeps returning
// the first until clear().
void ControlSnapshot::add (const juce::String& id, float value)
{
    ids.add (id);
    values.add (value);
}

void ControlSnapshot::clear()
{
    ids.clear();
    values.clear();
}

std::optional<float> ControlSnapshot::find (const juce::String& id) const
{
    const auto index = ids.indexOf (id, false);

    if (index < 0 || index >= values.size())
        return {};

    return values.getUnchecked (index);
}

float ControlSnapshot::valueOr (const juce::String& id, float whenAbsent) const
{
    return find (id).value_or (whenAbsent);
}

bool ControlSnapshot::isOn (const juce::String& id, bool whenAbsent) const
{
    const auto v = find (id);
    // Exactly 0.5 counts as off.
    return v.has_value() ? *v > 0.5f : whenAbsent;
}

int ControlSnapshot::getBandType (int band) const
{
    if (! isBand (band))
        return 2;

    const auto v = find (bandTypeIds[band]);

    if (! v.has_value())
        return 2;

    // Picks the nearest type and clamps: 0.4 gives 0, 0.5 gives 1, and 1.5 or more gives 2, the
    // same as a missing value.
    return *v < 0.5f ? 0 : (*v < 1.5f ? 1 : 2);
}

// A band outside 0 to 3 counts as active, though its gain and frequency read as 0.
bool ControlSnapshot::isBandActive (int band) const
{
    return ! isBand (band) || isOn (bandSwitchIds[band], true);
}

float ControlSnapshot::getBandGain (int band) const
{
    return isBand (band) ? valueOr (bandGainIds[band], 0.0f) : 0.0f;
}

float ControlSnapshot::getBandFrequency (int band) const
{
    return isBand (band) ? valueOr (bandFreqIds[band], 0.0f) : 0.0f;
}

const std::array<ControlSnapshot::Entry, 40>& ControlSnapshot::fillOrder()
{
    using namespace ControlIds;
    constexpr auto v = Reading::value;
    constexpr auto s = Reading::switchState;

    // Holds 38 host parameters and two ExtraKeys settings; infoDump, bypass, lsActive and hsActive
    // are not among them. The size is part of the return type, so a new entry changes the
    // declaration too.
    static const std::array<Entry, 40> order {{
        { lsGain, v }, { lsFreq, v }, { hsGain, v }, { hsFreq, v },
        { eq1Active, s }, { eq2Active, s }, { eq3Active, s }, { eq4Active, s },
        { eq1Gain, v }, { eq2Gain, v }, { eq3Gain, v }, { eq4Gain, v },
        { eq1Freq, v }, { eq2Freq, v }, { eq3Freq, v }, { eq4Freq, v },
        { lbType, v }, { lmbType, v }, { hmbType, v }, { hbType, v },
        { hpActive, s }, { lpActive, s }, { hpFreq, v }, { lpFreq, v },
        { hpfPosition, s }, { hammerActive, s }, { mainOut, v }, { trimOut, v },
        { voicing, v }, { tremorGain, v }, { oversampling, s }, { mix, v },
        { polarity, s }, { dualMono, s }, { ExtraKeys::ioMeterMode, s },
        { lbStep, v }, { lmbStep, v }, { hmbStep, v }, { hbStep, v },
        { ExtraKeys::plotter, s }
    }};

    return order;
}
