// The plug-in as a DAW sees it: scanned and instantiated from the built bundle through JUCE's VST3
// hosting, with its parameters, bus layouts and both sample precisions.

#include "support/HostedPlugin.h"

#include <gtest/gtest.h>

// The two warnings are silenced only around the VST3 SDK's headers; the matching END macro turns
// them back on for the tests below.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wshadow", "-Wnon-virtual-dtor")
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include <cmath>

using testing_support::loadBuiltPlugin;

namespace
{
    // A failed load is recorded here with the loader's text and null is returned. GoogleTest's
    // ASSERT macros need a function that returns void, so the caller has to assert on the pointer
    // before using it.
    std::unique_ptr<juce::AudioPluginInstance> load (double rate = 44100.0, int block = 512)
    {
        juce::String error;
        auto instance = loadBuiltPlugin (rate, block, error);
        EXPECT_NE (instance, nullptr) << error;
        return instance;
    }

    // Builds a layout with exactly one input bus and one output bus. JUCE compares the number of
    // buses as well as their channels, so a plug-in with another bus count would refuse it.
    juce::AudioProcessor::BusesLayout layoutOf (juce::AudioChannelSet in, juce::AudioChannelSet out)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (in);
        layout.outputBuses.add (out);
        return layout;
    }

    // The offset is the position of the buffer's first sample in the whole run, which keeps the
    // phase unbroken across blocks. With blocks of 512, the first ends at 0.05 * 511 = 25.55
    // radians and the second starts at 0.05 * 512 = 25.6. Adding the channel number shifts each
    // channel by one radian, so left and right differ.
    template <typename Sample>
    void fillWithSine (juce::AudioBuffer<Sample>& buffer, int offset)
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (ch, i, (Sample) (0.5 * std::sin (0.05 * (offset + i) + ch)));
    }

    // The finite check is needed beside the limit because a NaN compares false with everything and
    // would pass "> 4". The limit leaves the 0.5 sine room for a gain of 8; a sample of exactly 4
    // still passes.
    template <typename Sample>
    bool allFiniteAndBounded (const juce::AudioBuffer<Sample>& buffer)
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                if (const auto s = buffer.getSample (ch, i); ! std::isfinite (s) || std::abs (s) > 4)
                    return false;
        return true;
    }

    // The flag covers all channels of the blocks played, while the level is that of channel 0 in
    // the last block alone.
    struct Played { bool finiteAndBounded = true; float lastBlockRms = 0.0f; };

    /** Plays blocks of a sine through the prepared plug-in, as a host would. */
    template <typename Sample>
    Played playSine (juce::AudioPluginInstance& plugin, int channels, int blockSize, int blocks)
    {
        // The caller must have prepared the plug-in with this channel count, sample type and at
        // least this block size. At least one block has to be asked for: the buffer is not cleared
        // on creation, so with none the level would be read from undefined samples.
        Played played;
        juce::MidiBuffer midi;
        juce::AudioBuffer<Sample> buffer (channels, blockSize);

        for (int b = 0; b < blocks; ++b)
        {
            // Processing happens in place, so the buffer holds the plug-in's output after each
            // round; refilling it keeps that output from becoming the next input.
            fillWithSine (buffer, b * blockSize);
            plugin.processBlock (buffer, midi);
            // Once a block fails, the flag stays false, and the remaining blocks are still played
            // but no longer examined.
            played.finiteAndBounded = played.finiteAndBounded && allFiniteAndBounded (buffer);
        }

        played.lastBlockRms = (float) buffer.getRMSLevel (0, 0, blockSize);
        return played;
    }
}

TEST (Host, ScansAsOneEffectWithItsIdentity)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, testing_support::builtBundle().getFullPathName());

    // Fatal, because the next line dereferences the first entry, and an OwnedArray gives null for
    // an index it does not have.
    ASSERT_EQ (types.size(), 1);
    const auto& d = *types[0];
    EXPECT_EQ (d.name, "K580 Morvid");
    EXPECT_EQ (d.manufacturerName, "Veltronic");
    EXPECT_EQ (d.version, "2.1.0");
    EXPECT_FALSE (d.isInstrument);
    // A VST3 category string can join several sub-categories, so each one is looked for as a part
    // of it rather than compared whole.
    EXPECT_TRUE (d.category.contains ("EQ")) << d.category;
    EXPECT_TRUE (d.category.contains ("Filter")) << d.category;
}

// A row's position in the table is the parameter's index, so moving a parameter fails here even if
// its name and texts stay the same. "Mix", for example, stands at index 39, where the editor tests
// fetch it by number.
TEST (Host, ParametersInOrderWithNamesDefaultsAndTexts)
{
    struct Expected { const char* name; const char* defaultText; };
    const Expected expected[] = {
        { "Dump Info", " " },       { "Bypass", "OFF" },        { "Polarity", "OFF" },     { "OS", "OFF" },
        { "LB SW", "ON" },          { "LMB SW", "ON" },         { "HMB SW", "ON" },        { "HB SW", "ON" },
        { "LB Step SW", "ON" },     { "LMB Step SW", "ON" },    { "HMB Step SW", "ON" },   { "HB Step SW", "ON" },
        { "LB Freq", "20" },        { "LMB Freq", "70" },       { "HMB Freq", "800" },     { "HB Freq", "2.5K" },
        { "LB Gain", "0.0" },       { "LMB Gain", "0.0" },      { "HMB Gain", "0.0" },     { "HB Gain", "0.0" },
        { "Hammer SW", "OFF" },     { "Voicing", "0.0" },       { "HP SW", "ON" },         { "HP Freq", "OFF" },
        { "LP SW", "OFF" },         { "LP Freq", "OFF" },       { "Tremor Gain", "0.00" }, { "Main Out", "0.0dB" },
        { "Trim Out", "0.0dB" },    { "LB Type", "Punchx1" },   { "LMB Type", "Punchx1" }, { "HMB Type", "Punchx1" },
        { "HB Type", "Punchx1" },   { "LS SW", "LS ON" },       { "LS Freq", "100" },      { "LS Gain", "0.00" },
        { "HS SW", "HS ON" },       { "HS Freq", "10.0K" },     { "HS Gain", "0.00" },     { "Mix", "0%D" },
        { "Dual Mono", "ON" },      { "HPF Pos", "Post Hammer" },
    };

    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    const auto& params = plugin->getParameters();
    // Fatal, as the loop below uses one index for both lists and would run past the table if the
    // plug-in had more parameters.
    ASSERT_EQ (params.size(), (int) std::size (expected));   // no bypass added by the wrapper

    for (int i = 0; i < params.size(); ++i)
    {
        SCOPED_TRACE (expected[i].name);
        EXPECT_EQ (params[i]->getName (100), expected[i].name);
        // The first text is formatted from the default value, the second comes from the value held
        // now; that both match shows that a new instance starts at its defaults.
        EXPECT_EQ (params[i]->getText (params[i]->getDefaultValue(), 100), expected[i].defaultText);
        EXPECT_EQ (params[i]->getCurrentValueAsText(), expected[i].defaultText);
    }

    // The host's bypass switch is the plug-in's own Bypass parameter.
    ASSERT_NE (plugin->getBypassParameter(), nullptr);
    EXPECT_EQ (plugin->getBypassParameter()->getName (100), "Bypass");
}

// A layout passes only when input and output have the same width, and that width is mono or
// stereo.
TEST (Host, AcceptsMonoAndStereoOnly)
{
    using Set = juce::AudioChannelSet;
    struct Case { const char* name; Set in, out; bool accepted; };
    const Case cases[] = {
        { "stereo/stereo", Set::stereo(), Set::stereo(), true },
        { "mono/mono",     Set::mono(),   Set::mono(),   true },
        { "mono/stereo",   Set::mono(),   Set::stereo(), false },
        { "stereo/mono",   Set::stereo(), Set::mono(),   false },
        { "LCR/LCR",       Set::createLCR(), Set::createLCR(), false },
    };

    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // This only asks and leaves the current layout alone, so one instance can answer all the
        // cases.
        EXPECT_EQ (plugin->checkBusesLayoutSupported (layoutOf (c.in, c.out)), c.accepted);
    }
}

// Runs 2 precisions x 3 rates x 4 block sizes, 24 combinations, each with an instance of its own
// so that nothing carries over from the one before.
TEST (Host, ProcessesFloatAndDoubleBlocksAtEveryRateAndSize)
{
    for (const auto precision : { juce::AudioProcessor::singlePrecision, juce::AudioProcessor::doublePrecision })
        for (const auto rate : { 44100.0, 48000.0, 96000.0 })
            for (const auto block : { 1, 64, 512, 4096 })
            {
                SCOPED_TRACE (juce::String (precision == juce::AudioProcessor::doublePrecision ? "double " : "float ")
                              + juce::String (rate) + " Hz, " + juce::String (block) + " samples");

                auto plugin = load (rate, block);
                ASSERT_NE (plugin, nullptr);
                ASSERT_TRUE (plugin->supportsDoublePrecisionProcessing());
                // The precision has to be chosen before prepareToPlay, which sets the processing
                // up for it; the buffers played afterwards must have the matching sample type.
                plugin->setProcessingPrecision (precision);
                plugin->prepareToPlay (rate, block);

                // Plays 8192 samples at each listed size: 8192 blocks of 1, 128 of 64, 16 of 512
                // and 2 of 4096. The minimum of 2 would only matter for blocks above 4096.
                const auto blocks = juce::jmax (2, 8192 / block);
                const auto played = precision == juce::AudioProcessor::doublePrecision
                                        ? playSine<double> (*plugin, 2, block, blocks)
                                        : playSine<float> (*plugin, 2, block, blocks);

                EXPECT_TRUE (played.finiteAndBounded);
                plugin->releaseResources();
            }
}

TEST (Host, ProcessesMonoBlocks)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    // The layout must be in place before prepareToPlay. A refusal ends the test, since the
    // one-channel buffer below would not fit a stereo instance.
    ASSERT_TRUE (plugin->setBusesLayout (layoutOf (juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono())));
    plugin->prepareToPlay (48000.0, 256);

    EXPECT_TRUE (playSine<float> (*plugin, 1, 256, 40).finiteAndBounded);
}

TEST (Host, StateStreamsFromOneInstanceIntoAFreshOne)
{
    auto source = load();
    ASSERT_NE (source, nullptr);
    testing_support::OpenEditor sourceEditor (*source);   // "OS" on changes the latency

    // Every parameter somewhere off its default, as a session would hold them.
    const auto& params = source->getParameters();
    // Moves each parameter by at least 0.3 of its range: a default of 0 goes to 0.8, a default of
    // 1 to 0.2.
    for (int i = 0; i < params.size(); ++i)
        params[i]->setValueNotifyingHost (params[i]->getDefaultValue() < 0.5f ? 0.8f : 0.2f);

    juce::MemoryBlock state;
    source->getStateInformation (state);
    ASSERT_GT (state.getSize(), 8u);

    auto target = load();
    ASSERT_NE (target, nullptr);
    testing_support::OpenEditor targetEditor (*target);
    target->setStateInformation (state.getData(), (int) state.getSize());

    const auto& restored = target->getParameters();
    ASSERT_EQ (restored.size(), params.size());
    for (int i = 0; i < params.size(); ++i)
    {
        SCOPED_TRACE (params[i]->getName (100));
        // The texts are the plug-in's own, of the value it holds (the host caches what it sent).
        EXPECT_EQ (restored[i]->getCurrentValueAsText(), params[i]->getCurrentValueAsText());
    }

    // And the restored instance plays.
    target->prepareToPlay (48000.0, 512);
    const auto played = playSine<float> (*target, 2, 512, 20);
    // Silence would pass this check too, so the level is tested as well; 0.01 is far below the
    // input's RMS of about 0.35.
    EXPECT_TRUE (played.finiteAndBounded);
    EXPECT_GT (played.lastBlockRms, 0.01f);
}

namespace
{
    /** The program names the bundle publishes through its VST3 unit information, as validators read
        them (JUCE's hosting lists programs only when there is a program-change parameter). */
    juce::StringArray publishedProgramNames (juce::AudioPluginInstance& plugin)
    {
        // JUCE calls the visitor back with the VST3 client while getExtensions runs, so the names
        // are complete when that call returns. If the unit interface cannot be had, the list stays
        // empty and the caller's comparison fails.
        struct Visitor : juce::ExtensionsVisitor
        {
            void visitVST3Client (const VST3Client& client) override
            {
                Steinberg::Vst::IUnitInfo* units = nullptr;
                auto* component = client.getIComponentPtr();
                if (component == nullptr
                    || component->queryInterface (Steinberg::Vst::IUnitInfo_iid, (void**) &units) != Steinberg::kResultOk
                    || units == nullptr)
                    return;

                for (Steinberg::int32 list = 0; list < units->getProgramListCount(); ++list)
                {
                    Steinberg::Vst::ProgramListInfo info {};
                    if (units->getProgramListInfo (list, info) != Steinberg::kResultOk)
                        continue;

                    for (Steinberg::int32 k = 0; k < info.programCount; ++k)
                    {
                        // Zeroed for each program, so no text from the previous name can remain. A
                        // name that comes back empty is still added and shows up as an empty
                        // entry.
                        Steinberg::Vst::String128 name {};
                        if (units->getProgramName (info.id, k, name) == Steinberg::kResultOk)
                            names.add (juce::String (juce::CharPointer_UTF16 ((const juce::CharPointer_UTF16::CharType*) name)));
                    }
                }

                // A successful queryInterface hands over a reference, which is given back here;
                // the early return above is taken without one.
                units->release();
            }

            juce::StringArray names;
        };

        Visitor visitor;
        plugin.getExtensions (visitor);
        return visitor.names;
    }
}

TEST (Host, TheOneProgramCarriesTheProductName)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    // Validators fail a plug-in whose program list holds a program without a name.
    EXPECT_EQ (publishedProgramNames (*plugin), juce::StringArray ("K580 Morvid"));
}

// Restores the same state twice, with the switches nudged in between, and expects the second
// restore to bring back the exact numbers of the first.
TEST (Host, ARestoredStateReadsBackExactlyEvenWhereTheHostLeftSwitchesOffTheGrid)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    testing_support::OpenEditor editor (*plugin);   // "OS" and Hammer change the latency
    const auto& params = plugin->getParameters();

    // A session with every switch on both sides of its range and every other parameter off default.
    for (int i = 0; i < params.size(); ++i)
    {
        // Two steps mark a switch. Switches alternate by index, so one at index 1 is set to 1.0
        // and one at index 2 to 0.0.
        const auto isSwitch = params[i]->getNumSteps() == 2;
        params[i]->setValueNotifyingHost (isSwitch ? (float) (i % 2) : (params[i]->getDefaultValue() < 0.5f ? 0.7f : 0.3f));
    }

    juce::MemoryBlock state;
    plugin->getStateInformation (state);

    // What the host reads once the state is restored: the stored values (snapped to their steps).
    plugin->setStateInformation (state.getData(), (int) state.getSize());
    std::vector<float> stored;
    for (auto* p : params)
        stored.push_back (p->getValue());

    // The host then moves each switch to a value that still reads as the same side of 0.5.
    int switches = 0;
    for (int i = 0; i < params.size(); ++i)
        if (params[i]->getNumSteps() == 2)
        {
            // A stored 0.0 becomes 0.46, which still means off. A restore that compared only on
            // and off would see no difference and leave 0.46 in place, and the check at the end
            // would catch it.
            params[i]->setValueNotifyingHost (stored[(size_t) i] < 0.5f ? 0.46f : 0.54f);
            ++switches;
        }
    // Guards against a test that passes because hardly any parameter was recognised as a switch.
    ASSERT_GE (switches, 19);

    plugin->setStateInformation (state.getData(), (int) state.getSize());

    for (int i = 0; i < params.size(); ++i)
    {
        SCOPED_TRACE (params[i]->getName (100));
        EXPECT_NEAR (params[i]->getValue(), stored[(size_t) i], 1.0e-6f);
    }
}

// Uses values between the two steps, one on each side of 0.5, and expects them back unrounded:
// right after setting, after a restore into the same instance and after one into a fresh instance.
TEST (Host, ASwitchReadsBackTheValueTheHostSetAtOnceAndAfterAStateRoundTrip)
{
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    testing_support::OpenEditor editor (*plugin);   // "OS" and Hammer change the latency
    plugin->prepareToPlay (44100.0, 512);
    const auto& params = plugin->getParameters();

    // These pointers belong to the plug-in instance and are valid only while it lives.
    std::vector<juce::AudioProcessorParameter*> switches;
    for (auto* p : params)
        if (p->getNumSteps() == 2)
            switches.push_back (p);
    ASSERT_GE (switches.size(), 19u);

    for (const float value : { 0.3f, 0.7f })
    {
        SCOPED_TRACE (value);

        for (auto* p : switches)
            p->setValueNotifyingHost (value);

        // The plug-in takes the values in (edit controller and audio processor) and answers if it would.
        playSine<float> (*plugin, 2, 512, 2);
        // Running the message loop gives an answer from the plug-in time to arrive, so that a
        // value snapped to 0 or 1 would show in the check below.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (100);

        for (auto* p : switches)
            EXPECT_NEAR (p->getValue(), value, 1.0e-6f) << "directly after setting: " << p->getName (100);

        juce::MemoryBlock state;
        plugin->getStateInformation (state);

        // Sends each switch to the other side before the restore, 0.3 to 0.9 and 0.7 to 0.1, so
        // that a restore which did nothing could not pass.
        for (auto* p : switches)
            p->setValueNotifyingHost (value < 0.5f ? 0.9f : 0.1f);
        playSine<float> (*plugin, 2, 512, 2);

        plugin->setStateInformation (state.getData(), (int) state.getSize());

        for (auto* p : switches)
            EXPECT_NEAR (p->getValue(), value, 1.0e-6f) << "after the restore: " << p->getName (100);

        // A session restored into a fresh instance reads the same.
        auto fresh = load();
        ASSERT_NE (fresh, nullptr);
        fresh->setStateInformation (state.getData(), (int) state.getSize());
        // The fresh instance has its own parameter objects, so they are matched to the first
        // instance's by index.
        for (int i = 0; i < params.size(); ++i)
            if (params[i]->getNumSteps() == 2)
                EXPECT_NEAR (fresh->getParameters()[i]->getValue(), value, 1.0e-6f) << "fresh: " << params[i]->getName (100);
    }

    // Both rounds share the one prepared instance, so it is released only after the loop.
    plugin->releaseResources();
}
