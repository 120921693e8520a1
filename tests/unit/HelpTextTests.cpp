// Context help: every rule's texts at its boundaries, read from a snapshot as the processor fills
// it, and the processor's joined text for the controls a user hovers over.

#include "engine/help/HelpText.h"
#include "engine/PluginProcessor.h"
#include "support/TempDocuments.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace
{
    // Turns the short control names used in the tables into full ids: "eq1act_btn" becomes
    // "vx_k580_eq1act_btn". Both the hand-made snapshots and the fixture's set() build their ids
    // with it, so a change of prefix is made here. The spectrum visualizer's id starts with
    // "vx_k615_" and cannot be built this way, so that one is written out in full.
    juce::String id (const char* name) { return juce::String ("vx_k580_") + name; }

    // One snapshot entry in plain units (dB, Hz, step number, or 0 and 1 for a switch), not the
    // 0-to-1 scale of a host parameter. The name may be short or a full id; snapshotOf tells them
    // apart.
    struct Value { const char* name; float value; };

    // Builds a snapshot that holds just the listed entries, in the listed order. Nothing is filled
    // in for the rest, unlike a snapshot the processor fills. Rows rely on this: an entry left out
    // of a row tests what the rules assume when it is missing.
    ControlSnapshot snapshotOf (const std::vector<Value>& values)
    {
        ControlSnapshot s;
        // A name that already starts with "vx_" is a full id and is kept as it is. Without this
        // test "vx_k615_plotter_btn" would become "vx_k580_vx_k615_plotter_btn", the rule would
        // not find its entry, and the row that expects the visualizer to be open would fail.
        for (const auto& v : values)
            s.add (juce::String (v.name).startsWith ("vx_") ? juce::String (v.name) : id (v.name), v.value);
        return s;
    }

    // One row of a rule table: which text to build, from which settings, and the two lines that
    // must come out. HalfBandOversamplerTests.cpp defines a different struct with the same name;
    // the unnamed namespaces keep the two apart if both files are linked into one program.
    struct Case
    {
        // The help index, the same number PluginProcessor::getHelpIndex gives for a control name.
        // 0 to 33 have texts; the tables also use -1 and 34 to test values just outside that
        // range.
        int index;
        // The settings the rule may look at. An empty list is a valid row and tests the rule on
        // its fallbacks alone.
        std::vector<Value> values;
        // Both expected lines are compared in full, punctuation included. An empty string here
        // means that the line must be empty, not that the row does not care about it. This line
        // also labels the row in failure messages.
        const char* line1;
        const char* line2;
    };

    // Builds the text for one row and compares its three parts. The expectations are non-fatal, so
    // one run reports each part that differs and the caller's loop goes on to the next row. A
    // failure is reported at a line in here, the same for all rows, which is why each caller sets
    // a SCOPED_TRACE first.
    void check (const Case& c)
    {
        const auto text = HelpText::build (snapshotOf (c.values), c.index);
        // No row has a title, so a title that appears in any rule breaks its rows here. The
        // joining of a title with the lines is tested apart, in
        // JoinedLeavesOutSeparatorsNextToEmptyParts.
        EXPECT_EQ (text.title, "");
        EXPECT_EQ (text.line1, c.line1);
        EXPECT_EQ (text.line2, c.line2);
    }
}

TEST (HelpText, BandGainByBandTypeSwitchAndSign)
{
    // Flat has a small tolerance: a gain of 0.0001 still gives the flat text, 0.0002 gives the
    // boost text and -0.0002 the cut text. The row with only eq1gain_sldr at 3 shows both
    // fallbacks together: no switch entry means on, no type entry means Bell, so it expects the
    // same lines as the row with the switch at 1, the type at 2 and a gain of 12.
    const Case cases[] {
        // Flat gain, on and off, every band.
        { 0, { { "eq1act_btn", 1 }, { "eq1gain_sldr", 0 } }, "Boost: lifts weight", "Cut: removes buildup" },
        { 0, { { "eq1act_btn", 1 }, { "eq1gain_sldr", 0.0001f } }, "Boost: lifts weight", "Cut: removes buildup" },
        { 0, { { "eq1act_btn", 0 }, { "eq1gain_sldr", -0.0001f } }, "+ve: adds low-end color", "-ve: cleans up" },
        { 2, { { "eq2act_btn", 1 } }, "Boost: adds body", "Cut: reduces buildup" },
        { 2, { { "eq2act_btn", 0 } }, "+ve: adds body color", "-ve: cleans up" },
        { 4, { { "eq3act_btn", 1 } }, "Boost: adds presence", "Cut: reduces bite" },
        { 4, { { "eq3act_btn", 0 } }, "+ve: adds presence color", "-ve: cleans up" },
        { 6, { { "eq4act_btn", 1 } }, "Boost: lifts brightness", "Cut: reduces harshness" },
        { 6, { { "eq4act_btn", 0 } }, "+ve: adds top-end color", "-ve: cleans up" },
        // A band without a switch entry counts as on; without a type entry as Bell.
        { 0, {}, "Boost: lifts weight", "Cut: removes buildup" },
        { 0, { { "eq1gain_sldr", 3 } }, "Boosts with a focused bell response.",
               "Q narrows as gain rises -- broad at low levels, precise when pushed" },

        // Band on: boost and cut for every band and type (Contour 0, X2 1, Bell 2).
        { 0, { { "eq1act_btn", 1 }, { "lbtype_sldr", 0 }, { "eq1gain_sldr", 0.0002f } },
             "Boosts with paired dip sculpted automatically.", "Complementary dip sculpted automatically -- adds without congesting" },
        { 0, { { "eq1act_btn", 1 }, { "lbtype_sldr", 0 }, { "eq1gain_sldr", -0.0002f } },
             "Cuts with Contour shaping. Dip protects surrounding area.", "Complementary dip sculpted automatically -- adds without congesting" },
        { 0, { { "eq1act_btn", 1 }, { "lbtype_sldr", 1 }, { "eq1gain_sldr", 6 } },
             "Boosts with deeper paired shaping. Bold lift.", "X2 deepens the complementary shaping -- bolder & more dramatic" },
        { 0, { { "eq1act_btn", 1 }, { "lbtype_sldr", 1 }, { "eq1gain_sldr", -6 } },
             "Cuts with X2 shaping. Broader sculpting around the cut.", "X2 deepens the complementary shaping -- bolder & more dramatic" },
        { 0, { { "eq1act_btn", 1 }, { "lbtype_sldr", 2 }, { "eq1gain_sldr", 12 } },
             "Boosts with a focused bell response.", "Q narrows as gain rises -- broad at low levels, precise when pushed" },
        { 0, { { "eq1act_btn", 1 }, { "lbtype_sldr", 2 }, { "eq1gain_sldr", -12 } },
             "Cuts with a focused bell response.", "Q narrows as gain rises -- broad at low levels, precise when pushed" },
        { 2, { { "eq2act_btn", 1 }, { "lmbtype_sldr", 0 }, { "eq2gain_sldr", 3 } },
             "Adds body with paired dip sculpted automatically.", "Complementary dip sculpted automatically -- adds without congesting" },
        { 2, { { "eq2act_btn", 1 }, { "lmbtype_sldr", 0 }, { "eq2gain_sldr", -3 } },
             "Pulls back body. Contour dip protects surrounding area.", "Complementary dip sculpted automatically -- adds without congesting" },
        { 2, { { "eq2act_btn", 1 }, { "lmbtype_sldr", 1 }, { "eq2gain_sldr", 3 } },
             "Adds body with deeper shaping. Bold & assertive lift.", "X2 deepens the complementary shaping -- bolder & more dramatic" },
        { 2, { { "eq2act_btn", 1 }, { "lmbtype_sldr", 1 }, { "eq2gain_sldr", -3 } },
             "Cuts body with X2. Broader paired sculpting.", "X2 deepens the complementary shaping -- bolder & more dramatic" },
        { 2, { { "eq2act_btn", 1 }, { "lmbtype_sldr", 2 }, { "eq2gain_sldr", 3 } },
             "Boosts body with a focused bell response.", "Q narrows as gain rises -- broad at low levels, precise when pushed" },
        { 2, { { "eq2act_btn", 1 }, { "lmbtype_sldr", 2 }, { "eq2gain_sldr", -3 } },
             "Cuts body with a focused bell response.", "Q narrows as gain rises -- broad at low levels, precise when pushed" },
        { 4, { { "eq3act_btn", 1 }, { "mhbtype_sldr", 0 }, { "eq3gain_sldr", 3 } },
             "Adds presence with paired dip sculpted automatically.", "Complementary dip sculpted automatically -- adds without congesting" },
        { 4, { { "eq3act_btn", 1 }, { "mhbtype_sldr", 0 }, { "eq3gain_sldr", -3 } },
             "Pulls back presence. Contour dip protects surrounding area.", "Complementary dip sculpted automatically -- adds without congesting" },
        { 4, { { "eq3act_btn", 1 }, { "mhbtype_sldr", 1 }, { "eq3gain_sldr", 3 } },
             "Adds presence with deeper shaping. Assertive, bold lift.", "X2 deepens the complementary shaping -- bolder & more dramatic" },
        { 4, { { "eq3act_btn", 1 }, { "mhbtype_sldr", 1 }, { "eq3gain_sldr", -3 } },
             "Cuts presence with X2. Broader paired sculpting.", "X2 deepens the complementary shaping -- bolder & more dramatic" },
        { 4, { { "eq3act_btn", 1 }, { "mhbtype_sldr", 2 }, { "eq3gain_sldr", 3 } },
             "Boosts presence with a focused bell response.", "Q narrows as gain rises -- broad at low levels, precise when pushed" },
        { 4, { { "eq3act_btn", 1 }, { "mhbtype_sldr", 2 }, { "eq3gain_sldr", -3 } },
             "Cuts upper-mid bite with a focused bell response.", "Q narrows as gain rises -- broad at low levels, precise when pushed" },
        { 6, { { "eq4act_btn", 1 }, { "hbtype_sldr", 0 }, { "eq4gain_sldr", 3 } },
             "Adds brightness with paired dip sculpted automatically.", "Complementary dip sculpted automatically -- adds without congesting" },
        { 6, { { "eq4act_btn", 1 }, { "hbtype_sldr", 0 }, { "eq4gain_sldr", -3 } },
             "Softens brightness. Contour dip protects surrounding area.", "Complementary dip sculpted automatically -- adds without congesting" },
        { 6, { { "eq4act_btn", 1 }, { "hbtype_sldr", 1 }, { "eq4gain_sldr", 3 } },
             "Adds brightness with deeper shaping. Bold & assertive lift.", "X2 deepens the complementary shaping -- bolder & more dramatic" },
        { 6, { { "eq4act_btn", 1 }, { "hbtype_sldr", 1 }, { "eq4gain_sldr", -3 } },
             "Cuts top-end with X2. Broader paired sculpting.", "X2 deepens the complementary shaping -- bolder & more dramatic" },
        { 6, { { "eq4act_btn", 1 }, { "hbtype_sldr", 2 }, { "eq4gain_sldr", 3 } },
             "Boosts with a focused bell. Avoid 7-8kHz for sibilance.", "Q narrows as gain rises -- broad at low levels, precise when pushed" },
        { 6, { { "eq4act_btn", 1 }, { "hbtype_sldr", 2 }, { "eq4gain_sldr", -3 } },
             "Cuts top-end emphasis with a focused bell response.", "Q narrows as gain rises -- broad at low levels, precise when pushed" },

        // Band off.
        { 0, { { "eq1act_btn", 0 }, { "lbtype_sldr", 0 }, { "eq1gain_sldr", 3 } },
             "Op-amp color with Contour bias. Weight & footing.", "Contour leaves a shaped character fingerprint even with EQ off" },
        { 0, { { "eq1act_btn", 0 }, { "lbtype_sldr", 0 }, { "eq1gain_sldr", -3 } },
             "Pulling back the character bias. Region becoming cleaner.", "Contour leaves a shaped character fingerprint even with EQ off" },
        { 0, { { "eq1act_btn", 0 }, { "lbtype_sldr", 1 }, { "eq1gain_sldr", 3 } },
             "Strongest op-amp color. Weight & attitude most assertive.", "X2 is the most assertive shape bias in saturation mode" },
        { 0, { { "eq1act_btn", 0 }, { "lbtype_sldr", 1 }, { "eq1gain_sldr", -3 } },
             "Reducing strongest color bias. Approaching clean-state.", "X2 is the most assertive shape bias in saturation mode" },
        { 0, { { "eq1act_btn", 0 }, { "lbtype_sldr", 2 }, { "eq1gain_sldr", 3 } },
             "Subtle op-amp color. Adds weight without an EQ curve.", "Bell -- most neutral op-amp fingerprint of the three shapes" },
        { 0, { { "eq1act_btn", 0 }, { "lbtype_sldr", 2 }, { "eq1gain_sldr", -2 } },
             "Moving toward cleaner, more hi-fi character.", "Bell -- most neutral op-amp fingerprint of the three shapes" },
        { 2, { { "eq2act_btn", 0 }, { "lmbtype_sldr", 0 }, { "eq2gain_sldr", 3 } },
             "Op-amp color with Contour bias. Density & warmth.", "Contour leaves a shaped character fingerprint even with EQ off" },
        { 2, { { "eq2act_btn", 0 }, { "lmbtype_sldr", 0 }, { "eq2gain_sldr", -3 } },
             "Pulling back the body character bias. Region cleaner.", "Contour leaves a shaped character fingerprint even with EQ off" },
        { 2, { { "eq2act_btn", 0 }, { "lmbtype_sldr", 1 }, { "eq2gain_sldr", 3 } },
             "Strongest op-amp body color. Density most assertive.", "X2 is the most assertive shape bias in saturation mode" },
        { 2, { { "eq2act_btn", 0 }, { "lmbtype_sldr", 1 }, { "eq2gain_sldr", -3 } },
             "Reducing strongest body color. Approaching clean-state.", "X2 is the most assertive shape bias in saturation mode" },
        { 2, { { "eq2act_btn", 0 }, { "lmbtype_sldr", 2 }, { "eq2gain_sldr", 3 } },
             "Subtle op-amp color. Adds body without an EQ curve.", "Bell -- most neutral op-amp fingerprint of the three shapes" },
        { 2, { { "eq2act_btn", 0 }, { "lmbtype_sldr", 2 }, { "eq2gain_sldr", -3 } },
             "Moving toward cleaner op-amp character.", "Bell -- most neutral op-amp fingerprint of the three shapes" },
        { 4, { { "eq3act_btn", 0 }, { "mhbtype_sldr", 0 }, { "eq3gain_sldr", 3 } },
             "Op-amp color with Contour bias. Presence & forwardness.", "Contour leaves a shaped character fingerprint even with EQ off" },
        { 4, { { "eq3act_btn", 0 }, { "mhbtype_sldr", 0 }, { "eq3gain_sldr", -3 } },
             "Pulling back the presence character bias. Region cleaner.", "Contour leaves a shaped character fingerprint even with EQ off" },
        { 4, { { "eq3act_btn", 0 }, { "mhbtype_sldr", 1 }, { "eq3gain_sldr", 3 } },
             "Strongest op-amp presence color. Forwardness most assertive.", "X2 is the most assertive shape bias in saturation mode" },
        { 4, { { "eq3act_btn", 0 }, { "mhbtype_sldr", 1 }, { "eq3gain_sldr", -3 } },
             "Reducing strongest presence color. Approaching clean-state.", "X2 is the most assertive shape bias in saturation mode" },
        { 4, { { "eq3act_btn", 0 }, { "mhbtype_sldr", 2 }, { "eq3gain_sldr", 3 } },
             "Subtle op-amp color. Adds presence without an EQ curve.", "Bell -- most neutral op-amp fingerprint of the three shapes" },
        { 4, { { "eq3act_btn", 0 }, { "mhbtype_sldr", 2 }, { "eq3gain_sldr", -3 } },
             "Moving toward cleaner op-amp character.", "Bell -- most neutral op-amp fingerprint of the three shapes" },
        { 6, { { "eq4act_btn", 0 }, { "hbtype_sldr", 0 }, { "eq4gain_sldr", 3 } },
             "Op-amp color with Contour bias. Edge & urgency character.", "Contour leaves a shaped character fingerprint even with EQ off" },
        { 6, { { "eq4act_btn", 0 }, { "hbtype_sldr", 0 }, { "eq4gain_sldr", -3 } },
             "Pulling back top-end character bias. Contour fades.", "Contour leaves a shaped character fingerprint even with EQ off" },
        { 6, { { "eq4act_btn", 0 }, { "hbtype_sldr", 1 }, { "eq4gain_sldr", 3 } },
             "Strongest top-end color. X2 pushes assertive edge & sheen.", "X2 is the most assertive shape bias in saturation mode" },
        { 6, { { "eq4act_btn", 0 }, { "hbtype_sldr", 1 }, { "eq4gain_sldr", -3 } },
             "Reducing assertive top-end character. X2 bias recedes.", "X2 is the most assertive shape bias in saturation mode" },
        { 6, { { "eq4act_btn", 0 }, { "hbtype_sldr", 2 }, { "eq4gain_sldr", 3 } },
             "Subtle top-end color. Bell keeps the fingerprint neutral.", "Bell -- most neutral op-amp fingerprint of the three shapes" },
        { 6, { { "eq4act_btn", 0 }, { "hbtype_sldr", 2 }, { "eq4gain_sldr", -3 } },
             "Pulling top toward a calmer op-amp state.", "Bell -- most neutral op-amp fingerprint of the three shapes" },

        // Type classification bounds: below 0.5 Contour, below 1.5 X2, else Bell.
        { 0, { { "lbtype_sldr", 0.49f }, { "eq1gain_sldr", 1 } }, "Boosts with paired dip sculpted automatically.",
             "Complementary dip sculpted automatically -- adds without congesting" },
        { 0, { { "lbtype_sldr", 0.5f }, { "eq1gain_sldr", 1 } }, "Boosts with deeper paired shaping. Bold lift.",
             "X2 deepens the complementary shaping -- bolder & more dramatic" },
        { 0, { { "lbtype_sldr", 1.5f }, { "eq1gain_sldr", 1 } }, "Boosts with a focused bell response.",
             "Q narrows as gain rises -- broad at low levels, precise when pushed" },
    };

    // Runs the whole table even after a failure, so one wrong rule shows up as the full set of
    // rows it affects.
    for (const auto& c : cases)
    {
        // Names the row by index and expected first line. The index alone would not do, since most
        // of the table shares 0, 2, 4 and 6.
        SCOPED_TRACE (testing::Message() << "index " << c.index << " " << c.line1);
        check (c);
    }
}

TEST (HelpText, BandFrequencyZones)
{
    // A zone includes its upper limit, and pairs one hertz apart pin it: 60 is still the sub-bass
    // floor and 61 the next zone; likewise 280 and 281, 700 and 701, 7000 and 7001, 6200 and 6201,
    // 13000 and 13001. When a limit moves, both rows of its pair must move with it. Many rows
    // leave the band's switch out and expect no second line, so a missing switch has to read as on
    // here too.
    const Case cases[] {
        { 1, { { "eq1freq_sldr", 60 } }, "Sub-bass floor. Physical weight below the fundamental", "" },
        { 1, { { "eq1freq_sldr", 61 } }, "Bass fundamental zone. Core note weight & power", "" },
        { 1, { { "eq1freq_sldr", 150 } }, "Bass fundamental zone. Core note weight & power", "" },
        { 1, { { "eq1freq_sldr", 280 } }, "Upper bass zone. Warmth & body", "" },
        { 1, { { "eq1freq_sldr", 281 } }, "Low-mid overlap zone. Can affect boxiness here", "" },
        { 1, { { "eq1act_btn", 0 }, { "eq1freq_sldr", 20 } }, "Sub-bass floor. Physical weight below the fundamental",
             "Band off: op-amp character focused in this region" },
        { 3, { { "eq2freq_sldr", 200 } }, "Low body zone. Weight & warmth", "" },
        { 3, { { "eq2freq_sldr", 450 } }, "Core body & warmth zone. Density & fullness", "" },
        { 3, { { "eq2freq_sldr", 700 } }, "Low presence zone. Forwardness & projection", "" },
        { 3, { { "eq2freq_sldr", 701 } }, "Upper body into midrange. Punch & forwardness", "" },
        { 5, { { "eq3freq_sldr", 2000 } }, "Lower presence zone. Forwardness & definition", "" },
        { 5, { { "eq3freq_sldr", 4000 } }, "Core presence zone. Attack & cut-through", "" },
        { 5, { { "eq3freq_sldr", 7000 } }, "Upper presence zone. Crack, bite, & definition", "" },
        { 5, { { "eq3act_btn", 1 }, { "eq3freq_sldr", 7001 } }, "Presence-to-air zone. Sheen & top-end detail", "" },
        { 7, { { "eq4act_btn", 1 }, { "eq4freq_sldr", 6000 } }, "Lower HIGH zone. Definition & edge", "" },
        { 7, { { "eq4act_btn", 1 }, { "eq4freq_sldr", 6100 } }, "Presence sweet spot. Clarity without sibilance", "" },
        { 7, { { "eq4act_btn", 1 }, { "eq4freq_sldr", 6200 } }, "Presence sweet spot. Clarity without sibilance", "" },
        { 7, { { "eq4act_btn", 1 }, { "eq4freq_sldr", 6201 } }, "Sibilance zone. Use with care on vocals & hats",
             "7kHz only when the source tolerates it. 9kHz is cleaner" },
        { 7, { { "eq4act_btn", 1 }, { "eq4freq_sldr", 7000 } }, "Sibilance zone. Use with care on vocals & hats",
             "7kHz only when the source tolerates it. 9kHz is cleaner" },
        { 7, { { "eq4act_btn", 1 }, { "eq4freq_sldr", 8000 } }, "Sibilance zone. Use with care on vocals & hats",
             "7kHz only when the source tolerates it. 9kHz is cleaner" },
        { 7, { { "eq4act_btn", 0 }, { "eq4freq_sldr", 7000 } }, "Sibilance zone. Use with care on vocals & hats",
             "Band off: op-amp character focused in this region" },
        { 7, { { "eq4act_btn", 1 }, { "eq4freq_sldr", 13000 } }, "Sheen & air zone. Openness & shimmer", "" },
        { 7, { { "eq4act_btn", 1 }, { "eq4freq_sldr", 13001 } }, "Extreme air zone. Shimmer at the very top", "" },
    };

    for (const auto& c : cases)
    {
        // Rows inside one zone, such as 61 and 150 Hz, print the same trace; the frequency has to
        // be looked up in the table.
        SCOPED_TRACE (testing::Message() << "index " << c.index << " " << c.line1);
        check (c);
    }
}

TEST (HelpText, BandTypeAndStepSwitch)
{
    // Each rule must read its own band's entries. The last row of index 25 switches off band 2 and
    // still expects band 1's band-on text, and the row of index 32 has band 1 stepped and band 4
    // continuous. For the step switches a missing entry reads as on, while a stored 0.5 reads as
    // off, so on begins above one half.
    const Case cases[] {
        { 25, { { "lbtype_sldr", 0 } }, "Contour: boost & paired dip happen simultaneously", "Vintage-inspired -- adds focus without congesting the mix" },
        { 26, { { "lmbtype_sldr", 0 }, { "eq2act_btn", 0 } }, "Contour: boost & paired dip happen simultaneously", "With band off: leaves a shaped character fingerprint" },
        { 27, { { "mhbtype_sldr", 1 } }, "Contour X2: deeper, bolder paired shaping", "More dramatic than Contour. Use for assertive sculpting" },
        { 27, { { "mhbtype_sldr", 1 }, { "eq3act_btn", 0 } }, "Contour X2: deeper, bolder paired shaping", "With band off: strongest character bias of the three" },
        { 28, { { "hbtype_sldr", 2 } }, "Bell: proportional Q -- narrows as gain increases", "Broad & musical at gentle levels, precise when pushed" },
        { 28, { { "hbtype_sldr", 2 }, { "eq4act_btn", 0 } }, "Bell: proportional Q -- narrows as gain increases", "With band off: most neutral op-amp fingerprint" },
        { 25, { { "eq2act_btn", 0 } }, "Bell: proportional Q -- narrows as gain increases", "Broad & musical at gentle levels, precise when pushed" },

        { 29, { { "lbstp_btn", 1 } }, "Stepped mode -- designer-curated frequency sweet spots", "Each step placed by ear where instruments actually live" },
        { 29, {}, "Stepped mode -- designer-curated frequency sweet spots", "Each step placed by ear where instruments actually live" },
        { 30, { { "lmbstp_btn", 0 } }, "Continuous mode -- full frequency range freedom", "Use to chase a resonance the stepped positions miss" },
        { 31, { { "mhbstp_btn", 0.5f } }, "Continuous mode -- full frequency range freedom", "Use to chase a resonance the stepped positions miss" },
        { 32, { { "hbstp_btn", 0 }, { "lbstp_btn", 1 } }, "Continuous mode -- full frequency range freedom", "Use to chase a resonance the stepped positions miss" },
    };

    // Same loop as in the tables above. Rows do not influence each other, because check builds a
    // new snapshot for each of them, so they can be reordered or added anywhere.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "index " << c.index << " " << c.line1);
        check (c);
    }
}

TEST (HelpText, ShelvesWithTheFilterZoneLines)
{
    const Case cases[] {
        // Low Shelf gain ranges (the high-pass at "OFF" adds nothing).
        { 8, { { "lsfgain_sldr", 0 }, { "hpf_sldr", 0 } }, "+ve: adds foundation. -ve: lightens lows", "" },
        { 8, { { "lsfgain_sldr", 0.0001f } }, "+ve: adds foundation. -ve: lightens lows", "" },
        { 8, { { "lsfgain_sldr", 0.0002f } }, "Adds a touch of foundation", "" },
        { 8, { { "lsfgain_sldr", 0.1f } }, "Adds a touch of foundation", "" },
        { 8, { { "lsfgain_sldr", 0.2f } }, "Builds fuller low-end weight", "" },
        { 8, { { "lsfgain_sldr", 0.35f } }, "Pushes the tone toward a heavier, broader footing", "" },
        { 8, { { "lsfgain_sldr", 0.5f } }, "Bold low-end voicing", "" },
        { 8, { { "lsfgain_sldr", 0.5001f } }, "Extreme macro coloration in the low end", "" },
        { 8, { { "lsfgain_sldr", -0.0002f } }, "Subtle low-end restraint", "" },
        { 8, { { "lsfgain_sldr", -0.1f } }, "Subtle low-end restraint", "" },
        { 8, { { "lsfgain_sldr", -0.2f } }, "Practical low-end cleanup", "" },
        { 8, { { "lsfgain_sldr", -0.35f } }, "Strong contour reduction in the lows", "" },
        { 8, { { "lsfgain_sldr", -0.3501f } }, "Maximum inverse low-end shaping", "" },
        // The high-pass zone line, whether or not the high-pass is on.
        { 8, { { "hpf_sldr", 1 }, { "hpactv_btn", 0 } }, "+ve: adds foundation. -ve: lightens lows", "HPF is trimming the sub floor" },
        { 8, { { "hpf_sldr", 3 } }, "+ve: adds foundation. -ve: lightens lows", "HPF is trimming the sub floor" },
        { 8, { { "hpf_sldr", 4 } }, "+ve: adds foundation. -ve: lightens lows", "HPF is tightening the low end & shifting weight upward" },
        { 8, { { "hpf_sldr", 7 } }, "+ve: adds foundation. -ve: lightens lows", "HPF is tightening the low end & shifting weight upward" },
        { 8, { { "hpf_sldr", 8 } }, "+ve: adds foundation. -ve: lightens lows", "HPF is strongly limiting bass foundation" },
        { 8, { { "hpf_sldr", 12 } }, "+ve: adds foundation. -ve: lightens lows", "HPF is strongly limiting bass foundation" },

        // High Shelf gain ranges (the low-pass at "OFF" adds nothing).
        { 10, { { "lsgain_sldr", 0 }, { "lpf_btn", 8 } }, "+ve: opens air. -ve: softens brightness", "" },
        { 10, { { "lsgain_sldr", 0.05f }, { "lpf_btn", 8 } }, "Adds a touch of openness", "" },
        { 10, { { "lsgain_sldr", 0.15f }, { "lpf_btn", 8 } }, "Adds clear air & brightness", "" },
        { 10, { { "lsgain_sldr", 0.3f }, { "lpf_btn", 8 } }, "Pushes the tone into a brighter, more open voicing", "" },
        { 10, { { "lsgain_sldr", 0.4f }, { "lpf_btn", 8 } }, "Bold top-end voicing", "" },
        { 10, { { "lsgain_sldr", 1.0f }, { "lpf_btn", 8 } }, "Extreme macro coloration at the top", "" },
        { 10, { { "lsgain_sldr", -0.05f }, { "lpf_btn", 8 } }, "Softens the top slightly", "" },
        { 10, { { "lsgain_sldr", -0.15f }, { "lpf_btn", 8 } }, "Practical top-end cleanup", "" },
        { 10, { { "lsgain_sldr", -0.3f }, { "lpf_btn", 8 } }, "Strong top-end restraint", "" },
        { 10, { { "lsgain_sldr", -0.5f }, { "lpf_btn", 8 } }, "Maximum inverse top-end shaping", "" },
        // The low-pass zone line, whether or not the low-pass is on; a missing step reads as 0.
        { 10, { { "lpf_btn", 4 } }, "+ve: opens air. -ve: softens brightness", "LPF is clearly softening & curating the top end" },
        { 10, { { "lpf_btn", 5 } }, "+ve: opens air. -ve: softens brightness", "LPF is clearly softening & curating the top end" },
        { 10, { { "lpf_btn", 6 }, { "lpactv_btn", 1 } }, "+ve: opens air. -ve: softens brightness", "LPF is gently smoothing the final top edge" },
        { 10, { { "lpf_btn", 7 } }, "+ve: opens air. -ve: softens brightness", "LPF is gently smoothing the final top edge" },
        { 10, { { "lpf_btn", 3 } }, "+ve: opens air. -ve: softens brightness", "LPF is heavily restraining brightness & extension" },
        { 10, {}, "+ve: opens air. -ve: softens brightness", "LPF is heavily restraining brightness & extension" },

        // Shelf frequencies: neutral, lift and restraint by zone.
        { 9, { { "lsfgain_sldr", 0 }, { "lsfreq_sldr", 100 } }, "This sets where the shelf will begin acting", "" },
        { 9, { { "lsfgain_sldr", 0.3f }, { "lsfreq_sldr", 80 } }, "The lift begins low, focusing on deep foundation", "" },
        { 9, { { "lsfgain_sldr", 0.3f }, { "lsfreq_sldr", 140 } }, "The lift reaches upward into bass body", "" },
        { 9, { { "lsfgain_sldr", 0.3f }, { "lsfreq_sldr", 141 } }, "The lift begins high enough to affect broader low-end weight", "" },
        { 9, { { "lsfgain_sldr", -0.3f }, { "lsfreq_sldr", 80 }, { "hpf_sldr", 5 } },
             "The restraint begins low, trimming deep foundation first", "HPF is tightening the low end & shifting weight upward" },
        { 9, { { "lsfgain_sldr", -0.3f }, { "lsfreq_sldr", 100 } }, "The restraint reaches into bass body & bloom", "" },
        { 9, { { "lsfgain_sldr", -0.3f }, { "lsfreq_sldr", 5000 } }, "The restraint begins high enough to pull back broader low-end weight", "" },
        { 11, { { "lsgain_sldr", 0 }, { "hsfreq_sldr", 10000 }, { "lpf_btn", 8 } }, "This sets where the shelf will begin acting", "" },
        { 11, { { "lsgain_sldr", 0.2f }, { "hsfreq_sldr", 5000 }, { "lpf_btn", 8 } }, "The lift begins low enough to affect presence as well as air", "" },
        { 11, { { "lsgain_sldr", 0.2f }, { "hsfreq_sldr", 10000 }, { "lpf_btn", 8 } }, "The lift is focused more on sheen & openness", "" },
        { 11, { { "lsgain_sldr", 0.2f }, { "hsfreq_sldr", 10001 }, { "lpf_btn", 8 } }, "The lift is concentrated at the extreme top", "" },
        { 11, { { "lsgain_sldr", -0.2f }, { "hsfreq_sldr", 60 }, { "lpf_btn", 8 } }, "The restraint begins low enough to soften presence as well as air", "" },
        { 11, { { "lsgain_sldr", -0.2f }, { "hsfreq_sldr", 6000 }, { "lpf_btn", 6 } },
              "The restraint is focused more on sheen & top-end openness", "LPF is gently smoothing the final top edge" },
        { 11, { { "lsgain_sldr", -0.2f }, { "hsfreq_sldr", 18000 }, { "lpf_btn", 8 } }, "The restraint is concentrated at the extreme top", "" },
    };

    // The frequency rows need a gain as well, since its sign picks the lift or restraint wording:
    // the same 80 Hz gives "The lift begins low" at 0.3 and "The restraint begins low" at -0.3. At
    // a gain of 0 the zone is not used at all.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "index " << c.index << " " << c.line1);
        check (c);
    }
}

// Indices 12 to 17, where a text depends on other controls as well as its own. The high-pass text
// looks at Hammer and the filter's position, the position text and Main Out look at Hammer, and
// Trim Out looks at Hammer and Main Out. A change to one of these entries can therefore alter
// several texts.
TEST (HelpText, FiltersAndOutputStage)
{
    const Case cases[] {
        // High-pass: switch off, each step zone, and line 2 with Hammer on (both positions) and off.
        { 12, { { "hpactv_btn", 0 }, { "hpf_sldr", 5 } }, "Rolls off low end with a resonant peak at cutoff", "Resonant peak travels with the cutoff as you sweep" },
        { 12, { { "hpf_sldr", 5 } }, "Rolls off low end with a resonant peak at cutoff", "Resonant peak travels with the cutoff as you sweep" },
        { 12, { { "hpactv_btn", 1 }, { "hpf_sldr", 0 }, { "hammeractv_btn", 1 } }, "HPF is effectively bypassed", "" },
        { 12, { { "hpactv_btn", 1 }, { "hpf_sldr", 2 }, { "hammeractv_btn", 0 } },
              "Trims the sub floor. Resonant peak adds boundary punch", "TREMOR pairs well here -- adds weight above the floor" },
        { 12, { { "hpactv_btn", 1 }, { "hpf_sldr", 3 } },
              "Trims the sub floor. Resonant peak adds boundary punch", "TREMOR pairs well here -- adds weight above the floor" },
        { 12, { { "hpactv_btn", 1 }, { "hpf_sldr", 4 }, { "hammeractv_btn", 0 } }, "Tightens the low end. Resonant peak at the cutoff", "" },
        { 12, { { "hpactv_btn", 1 }, { "hpf_sldr", 5 }, { "hammeractv_btn", 0 } }, "Tightens the low end. Resonant peak at the cutoff", "" },
        { 12, { { "hpactv_btn", 1 }, { "hpf_sldr", 7 }, { "hammeractv_btn", 1 }, { "hpfpos_btn", 1 } },
              "Tightens the low end. Resonant peak at the cutoff", "Hammer drives full signal first, then HPF cleans" },
        { 12, { { "hpactv_btn", 1 }, { "hpf_sldr", 1 }, { "hammeractv_btn", 1 } },
              "Trims the sub floor. Resonant peak adds boundary punch", "Hammer drives full signal first, then HPF cleans" },
        { 12, { { "hpactv_btn", 1 }, { "hpf_sldr", 8 }, { "hammeractv_btn", 1 }, { "hpfpos_btn", 0 } },
              "Strongly limits bass. Resonant peak defines the boundary", "Signal tightened before reaching the output transformer" },
        { 12, { { "hpactv_btn", 1 }, { "hpf_sldr", 12 }, { "hammeractv_btn", 0 } }, "Strongly limits bass. Resonant peak defines the boundary", "" },
        // The step is the nearest integer of the stored value.
        { 12, { { "hpactv_btn", 1 }, { "hpf_sldr", 3.4f } },
              "Trims the sub floor. Resonant peak adds boundary punch", "TREMOR pairs well here -- adds weight above the floor" },
        { 12, { { "hpactv_btn", 1 }, { "hpf_sldr", 3.5f } }, "Tightens the low end. Resonant peak at the cutoff", "" },

        // Low-pass: switch off and every step.
        { 13, { { "lpactv_btn", 0 }, { "lpf_btn", 2 } }, "Rolls off high frequencies above the cutoff point", "Musically active even at 20kHz -- not fully transparent" },
        { 13, { { "lpactv_btn", 1 }, { "lpf_btn", 8 } }, "LPF is effectively bypassed", "" },
        { 13, { { "lpactv_btn", 1 }, { "lpf_btn", 7 } }, "Smooths the final top edge. Not transparent at 20kHz", "A small Hi Shelf boost restores air with the smoother top" },
        { 13, { { "lpactv_btn", 1 }, { "lpf_btn", 6 } }, "Light rolloff. Gentle polish at the very top", "Subtle enough to be invisible in many contexts" },
        { 13, { { "lpactv_btn", 1 }, { "lpf_btn", 5 } }, "Clearly softens & curates the top end", "Effective on harsh digital sources or brittle transients" },
        { 13, { { "lpactv_btn", 1 }, { "lpf_btn", 4 } }, "Clearly softens & curates the top end", "Effective on harsh digital sources or brittle transients" },
        { 13, { { "lpactv_btn", 1 }, { "lpf_btn", 3 } }, "Heavily restrains brightness & extension", "Warm & vintage character. Presence & air reduced" },
        { 13, { { "lpactv_btn", 1 }, { "lpf_btn", 1 } }, "Heavily restrains brightness & extension", "Warm & vintage character. Presence & air reduced" },
        { 13, { { "lpactv_btn", 1 }, { "lpf_btn", 0 } }, "Heavy filtering. Lo-fi or creative coloration territory", "At 800Hz the LPF becomes a strong character tool" },
        { 13, { { "lpactv_btn", 1 } }, "Heavy filtering. Lo-fi or creative coloration territory", "At 800Hz the LPF becomes a strong character tool" },

        // Hammer, HPF position, Main Out and Trim Out.
        { 14, { { "hammeractv_btn", 1 } }, "Output transformer inserted into the signal path", "Adds weight, density, & harmonic reshaping" },
        { 14, { { "hammeractv_btn", 0 } }, "Adds transformer weight, density, harmonic color", "Drive with OUT, then level-match with TRIM OUT" },
        { 14, {}, "Adds transformer weight, density, harmonic color", "Drive with OUT, then level-match with TRIM OUT" },
        { 15, { { "hammeractv_btn", 1 }, { "hpfpos_btn", 1 } }, "Hammer drives the full signal first, then HPF cleans", "Richer, weightier, more baked-in character. Default" },
        { 15, { { "hammeractv_btn", 1 } }, "Hammer drives the full signal first, then HPF cleans", "Richer, weightier, more baked-in character. Default" },
        { 15, { { "hammeractv_btn", 1 }, { "hpfpos_btn", 0 } }, "HPF tightens the signal before reaching Hammer", "Cleaner harmonics, more control, more headroom" },
        { 15, { { "hammeractv_btn", 0 }, { "hpfpos_btn", 0 } }, "This setting matters when Hammer is active", "" },
        { 16, { { "hammeractv_btn", 1 }, { "outgain_btn", 0 } }, "Reduces drive into the output transformer", "Lighter coloration while Hammer stays active" },
        { 16, { { "hammeractv_btn", 1 }, { "outgain_btn", -12 } }, "Reduces drive into the output transformer", "Lighter coloration while Hammer stays active" },
        { 16, { { "hammeractv_btn", 1 }, { "outgain_btn", 0.01f } }, "Pushes more level into the output transformer", "Use TRIM OUT to level-match for a fair comparison" },
        { 16, { { "hammeractv_btn", 1 }, { "outgain_btn", 6 } }, "Pushes more level into the output transformer", "Use TRIM OUT to level-match for a fair comparison" },
        { 16, { { "hammeractv_btn", 1 }, { "outgain_btn", 6.01f } }, "Drives the output transformer harder", "Strong coloration. Use TRIM OUT to level-match" },
        { 16, { { "hammeractv_btn", 0 }, { "outgain_btn", 9 } }, "Adjusts output level before MIX. No transformer effect", "" },
        { 17, { { "hammeractv_btn", 1 }, { "outgain_btn", 3 } }, "Compensates level after Hammer. Judge tone, not loudness.", "Drive with OUT, level-match with TRIM OUT" },
        { 17, { { "hammeractv_btn", 1 }, { "outgain_btn", 0 } }, "Compensates level after Hammer. Judge tone, not loudness.", "" },
        { 17, { { "hammeractv_btn", 1 } }, "Compensates level after Hammer. Judge tone, not loudness.", "" },
        { 17, { { "hammeractv_btn", 0 }, { "outgain_btn", 3 } }, "Compensates level after Hammer. Judge tone, not loudness.", "Enable Hammer & drive OUT to put this control to use" },
    };

    // Main Out's limits are checked close to the edge: 0 still counts as reducing drive, 0.01 and
    // 6 as pushing, 6.01 as driving harder. All of these need Hammer on; with it off, one text
    // serves whatever the gain is.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "index " << c.index << " " << c.line1);
        check (c);
    }
}

// Indices 18 to 24 and 33, whose texts depend on their own entry alone, and then two indices
// without a text.
TEST (HelpText, OtherControls)
{
    // Mix runs from wet to dry: 0 is fully wet and 100 fully dry, so a missing entry, read as 0,
    // gives the wet text. Its zones change between 5 and 6, 45 and 46, 55 and 56, and 95 and 96.
    // The voicing control has the same small tolerance around zero as the band gains (0.0001 is
    // neutral), but the row at 0.001 for trgain_btn already expects the active text. The index -1
    // matters in practice: getHelpIndex returns it for a name without help, and build must answer
    // it with empty strings.
    const Case cases[] {
        { 18, { { "voicing_sldr", 0 } }, "+ve: drives input transformer harder.", "-ve: backs it off for cleaner harmonics & depth" },
        { 18, { { "voicing_sldr", 0.0001f } }, "+ve: drives input transformer harder.", "-ve: backs it off for cleaner harmonics & depth" },
        { 18, { { "voicing_sldr", 0.1f } }, "Drives the input transformer harder.", "Sound comes forward, more harmonically assertive" },
        { 18, { { "voicing_sldr", -0.1f } }, "Backs off the input transformer.", "Cleaner harmonic signal & more depth" },
        { 19, { { "trgain_btn", 0 } }, "Increases sub-bass resonance, energizing EQ bands above", "Pairs with LOW band attenuation to sculpt the result" },
        { 19, { { "trgain_btn", 0.001f } }, "Adds infrasonic foundation before the EQ bands", "Sub-bass energy feeds & excites the circuit above it" },
        { 20, { { "os_btn", 1 } }, "Tidies Hammer harmonics at 88.2kHz & below", "Cleaner nonlinear result without changing the voicing" },
        { 20, { { "os_btn", 0 } }, "Hammer runs at session sample rate", "Enable for a slightly cleaner harmonic result" },
        { 21, {}, "Fully wet signal. No dry signal blended", "Turn right to blend in the dry signal" },
        { 21, { { "mix_sldr", 5 } }, "Fully wet signal. No dry signal blended", "Turn right to blend in the dry signal" },
        { 21, { { "mix_sldr", 6 } }, "Light parallel blend. Processing character preserved", "Visualizer is for wet signal only" },
        { 21, { { "mix_sldr", 45 } }, "Light parallel blend. Processing character preserved", "Visualizer is for wet signal only" },
        { 21, { { "mix_sldr", 46 } }, "Equal wet & dry blend. Parallel processing at 50/50", "Constant Power mode maintains consistent loudness" },
        { 21, { { "mix_sldr", 55 } }, "Equal wet & dry blend. Parallel processing at 50/50", "Constant Power mode maintains consistent loudness" },
        { 21, { { "mix_sldr", 56 } }, "Dry signal dominant. Processing adds character to taste", "Visualizer is for wet signal only" },
        { 21, { { "mix_sldr", 95 } }, "Dry signal dominant. Processing adds character to taste", "Visualizer is for wet signal only" },
        { 21, { { "mix_sldr", 96 } }, "Dry signal only. Plugin has no audible effect", "Turn left to bring in the processing" },
        { 22, { { "pol_btn", 1 } }, "Polarity inverted -- 180 degree phase flip active.", "Use to correct polarity in multi-mic setups" },
        { 22, { { "pol_btn", 0 } }, "Polarity normal. Signal phase is unchanged.", "Click to invert -- useful for multi-mic alignment" },
        { 23, { { "dualmono_btn", 1 } }, "L/R randomization active -- emulates true stereo hardware", "Not a mono tool. Creates natural width via unit variation" },
        { 23, { { "dualmono_btn", 0 } }, "Both channels processed identically", "Enable for bus, group, ensemble, or overhead contexts" },
        { 24, { { "iometermode_btn", 1 } }, "Instantaneous level detection", "Click to switch to RMS metering" },
        { 24, { { "iometermode_btn", 0 } }, "Averaged level, reflects perceived loudness", "Click to switch to Peak metering" },
        { 24, {}, "Averaged level, reflects perceived loudness", "Click to switch to Peak metering" },
        { 33, { { "vx_k615_plotter_btn", 1 } }, "Closes the spectrum visualizer", "Zoom level is a global preference, not saved per preset" },
        { 33, { { "vx_k615_plotter_btn", 0 } }, "Opens the spectrum visualizer", "Shows EQ curve plus real-time input & output spectrum" },
        // Outside the rules: three empty strings.
        { -1, {}, "", "" },
        { 34, {}, "", "" },
    };

    for (const auto& c : cases)
    {
        // The two rows outside the range have an empty first line, so their traces show only the
        // index.
        SCOPED_TRACE (testing::Message() << "index " << c.index << " " << c.line1);
        check (c);
    }
}

// Checks the way from a control's name to its help index, and from that index to the band it
// belongs to. Bands count from 0 to 3, and 4 means that the control belongs to no band, which is
// also the answer for an index of -1.
TEST (HelpText, IndexOfEveryNameAndItsBand)
{
    // A full control id, the index it must map to, or -1 for none, and the band expected for that
    // index.
    struct Row { const char* name; int index; int band; };
    // A filter's switch and its step selector share one index, 12 for the high-pass and 13 for the
    // low-pass, so hovering over either gives the same help. That is why the 36 names with a text
    // make only 34 indices. Names must match exactly: the upper-case id and the one with a
    // trailing space both give -1.
    const Row rows[] {
        { "vx_k580_eq1gain_sldr", 0, 0 }, { "vx_k580_eq1freq_sldr", 1, 0 },
        { "vx_k580_eq2gain_sldr", 2, 1 }, { "vx_k580_eq2freq_sldr", 3, 1 },
        { "vx_k580_eq3gain_sldr", 4, 2 }, { "vx_k580_eq3freq_sldr", 5, 2 },
        { "vx_k580_eq4gain_sldr", 6, 3 }, { "vx_k580_eq4freq_sldr", 7, 3 },
        { "vx_k580_lsfgain_sldr", 8, 4 }, { "vx_k580_lsfreq_sldr", 9, 4 },
        { "vx_k580_lsgain_sldr", 10, 4 }, { "vx_k580_hsfreq_sldr", 11, 4 },
        { "vx_k580_hpactv_btn", 12, 4 }, { "vx_k580_hpf_sldr", 12, 4 },
        { "vx_k580_lpactv_btn", 13, 4 }, { "vx_k580_lpf_btn", 13, 4 },
        { "vx_k580_hammeractv_btn", 14, 4 }, { "vx_k580_hpfpos_btn", 15, 4 },
        { "vx_k580_outgain_btn", 16, 4 }, { "vx_k580_trimout_s", 17, 4 },
        { "vx_k580_voicing_sldr", 18, 4 }, { "vx_k580_trgain_btn", 19, 4 },
        { "vx_k580_os_btn", 20, 4 }, { "vx_k580_mix_sldr", 21, 4 },
        { "vx_k580_pol_btn", 22, 4 }, { "vx_k580_dualmono_btn", 23, 4 },
        { "vx_k580_iometermode_btn", 24, 4 },
        { "vx_k580_lbtype_sldr", 25, 0 }, { "vx_k580_lmbtype_sldr", 26, 1 },
        { "vx_k580_mhbtype_sldr", 27, 2 }, { "vx_k580_hbtype_sldr", 28, 3 },
        { "vx_k580_lbstp_btn", 29, 0 }, { "vx_k580_lmbstp_btn", 30, 1 },
        { "vx_k580_mhbstp_btn", 31, 2 }, { "vx_k580_hbstp_btn", 32, 3 },
        { "vx_k615_plotter_btn", 33, 4 },
        // No text: band switches, Bypass, the overlays before the editor renames them, other cases.
        { "vx_k580_eq1act_btn", -1, 4 }, { "vx_k580_bypass_btn", -1, 4 }, { "vx_k580_eq2stpfreq_sldr", -1, 4 },
        { "VX_K580_MIX_SLDR", -1, 4 }, { "vx_k580_mix_sldr ", -1, 4 }, { "", -1, 4 }, { "vx_k580_lsactv_btn", -1, 4 },
    };

    // A set, so that the two shared indices count once and its size is the number of different
    // texts reached.
    std::set<int> indices;
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.name);
        const auto index = PluginProcessor::getHelpIndex (r.name);
        EXPECT_EQ (index, r.index);
        // The band is asked for with the index just returned, not the expected one. This tests the
        // two functions in a chain as a caller would use them, so a wrong index can show up as two
        // failures in one row.
        EXPECT_EQ (HelpText::bandOfIndex (index), r.band);
        // -1 stays out of the set; counted in, it would raise the size to 35 and break the check
        // below.
        if (index >= 0)
            indices.insert (index);
    }

    // Every index 0-33 is reachable and has a first line at the defaults of a fresh parameter state.
    EXPECT_EQ (indices.size(), 34u);
    ControlSnapshot empty;
    for (int i = 0; i <= 33; ++i)
        EXPECT_TRUE (HelpText::build (empty, i).line1.isNotEmpty()) << i;
}

TEST (HelpText, JoinedLeavesOutSeparatorsNextToEmptyParts)
{
    EXPECT_EQ ((HelpText { "", "One", "Two" }).joined(), "One Two");
    EXPECT_EQ ((HelpText { "", "One", "" }).joined(), "One");
    // An empty first line must not leave a space in front of the second.
    EXPECT_EQ ((HelpText { "", "", "Two" }).joined(), "Two");
    EXPECT_EQ ((HelpText { "T", "One", "Two" }).joined(), "T: One Two");
    // A title alone stands without its colon, since nothing follows it.
    EXPECT_EQ ((HelpText { "T", "", "" }).joined(), "T");
    // With all three parts empty the result is an empty string. This is what getHelpText is
    // expected to give for controls without help.
    EXPECT_EQ ((HelpText {}).joined(), "");
}

//==============================================================================
class ProcessorHelp : public TempDocuments
{
protected:
    // Sets a parameter of the processor by its short name and a plain value such as 3 dB or step
    // 5. It reaches parameters only; the settings kept as extra values, such as the meter mode, go
    // through setExtraValue instead. The fatal assertion leaves this helper but not the test that
    // called it, so after a misspelt name the later checks still run and may fail as a result.
    void set (const char* name, float plainValue)
    {
        // JUCE returns null for an id that is no parameter, so the pointer is checked before it is
        // used.
        auto* p = processor->getValueTreeState().getParameter (id (name));
        ASSERT_NE (p, nullptr) << name;
        // JUCE takes the new value on a 0-to-1 scale, so the plain value first goes through the
        // parameter's own range. Passing 5 for a filter step directly would be off that scale.
        p->setValueNotifyingHost (p->convertTo0to1 (plainValue));
    }

    // The base class is set up first, so that whatever the processor does in its constructor
    // already happens inside the test's environment. Keep this order when adding steps.
    void SetUp() override
    {
        TempDocuments::SetUp();
        // GoogleTest makes a new fixture for each test, so every test starts from a new processor
        // with its parameters at their defaults. Several checks below read such defaults without
        // setting them.
        processor = std::make_unique<PluginProcessor>();
    }

    // Takes things down in the reverse order of SetUp.
    void TearDown() override
    {
        // The explicit reset is needed: left to the member's destructor, the processor would go
        // only with the fixture object, which GoogleTest destroys after TearDown, and so after the
        // base class had already cleaned up.
        processor.reset();
        TempDocuments::TearDown();
    }

    // Owned by the fixture and valid from SetUp to TearDown.
    std::unique_ptr<PluginProcessor> processor;
};

// Checks how the processor fills a snapshot: which entries, in which order, and with which values,
// both for parameters and for settings stored as extra values. The rule tables above build their
// snapshots by hand, so this test is what ties them to the real source of the values.
TEST_F (ProcessorHelp, SnapshotHoldsTheFortyEntriesInFillOrder)
{
    set ("eq3gain_sldr", -4.5f);
    set ("mhbtype_sldr", 1);
    set ("os_btn", 1);
    set ("eq2act_btn", 0);
    // Extra settings store "on" as 2, while the snapshot holds 1 for it. The check on this entry
    // further down shows that the conversion takes place.
    processor->setExtraValue (2, "vx_k580_iometermode_btn", "EXTRA");

    // The snapshot is given an old entry on purpose. Filling must replace what was there; if it
    // only appended, the count would be 41 instead of 40.
    ControlSnapshot s;
    s.add ("stale", 1);
    processor->fillControlSnapshot (s);

    // Names and values are two parallel lists, so both must have the same length. The test stops
    // here if a count is wrong, because the positions checked next would then mean nothing.
    ASSERT_EQ (s.ids.size(), 40);
    ASSERT_EQ (s.values.size(), 40);
    // Four positions spread over the list, the first and the last among them, stand for the whole
    // order. An entry inserted or moved between them shifts at least one; update these numbers
    // together with the fill order.
    EXPECT_EQ (s.ids[0], "vx_k580_lsfgain_sldr");
    EXPECT_EQ (s.ids[4], "vx_k580_eq1act_btn");
    EXPECT_EQ (s.ids[34], "vx_k580_iometermode_btn");
    EXPECT_EQ (s.ids[39], "vx_k615_plotter_btn");
    // The fallback of 99 is a value that none of these entries should hold, so a missing entry
    // shows up as 99 and cannot pass by chance. The looser float comparison is for the trip
    // through the 0-to-1 scale and back, which can round -4.5 slightly.
    EXPECT_FLOAT_EQ (s.valueOr ("vx_k580_eq3gain_sldr", 99), -4.5f);
    // Bands count from 0 here while the ids count from 1 or use letters: band 2 is the one with
    // eq3 and mhbtype_sldr, and band 1, checked below, is the one switched off through eq2act_btn.
    EXPECT_EQ (s.getBandType (2), 1);
    EXPECT_EQ (s.valueOr ("vx_k580_os_btn", 99), 1.0f);
    EXPECT_FALSE (s.isBandActive (1));
    EXPECT_TRUE (s.isBandActive (0));
    EXPECT_EQ (s.valueOr ("vx_k580_iometermode_btn", 99), 1.0f);
    EXPECT_EQ (s.valueOr ("vx_k615_plotter_btn", 99), 0.0f);   // not stored: off
    // The High Shelf frequency was not set, so this is the parameter's default, in Hz and not on
    // the 0-to-1 scale.
    EXPECT_EQ (s.valueOr ("vx_k580_hsfreq_sldr", 99), 10000.0f);
}

// Settings kept as extra values use a scale of their own, where 1 means off and 2 means on.
// Reading them like an ordinary switch, with any non-zero value as on, would turn a stored 1 into
// the wrong state.
TEST_F (ProcessorHelp, SwitchLikeSettingsReadStoredTwoAsOn)
{
    // The stored value is a juce::var, so that the same setting can be tested both as text and as
    // a number.
    struct Row { juce::var stored; bool on; };
    // The rows place the limit between 1.4 (off) and 1.5 (on), and anything higher, such as 3,
    // stays on. Text and number must agree, as "2" and 2 do, and text that is no number reads as
    // off.
    const Row rows[] { { "2", true }, { 2, true }, { "1", false }, { 1, false }, { "1.5", true }, { "1.4", false },
                       { "0", false }, { "-1", false }, { "junk", false }, { 3, true } };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.stored.toString());
        // Each round overwrites the same setting, so no reset is needed between rows.
        processor->setExtraValue (r.stored, "vx_k615_plotter_btn", "EXTRA");
        EXPECT_EQ (processor->getSwitchState ("vx_k615_plotter_btn"), r.on);
    }

    // An unknown name is a legal request: a switch reads as off and a control value as 0. Since 0
    // is also a normal value, a caller cannot tell a misspelt name from a control at zero.
    EXPECT_FALSE (processor->getSwitchState ("vx_k580_nosuchsetting"));
    EXPECT_EQ (processor->getControlValue ("vx_k580_nosuchparameter"), 0.0f);
    EXPECT_EQ (processor->getControlValue ("vx_k580_hsfreq_sldr"), 10000.0f);
}

// Follows the full path for a control name: index, snapshot of the live parameters, rule, joined
// text. All steps share one processor and settings carry over from one step to the next, so moving
// or removing a block can change what later ones see.
TEST_F (ProcessorHelp, TextsOfTheControlsAUserHoversOver)
{
    // Band 1 (LMB) on, Contour, +3 dB.
    set ("eq2act_btn", 1);
    set ("lmbtype_sldr", 0);
    set ("eq2gain_sldr", 3);
    EXPECT_EQ (processor->getHelpText ("vx_k580_eq2gain_sldr"),
               "Adds body with paired dip sculpted automatically. Complementary dip sculpted automatically -- adds without congesting");

    // Band 0 off, Bell, -2 dB.
    set ("eq1act_btn", 0);
    set ("lbtype_sldr", 2);
    set ("eq1gain_sldr", -2);
    EXPECT_EQ (processor->getHelpText ("vx_k580_eq1gain_sldr"),
               "Moving toward cleaner, more hi-fi character. Bell -- most neutral op-amp fingerprint of the three shapes");

    // Band 0 on at exactly 0 dB.
    set ("eq1act_btn", 1);
    // The type is still Bell from the step before, which does not matter: a flat gain gives the
    // same text for each type.
    set ("eq1gain_sldr", 0);
    EXPECT_EQ (processor->getHelpText ("vx_k580_eq1gain_sldr"), "Boost: lifts weight Cut: removes buildup");

    // Band 3 at 7 kHz and at 6.1 kHz.
    set ("eq4freq_sldr", 7000);
    // Band 3's switch has not been touched, so this second line also shows that the band is on by
    // default; with the band off, the note about op-amp character would stand here.
    EXPECT_EQ (processor->getHelpText ("vx_k580_eq4freq_sldr"),
               "Sibilance zone. Use with care on vocals & hats 7kHz only when the source tolerates it. 9kHz is cleaner");
    set ("eq4freq_sldr", 6100);
    EXPECT_EQ (processor->getHelpText ("vx_k580_eq4freq_sldr"), "Presence sweet spot. Clarity without sibilance");

    // Low Shelf gain at its default, with and without the high-pass step.
    EXPECT_EQ (processor->getHelpText ("vx_k580_lsfgain_sldr"), "+ve: adds foundation. -ve: lightens lows");
    // Only the step is changed, not the high-pass switch. The step is also what the first
    // high-pass check below relies on.
    set ("hpf_sldr", 2);
    EXPECT_EQ (processor->getHelpText ("vx_k580_lsfgain_sldr"), "+ve: adds foundation. -ve: lightens lows HPF is trimming the sub floor");

    // High-pass on at step 2 and 5 with Hammer off, reached from the switch and the selector.
    set ("hpactv_btn", 1);
    // Hammer must be off here, otherwise the line about its order with the filter would take the
    // place of the TREMOR line.
    set ("hammeractv_btn", 0);
    EXPECT_EQ (processor->getHelpText ("vx_k580_hpactv_btn"),
               "Trims the sub floor. Resonant peak adds boundary punch TREMOR pairs well here -- adds weight above the floor");
    set ("hpf_sldr", 5);
    EXPECT_EQ (processor->getHelpText ("vx_k580_hpf_sldr"), "Tightens the low end. Resonant peak at the cutoff");

    // Trim Out with Hammer on and Main Out at 0 dB.
    set ("hammeractv_btn", 1);
    // At 0 dB the second line of Trim Out is empty; with Hammer on, a Main Out above that, such as
    // 3 dB, would add the advice to drive with OUT.
    set ("outgain_btn", 0);
    EXPECT_EQ (processor->getHelpText ("vx_k580_trimout_s"), "Compensates level after Hammer. Judge tone, not loudness.");

    // Mix at the blend boundaries.
    const std::pair<float, const char*> mixes[] {
        { 45, "Light parallel blend. Processing character preserved Visualizer is for wet signal only" },
        { 46, "Equal wet & dry blend. Parallel processing at 50/50 Constant Power mode maintains consistent loudness" },
        { 95, "Dry signal dominant. Processing adds character to taste Visualizer is for wet signal only" },
        { 96, "Dry signal only. Plugin has no audible effect Turn left to bring in the processing" },
    };
    // The same limits as in the rule table, but now through the real parameter. Each value goes to
    // the 0-to-1 scale and back, and this must not tip 45 over into the zone that begins at 46.
    for (const auto& [value, text] : mixes)
    {
        set ("mix_sldr", value);
        EXPECT_EQ (processor->getHelpText ("vx_k580_mix_sldr"), text) << value;
    }

    // Meter mode: missing reads as RMS, a stored 2 as Peak.
    EXPECT_EQ (processor->getHelpText ("vx_k580_iometermode_btn"),
               "Averaged level, reflects perceived loudness Click to switch to Peak metering");
    // This has to come after the check above, which depends on the setting not being stored yet.
    processor->setExtraValue (2, "vx_k580_iometermode_btn", "EXTRA");
    EXPECT_EQ (processor->getHelpText ("vx_k580_iometermode_btn"), "Instantaneous level detection Click to switch to RMS metering");

    // No text for Bypass or an unknown name.
    EXPECT_EQ (processor->getHelpText ("vx_k580_bypass_btn"), "");
    // A name without help ends as an empty string and not as an error, so a caller can pass on any
    // name it has, even an empty one.
    EXPECT_EQ (processor->getHelpText ("nothing"), "");
    EXPECT_EQ (processor->getHelpText (""), "");
}
