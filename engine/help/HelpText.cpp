/*
 * Turns a control and a snapshot of the current settings into up to two short lines that explain
 * what the control does at its present value. An id is first mapped to a number, and that number
 * selects a helper for its family: band, shelf, filter, output or other. The helper compares the
 * snapshot's values with fixed limits and picks from constant texts, so the same number and
 * snapshot give the same help. A number without help yields an empty result, and a last step can
 * flatten title and lines into one string. The numbering is shared by the id table, the band
 * lookup and the dispatch, so these have to change together.
 */
#include "engine/help/HelpText.h"

#include "engine/ControlIds.h"

#include <cmath>

namespace
{
    using namespace ControlIds;

    // Gains and voicing within this of zero read as "not set".
    constexpr float zeroBand = 0.0001f;

    // A pair of texts whose meaning depends on the table that holds it: boost and cut, band on and
    // band off, or low shelf and high shelf. The comment above each table gives the order.
    struct Lines { const char* line1; const char* line2; };

    HelpText make (const char* line1, const char* line2 = "")
    {
        // Sets the two lines and leaves the first member empty. With one argument the second line
        // is an empty string, which joined() then skips together with its space.
        return { {}, line1, line2 };
    }

    /** A stepped control's position: the nearest step, 0 when the snapshot has no entry. */
    int stepOf (const ControlSnapshot& s, const char* id)
    {
        // Rounding matters because steps arrive as floats: 2.9999 has to read as step 3, where a
        // plain cast would give 2. A missing entry becomes 0, which the high-pass texts take as
        // off and the low-pass texts as the heaviest filtering.
        const auto v = s.find (id);
        return v.has_value() ? (int) std::lroundf (*v) : 0;
    }

    //==============================================================================
    HelpText bandGain (const ControlSnapshot& s, int band)
    {
        // band and type are used as table subscripts without a check, so band has to be 0 to 3 and
        // type 0 to 2. build() calls this for indices 0 to 7, for which bandOfIndex() stays in
        // that range.
        const auto g = s.getBandGain (band);
        const auto on = s.isBandActive (band);
        const auto type = s.getBandType (band);

        // A flat band has no direction yet, so the text explains both. This has to come before the
        // tables below, which know only boost and cut: a gain of 0.00005 would otherwise read as a
        // boost or a cut.
        if (std::abs (g) <= zeroBand)
        {
            // { on line 1, on line 2, off line 1, off line 2 }
            static constexpr const char* flat[4][4] {
                { "Boost: lifts weight", "Cut: removes buildup", "+ve: adds low-end color", "-ve: cleans up" },
                { "Boost: adds body", "Cut: reduces buildup", "+ve: adds body color", "-ve: cleans up" },
                { "Boost: adds presence", "Cut: reduces bite", "+ve: adds presence color", "-ve: cleans up" },
                { "Boost: lifts brightness", "Cut: reduces harshness", "+ve: adds top-end color", "-ve: cleans up" },
            };
            const auto* row = flat[band];
            return on ? make (row[0], row[1]) : make (row[2], row[3]);
        }

        // [band][type] = { boost, cut }
        static constexpr Lines bandOn[4][3] {
            { { "Boosts with paired dip sculpted automatically.", "Cuts with Contour shaping. Dip protects surrounding area." },
              { "Boosts with deeper paired shaping. Bold lift.", "Cuts with X2 shaping. Broader sculpting around the cut." },
              { "Boosts with a focused bell response.", "Cuts with a focused bell response." } },
            { { "Adds body with paired dip sculpted automatically.", "Pulls back body. Contour dip protects surrounding area." },
              { "Adds body with deeper shaping. Bold & assertive lift.", "Cuts body with X2. Broader paired sculpting." },
              { "Boosts body with a focused bell response.", "Cuts body with a focused bell response." } },
            { { "Adds presence with paired dip sculpted automatically.", "Pulls back presence. Contour dip protects surrounding area." },
              { "Adds presence with deeper shaping. Assertive, bold lift.", "Cuts presence with X2. Broader paired sculpting." },
              { "Boosts presence with a focused bell response.", "Cuts upper-mid bite with a focused bell response." } },
            { { "Adds brightness with paired dip sculpted automatically.", "Softens brightness. Contour dip protects surrounding area." },
              { "Adds brightness with deeper shaping. Bold & assertive lift.", "Cuts top-end with X2. Broader paired sculpting." },
              { "Boosts with a focused bell. Avoid 7-8kHz for sibilance.", "Cuts top-end emphasis with a focused bell response." } },
        };

        // Same layout as bandOn, with the text for positive gain first. A band that is switched
        // off still gets text for its gain, worded as op-amp color instead of an EQ curve.
        static constexpr Lines bandOff[4][3] {
            { { "Op-amp color with Contour bias. Weight & footing.", "Pulling back the character bias. Region becoming cleaner." },
              { "Strongest op-amp color. Weight & attitude most assertive.", "Reducing strongest color bias. Approaching clean-state." },
              { "Subtle op-amp color. Adds weight without an EQ curve.", "Moving toward cleaner, more hi-fi character." } },
            { { "Op-amp color with Contour bias. Density & warmth.", "Pulling back the body character bias. Region cleaner." },
              { "Strongest op-amp body color. Density most assertive.", "Reducing strongest body color. Approaching clean-state." },
              { "Subtle op-amp color. Adds body without an EQ curve.", "Moving toward cleaner op-amp character." } },
            { { "Op-amp color with Contour bias. Presence & forwardness.", "Pulling back the presence character bias. Region cleaner." },
              { "Strongest op-amp presence color. Forwardness most assertive.", "Reducing strongest presence color. Approaching clean-state." },
              { "Subtle op-amp color. Adds presence without an EQ curve.", "Moving toward cleaner op-amp character." } },
            { { "Op-amp color with Contour bias. Edge & urgency character.", "Pulling back top-end character bias. Contour fades." },
              { "Strongest top-end color. X2 pushes assertive edge & sheen.", "Reducing assertive top-end character. X2 bias recedes." },
              { "Subtle top-end color. Bell keeps the fingerprint neutral.", "Pulling top toward a calmer op-amp state." } },
        };

        // [type] = { band on, band off }
        static constexpr Lines shapeLine[3] {
            { "Complementary dip sculpted automatically -- adds without congesting", "Contour leaves a shaped character fingerprint even with EQ off" },
            { "X2 deepens the complementary shaping -- bolder & more dramatic", "X2 is the most assertive shape bias in saturation mode" },
            { "Q narrows as gain rises -- broad at low levels, precise when pushed", "Bell -- most neutral op-amp fingerprint of the three shapes" },
        };

        const auto& texts = on ? bandOn[band][type] : bandOff[band][type];
        return make (g > zeroBand ? texts.line1 : texts.line2,
                     on ? shapeLine[type].line1 : shapeLine[type].line2);
    }

    HelpText bandFrequency (const ControlSnapshot& s, int band)
    {
        const auto f = s.getBandFrequency (band);

        struct Zone { float upTo; const char* text; };
        // Zones are sorted by their inclusive upper limit and the first match wins, so a new zone
        // has to go in at its sorted place. Vectors allow a different number of zones per band;
        // they are built once, on the first call. INFINITY makes the last zone catch whatever lies
        // above the others.
        static const std::vector<Zone> zones[4] {
            { { 60.0f, "Sub-bass floor. Physical weight below the fundamental" },
              { 150.0f, "Bass fundamental zone. Core note weight & power" },
              { 280.0f, "Upper bass zone. Warmth & body" },
              { INFINITY, "Low-mid overlap zone. Can affect boxiness here" } },
            { { 200.0f, "Low body zone. Weight & warmth" },
              { 450.0f, "Core body & warmth zone. Density & fullness" },
              { 700.0f, "Low presence zone. Forwardness & projection" },
              { INFINITY, "Upper body into midrange. Punch & forwardness" } },
            { { 2000.0f, "Lower presence zone. Forwardness & definition" },
              { 4000.0f, "Core presence zone. Attack & cut-through" },
              { 7000.0f, "Upper presence zone. Crack, bite, & definition" },
              { INFINITY, "Presence-to-air zone. Sheen & top-end detail" } },
            { { 6000.0f, "Lower HIGH zone. Definition & edge" },
              { 6200.0f, "Presence sweet spot. Clarity without sibilance" },
              { 8000.0f, "Sibilance zone. Use with care on vocals & hats" },
              { 13000.0f, "Sheen & air zone. Openness & shimmer" },
              { INFINITY, "Extreme air zone. Shimmer at the very top" } },
        };

        // Starting from the last zone keeps line1 valid even if no comparison holds, as with a NaN
        // frequency.
        const char* line1 = zones[band].back().text;
        for (const auto& zone : zones[band])
        {
            // Limits belong to the lower zone: in band 3, 6200 Hz is still the sweet spot, while
            // 6201 Hz is already in the sibilance zone.
            if (f <= zone.upTo)
            {
                line1 = zone.text;
                break;
            }
        }

        // The band-off note takes precedence over the 7 kHz advice. At 7000 Hz, band 3 shows the
        // advice while on and the note while off. The advice uses the same limits, 6200 and 8000,
        // as the sibilance zone in the table, so move both together.
        const char* line2 = "";
        if (! s.isBandActive (band))
            line2 = "Band off: op-amp character focused in this region";
        else if (band == 3 && f > 6200.0f && f <= 8000.0f)
            line2 = "7kHz only when the source tolerates it. 9kHz is cleaner";

        return make (line1, line2);
    }

    HelpText bandType (const ControlSnapshot& s, int band)
    {
        // [type] = { line 1, line 2 band on, line 2 band off }
        static constexpr const char* texts[3][3] {
            { "Contour: boost & paired dip happen simultaneously", "Vintage-inspired -- adds focus without congesting the mix", "With band off: leaves a shaped character fingerprint" },
            { "Contour X2: deeper, bolder paired shaping", "More dramatic than Contour. Use for assertive sculpting", "With band off: strongest character bias of the three" },
            { "Bell: proportional Q -- narrows as gain increases", "Broad & musical at gentle levels, precise when pushed", "With band off: most neutral op-amp fingerprint" },
        };

        const auto* row = texts[s.getBandType (band)];
        return make (row[0], s.isBandActive (band) ? row[1] : row[2]);
    }

    HelpText bandStep (const ControlSnapshot& s, int band)
    {
        // The order has to follow the band numbers, 0 for lbStep to 3 for hbStep, which is also
        // the order of indices 29 to 32 in indexOf().
        static constexpr const char* stepIds[4] { lbStep, lmbStep, hmbStep, hbStep };

        if (s.isOn (stepIds[band], true))
            return make ("Stepped mode -- designer-curated frequency sweet spots",
                         "Each step placed by ear where instruments actually live");

        return make ("Continuous mode -- full frequency range freedom",
                     "Use to chase a resonance the stepped positions miss");
    }

    //==============================================================================
    const char* highPassZoneLine (const ControlSnapshot& s)
    {
        const auto step = stepOf (s, hpFreq);

        if (step == 0) return "";
        if (step <= 3) return "HPF is trimming the sub floor";
        if (step <= 7) return "HPF is tightening the low end & shifting weight upward";
        return "HPF is strongly limiting bass foundation";
    }

    const char* lowPassZoneLine (const ControlSnapshot& s)
    {
        switch (stepOf (s, lpFreq))
        {
            case 4: case 5: return "LPF is clearly softening & curating the top end";
            case 6: case 7: return "LPF is gently smoothing the final top edge";
            case 8:         return "";
            default:        return "LPF is heavily restraining brightness & extension";
        }
    }

    HelpText shelfGain (const ControlSnapshot& s, bool lowShelf)
    {
        const auto g = s.valueOr (lowShelf ? lsGain : hsGain, 0.0f);

        // { low shelf, high shelf }
        static constexpr Lines texts[] {
            { "+ve: adds foundation. -ve: lightens lows", "+ve: opens air. -ve: softens brightness" },
            { "Adds a touch of foundation", "Adds a touch of openness" },
            { "Builds fuller low-end weight", "Adds clear air & brightness" },
            { "Pushes the tone toward a heavier, broader footing", "Pushes the tone into a brighter, more open voicing" },
            { "Bold low-end voicing", "Bold top-end voicing" },
            { "Extreme macro coloration in the low end", "Extreme macro coloration at the top" },
            { "Subtle low-end restraint", "Softens the top slightly" },
            { "Practical low-end cleanup", "Practical top-end cleanup" },
            { "Strong contour reduction in the lows", "Strong top-end restraint" },
            { "Maximum inverse low-end shaping", "Maximum inverse top-end shaping" },
        };

        // The order of the tests matters, because each relies on the ones before it having failed.
        // Lifts are tested from the largest down with a strict limit, so 0.3 gives row 3 and
        // exactly 0.5 still gives row 4. Cuts are tested from zero outward with an inclusive
        // limit, so -0.2 gives row 7 and -0.4 falls through to row 9.
        int row;
        if (std::abs (g) <= zeroBand) row = 0;
        else if (g > 0.5f)            row = 5;
        else if (g > 0.35f)           row = 4;
        else if (g > 0.2f)            row = 3;
        else if (g > 0.1f)            row = 2;
        else if (g > 0.0f)            row = 1;
        else if (g >= -0.1f)          row = 6;
        else if (g >= -0.2f)          row = 7;
        else if (g >= -0.35f)         row = 8;
        else                          row = 9;

        return make (lowShelf ? texts[row].line1 : texts[row].line2,
                     lowShelf ? highPassZoneLine (s) : lowPassZoneLine (s));
    }

    HelpText shelfFrequency (const ControlSnapshot& s, bool lowShelf)
    {
        const auto g = s.valueOr (lowShelf ? lsGain : hsGain, 0.0f);
        const auto f = s.valueOr (lowShelf ? lsFreq : hsFreq, 0.0f);
        // Worked out before the gain test because both returns use it: the filter note appears
        // whether or not the shelf is active.
        const auto* line2 = lowShelf ? highPassZoneLine (s) : lowPassZoneLine (s);

        // Without gain there is neither lift nor restraint to describe, so the zone tables, which
        // hold nothing else, are not consulted.
        if (std::abs (g) <= zeroBand)
            return make ("This sets where the shelf will begin acting", line2);

        // { lift, restraint } per zone
        static constexpr Lines low[3] {
            { "The lift begins low, focusing on deep foundation", "The restraint begins low, trimming deep foundation first" },
            { "The lift reaches upward into bass body", "The restraint reaches into bass body & bloom" },
            { "The lift begins high enough to affect broader low-end weight", "The restraint begins high enough to pull back broader low-end weight" },
        };
        static constexpr Lines high[3] {
            { "The lift begins low enough to affect presence as well as air", "The restraint begins low enough to soften presence as well as air" },
            { "The lift is focused more on sheen & openness", "The restraint is focused more on sheen & top-end openness" },
            { "The lift is concentrated at the extreme top", "The restraint is concentrated at the extreme top" },
        };

        // Upper limits are inclusive, and the two shelves have their own: 80 and 140 Hz for the
        // low one, 5000 and 10000 Hz for the high one. A high shelf at 10000 Hz with a gain of
        // -0.2 is in zone 1 and shows the restraint on sheen and openness.
        const auto zone = lowShelf ? (f <= 80.0f ? 0 : (f <= 140.0f ? 1 : 2))
                                   : (f <= 5000.0f ? 0 : (f <= 10000.0f ? 1 : 2));
        const auto& texts = lowShelf ? low[zone] : high[zone];
        return make (g > zeroBand ? texts.line1 : texts.line2, line2);
    }

    //==============================================================================
    bool hammerOn (const ControlSnapshot& s)       { return s.isOn (hammerActive, false); }
    // True means the signal meets Hammer first and the high-pass filter second. highPass() and
    // outputStage() both ask here, so their descriptions of the order agree. The true passed here
    // matches the text for index 15 that calls this order the default.
    bool hpfAfterHammer (const ControlSnapshot& s) { return s.isOn (hpfPosition, true); }

    HelpText highPass (const ControlSnapshot& s)
    {
        // While the filter is off, its general introduction is shown and the step is not looked
        // at, since no cutoff is in effect.
        if (! s.isOn (hpActive, false))
            return make ("Rolls off low end with a resonant peak at cutoff",
                         "Resonant peak travels with the cutoff as you sweep");

        const auto step = stepOf (s, hpFreq);

        // Step 0 is "OFF"; nothing lies below it.
        if (step <= 0)
            return make ("HPF is effectively bypassed");

        // The limits 3 and 7 are those of highPassZoneLine(); if they differ, the filter's own
        // help and the low shelf's second line describe the same step differently.
        const char* line1 = step <= 3 ? "Trims the sub floor. Resonant peak adds boundary punch"
                          : step <= 7 ? "Tightens the low end. Resonant peak at the cutoff"
                                      : "Strongly limits bass. Resonant peak defines the boundary";

        const char* line2 = "";
        if (hammerOn (s))
            line2 = hpfAfterHammer (s) ? "Hammer drives full signal first, then HPF cleans"
                                       : "Signal tightened before reaching the output transformer";
        else if (step <= 3)
            line2 = "TREMOR pairs well here -- adds weight above the floor";

        return make (line1, line2);
    }

    HelpText lowPass (const ControlSnapshot& s)
    {
        if (! s.isOn (lpActive, false))
            return make ("Rolls off high frequencies above the cutoff point",
                         "Musically active even at 20kHz -- not fully transparent");

        // The tests run from the open end down, so each one covers only what the earlier ones
        // left: ">= 4" means steps 4 and 5, and ">= 1" means steps 1 to 3. Putting a lower limit
        // first would hide the texts for the higher steps.
        const auto step = stepOf (s, lpFreq);

        if (step >= 8) return make ("LPF is effectively bypassed");
        if (step == 7) return make ("Smooths the final top edge. Not transparent at 20kHz", "A small Hi Shelf boost restores air with the smoother top");
        if (step == 6) return make ("Light rolloff. Gentle polish at the very top", "Subtle enough to be invisible in many contexts");
        if (step >= 4) return make ("Clearly softens & curates the top end", "Effective on harsh digital sources or brittle transients");
        if (step >= 1) return make ("Heavily restrains brightness & extension", "Warm & vintage character. Presence & air reduced");
        // Reached at step 0, and also when the snapshot has no lpFreq.
        return make ("Heavy filtering. Lo-fi or creative coloration territory", "At 800Hz the LPF becomes a strong character tool");
    }

    HelpText outputStage (const ControlSnapshot& s, int index)
    {
        // Read once for all four controls, because their help turns on whether the output
        // transformer is in the path: the same OUT setting is a plain level without Hammer and a
        // drive amount with it.
        const auto hammer = hammerOn (s);
        const auto out = s.valueOr (mainOut, 0.0f);

        switch (index)
        {
            case 14:
                return hammer ? make ("Output transformer inserted into the signal path", "Adds weight, density, & harmonic reshaping")
                              : make ("Adds transformer weight, density, harmonic color", "Drive with OUT, then level-match with TRIM OUT");
            case 15:
                // The position has no audible meaning without Hammer, so this returns before the
                // order is looked up.
                if (! hammer)
                    return make ("This setting matters when Hammer is active");
                return hpfAfterHammer (s) ? make ("Hammer drives the full signal first, then HPF cleans", "Richer, weightier, more baked-in character. Default")
                                          : make ("HPF tightens the signal before reaching Hammer", "Cleaner harmonics, more control, more headroom");
            case 16:
                if (! hammer)   return make ("Adjusts output level before MIX. No transformer effect");
                if (out <= 0.0f) return make ("Reduces drive into the output transformer", "Lighter coloration while Hammer stays active");
                // The limit is inclusive: an OUT value of 6 still gets the moderate text, and 6.1
                // gets the strong one. Hammer being off has already returned above, so transformer
                // drive can be mentioned here.
                if (out <= 6.0f) return make ("Pushes more level into the output transformer", "Use TRIM OUT to level-match for a fair comparison");
                return make ("Drives the output transformer harder", "Strong coloration. Use TRIM OUT to level-match");
            default:
            {
                const char* line1 = "Compensates level after Hammer. Judge tone, not loudness.";
                if (! hammer)   return make (line1, "Enable Hammer & drive OUT to put this control to use");
                if (out > 0.0f) return make (line1, "Drive with OUT, level-match with TRIM OUT");
                return make (line1);
            }
        }
    }

    HelpText otherControl (const ControlSnapshot& s, int index)
    {
        switch (index)
        {
            case 18:
            {
                // Three cases: near zero explains both directions, and beyond that the sign picks
                // the text. A value of 0.00005 still counts as near zero.
                const auto v = s.valueOr (voicing, 0.0f);
                if (std::abs (v) <= zeroBand) return make ("+ve: drives input transformer harder.", "-ve: backs it off for cleaner harmonics & depth");
                if (v > 0.0f)                 return make ("Drives the input transformer harder.", "Sound comes forward, more harmonically assertive");
                return make ("Backs off the input transformer.", "Cleaner harmonic signal & more depth");
            }
            case 19:
                // The size alone matters here, so a single text serves whatever is outside the
                // zero band.
                if (std::abs (s.valueOr (tremorGain, 0.0f)) <= zeroBand)
                    return make ("Increases sub-bass resonance, energizing EQ bands above", "Pairs with LOW band attenuation to sculpt the result");
                return make ("Adds infrasonic foundation before the EQ bands", "Sub-bass energy feeds & excites the circuit above it");
            case 20:
                return s.isOn (oversampling, false) ? make ("Tidies Hammer harmonics at 88.2kHz & below", "Cleaner nonlinear result without changing the voicing")
                                                    : make ("Hammer runs at session sample rate", "Enable for a slightly cleaner harmonic result");
            case 21:
            {
                // The value counts the dry share: low values are wet and high values are dry.
                // Limits are inclusive and tested upward, so 5 is still fully wet, 45 a light
                // blend, 50 an equal blend and 96 dry only.
                const auto v = s.valueOr (mix, 0.0f);
                if (v <= 5.0f)  return make ("Fully wet signal. No dry signal blended", "Turn right to blend in the dry signal");
                if (v <= 45.0f) return make ("Light parallel blend. Processing character preserved", "Visualizer is for wet signal only");
                if (v <= 55.0f) return make ("Equal wet & dry blend. Parallel processing at 50/50", "Constant Power mode maintains consistent loudness");
                if (v <= 95.0f) return make ("Dry signal dominant. Processing adds character to taste", "Visualizer is for wet signal only");
                return make ("Dry signal only. Plugin has no audible effect", "Turn left to bring in the processing");
            }
            case 22:
                return s.isOn (polarity, false) ? make ("Polarity inverted -- 180 degree phase flip active.", "Use to correct polarity in multi-mic setups")
                                                : make ("Polarity normal. Signal phase is unchanged.", "Click to invert -- useful for multi-mic alignment");
            case 23:
                return s.isOn (dualMono, false) ? make ("L/R randomization active -- emulates true stereo hardware", "Not a mono tool. Creates natural width via unit variation")
                                                : make ("Both channels processed identically", "Enable for bus, group, ensemble, or overhead contexts");
            case 24:
                return s.isOn (ExtraKeys::ioMeterMode, false) ? make ("Instantaneous level detection", "Click to switch to RMS metering")
                                                              : make ("Averaged level, reflects perceived loudness", "Click to switch to Peak metering");
            case 33:
                return s.isOn (ExtraKeys::plotter, false) ? make ("Closes the spectrum visualizer", "Zoom level is a global preference, not saved per preset")
                                                          : make ("Opens the spectrum visualizer", "Shows EQ curve plus real-time input & output spectrum");
            default:
                // The empty result for numbers without help, among them the -1 that indexOf()
                // returns for an unknown id.
                return {};
        }
    }
}

//==============================================================================
int HelpText::indexOf (const juce::String& id)
{
    struct Row { const char* id; int index; };
    // The numbers are a contract with build() and bandOfIndex(). From 0 to 7 even means gain and
    // odd means frequency, two per band; 25 to 28 are band types and 29 to 32 band steps, one per
    // band. hpActive and hpFreq share 12, and lpActive and lpFreq share 13, so a switch and its
    // cutoff show the same help.
    static constexpr Row rows[] {
        { eq1Gain, 0 }, { eq1Freq, 1 }, { eq2Gain, 2 }, { eq2Freq, 3 },
        { eq3Gain, 4 }, { eq3Freq, 5 }, { eq4Gain, 6 }, { eq4Freq, 7 },
        { lsGain, 8 }, { lsFreq, 9 }, { hsGain, 10 }, { hsFreq, 11 },
        { hpActive, 12 }, { hpFreq, 12 }, { lpActive, 13 }, { lpFreq, 13 },
        { hammerActive, 14 }, { hpfPosition, 15 }, { mainOut, 16 }, { trimOut, 17 },
        { voicing, 18 }, { tremorGain, 19 }, { oversampling, 20 }, { mix, 21 },
        { polarity, 22 }, { dualMono, 23 }, { ExtraKeys::ioMeterMode, 24 },
        { lbType, 25 }, { lmbType, 26 }, { hmbType, 27 }, { hbType, 28 },
        { lbStep, 29 }, { lmbStep, 30 }, { hmbStep, 31 }, { hbStep, 32 },
        { ExtraKeys::plotter, 33 },
    };

    for (const auto& row : rows)
        if (id == row.id)
            return row.index;

    // Can be handed straight to build(), which answers it with empty help.
    return -1;
}

int HelpText::bandOfIndex (int index)
{
    // Two neighbouring numbers belong to one band: 4 and 5 both give band 2.
    if (index >= 0 && index <= 7)
        return index / 2;

    // Types and steps form two runs of four, so the remainder gives the band: 26 and 30 both give
    // 1.
    if (index >= 25 && index <= 32)
        return (index - 25) % 4;

    // Means "no band". The band tables have four rows, 0 to 3, so this value must not be used as a
    // subscript.
    return 4;
}

HelpText HelpText::build (const ControlSnapshot& snapshot, int index)
{
    // May be 4 at this point. It is passed on only inside the three range tests below, where it is
    // 0 to 3.
    const auto band = bandOfIndex (index);

    // Index 6 is even and in band 3, so it shows that band's gain; 7 shows its frequency.
    if (index >= 0 && index <= 7)
        return index % 2 == 0 ? bandGain (snapshot, band) : bandFrequency (snapshot, band);

    if (index >= 25 && index <= 28)
        return bandType (snapshot, band);

    if (index >= 29 && index <= 32)
        return bandStep (snapshot, band);

    switch (index)
    {
        case 8:  return shelfGain (snapshot, true);
        case 9:  return shelfFrequency (snapshot, true);
        case 10: return shelfGain (snapshot, false);
        case 11: return shelfFrequency (snapshot, false);
        case 12: return highPass (snapshot);
        case 13: return lowPass (snapshot);
        case 14: case 15: case 16: case 17: return outputStage (snapshot, index);
        // Takes 18 to 24 and 33, and also numbers outside the table, which come back empty.
        default: return otherControl (snapshot, index);
    }
}

juce::String HelpText::joined() const
{
    // A copy, so appending below leaves the title member as it is.
    juce::String text = title;

    // The colon needs something on both sides: a title alone stays as it is, and lines without a
    // title start directly.
    if (title.isNotEmpty() && (line1.isNotEmpty() || line2.isNotEmpty()))
        text << ": ";

    text << line1;

    // A space goes in only between two lines that both have text. Title "LOW" with lines "A" and
    // "B" gives "LOW: A B"; without "A" it gives "LOW: B".
    if (line1.isNotEmpty() && line2.isNotEmpty())
        text << " ";

    return text + line2;
}
