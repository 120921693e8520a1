// The processor's output for a fixed set of configurations, compared sample for sample with a stored
// reference (tests/fixtures/output-reference.txt): a change to the engine's structure must leave
// every bit of the sound as it was. Each configuration renders in float and in double precision;
// the fixture holds, per render, a hash over every output sample's bits and a few samples in full.
//
// A deliberate change of the sound renews the fixture: run this test with K580_WRITE_OUTPUT_REFERENCE
// set (for example K580_WRITE_OUTPUT_REFERENCE=1 k580_unit_tests --gtest_filter='OutputReference.*')
// and say in the commit why the sound changed.

#include "support/ChainTestHelpers.h"
#include "support/DspTestTools.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

namespace
{
    using testing_support::setParameter;

    constexpr int preparedBlock = 512;
    constexpr int numBlocks = 24;
    constexpr int samplesKept = 8;   // per render, spread over its length

    /** Everything that colours the sound switched in and away from its default. */
    void everythingOn (PluginProcessor& p)
    {
        using namespace ControlIds;
        const std::pair<const char*, float> settings[] = {
            { eq1Gain, 6.0f }, { eq2Gain, -4.0f }, { eq3Gain, 3.0f }, { eq4Gain, -5.0f },
            { eq1Freq, 60.0f }, { eq2Freq, 400.0f }, { eq3Freq, 2500.0f }, { eq4Freq, 9000.0f },
            { lbType, 1.0f }, { lmbType, 2.0f }, { hmbType, 1.0f }, { hbType, 0.0f },
            { lsGain, 0.4f }, { lsFreq, 150.0f }, { hsGain, 0.3f }, { hsFreq, 8000.0f },
            { hpFreq, 4.0f }, { lpActive, 1.0f }, { lpFreq, 5.0f },
            { tremorGain, 0.5f }, { voicing, 30.0f }, { mix, 10.0f },
            { mainOut, 2.0f }, { trimOut, -1.5f }, { lmbStep, 0.0f }, { hbStep, 0.0f },
        };
        for (const auto& [id, value] : settings)
            setParameter (p, id, value);
    }

    struct Configuration
    {
        const char* name;
        double rate;
        int channels;
        std::function<void (PluginProcessor&)> setUp;
        /** Called before each block (from the second on) with the block's index; may change settings
            or state. Returns the length of the block the host sends (0: the prepared size). */
        std::function<int (PluginProcessor&, int)> beforeBlock;
    };

    std::vector<Configuration> configurations()
    {
        using namespace ControlIds;
        const auto os = [] (PluginProcessor& p) { everythingOn (p); setParameter (p, oversampling, 1.0f); };
        const auto hammer = [os] (PluginProcessor& p) { os (p); setParameter (p, hammerActive, 1.0f); };

        return {
            { "defaults", 44100.0, 2, [] (PluginProcessor&) {}, nullptr },
            { "everything on", 44100.0, 2, everythingOn, nullptr },
            { "OS", 44100.0, 2, os, nullptr },
            { "OS and Hammer", 44100.0, 2, hammer, nullptr },
            { "Hammer without OS, HP before it, polarity", 44100.0, 2, [] (PluginProcessor& p)
              {
                  everythingOn (p);
                  setParameter (p, hammerActive, 1.0f); setParameter (p, hpfPosition, 0.0f);
                  setParameter (p, polarity, 1.0f); setParameter (p, mix, 0.0f);
              }, nullptr },
            { "dual mono off", 48000.0, 2, [hammer] (PluginProcessor& p) { hammer (p); setParameter (p, dualMono, 0.0f); }, nullptr },
            { "mono", 44100.0, 1, hammer, nullptr },
            { "96 kHz", 96000.0, 2, hammer, nullptr },
            { "192 kHz", 192000.0, 2, hammer, nullptr },
            { "automation between blocks", 44100.0, 2, everythingOn, [] (PluginProcessor& p, int block)
              {
                  setParameter (p, eq1Gain, -12.0f + (float) block);
                  setParameter (p, voicing, -40.0f + 5.0f * (float) block);
                  setParameter (p, mix, (float) ((block * 13) % 100));
                  if (block == 6)  setParameter (p, oversampling, 1.0f);
                  if (block == 9)  setParameter (p, hammerActive, 1.0f);
                  if (block == 12) setParameter (p, bypass, 1.0f);
                  if (block == 14) setParameter (p, bypass, 0.0f);
                  if (block == 16) setParameter (p, lbStep, 0.0f);
                  if (block == 18) p.setControlEnabled (ControlIds::voicing, 0);
                  if (block == 20) setParameter (p, hpfPosition, 0.0f);
                  // Blocks shorter and longer than the prepared size.
                  return block % 5 == 0 ? 700 : (block % 3 == 0 ? 100 : 0);
              } },
            { "state restore mid-stream", 96000.0, 2, os, [] (PluginProcessor& p, int block)
              {
                  if (block == 10)
                  {
                      // A state with other settings, as a host restores a saved session while playing.
                      PluginProcessor other;
                      setParameter (other, ControlIds::hammerActive, 1.0f);
                      setParameter (other, ControlIds::eq3Gain, 9.0f);
                      setParameter (other, ControlIds::mix, 40.0f);
                      juce::MemoryBlock state;
                      other.getStateInformation (state);
                      p.setStateInformation (state.getData(), (int) state.getSize());
                  }
                  return 0;
              } },
        };
    }

    struct Render
    {
        std::uint64_t hash = 1469598103934665603ull;   // FNV-1a over the samples' bits
        std::vector<double> kept;
        int length = 0;
    };

    template <typename Sample>
    void addToHash (Render& r, Sample s)
    {
        unsigned char bytes[sizeof (Sample)];
        std::memcpy (bytes, &s, sizeof (Sample));
        for (auto b : bytes)
        {
            r.hash ^= b;
            r.hash *= 1099511628211ull;
        }
    }

    void resetToDefaults (PluginProcessor& p)
    {
        // Whatever Default preset the test home may hold, every render starts from the parameters'
        // own defaults.
        for (auto* param : p.getParameters())
            param->setValueNotifyingHost (param->getDefaultValue());
    }

    template <typename Sample>
    Render render (const Configuration& c)
    {
        // The tolerances drawn from the seeded generator, in the order the chain draws them, and the
        // clock moving with the audio, so that every drifting value is redrawn on its own schedule.
        dsptest::ScopedDriftSeam seam (5000);

        PluginProcessor p;
        const auto set = c.channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (set);
        layout.outputBuses.add (set);
        p.setBusesLayout (layout);

        resetToDefaults (p);
        c.setUp (p);
        p.prepareToPlay (c.rate, preparedBlock);

        juce::Random random (7);
        juce::MidiBuffer midi;
        Render r;
        std::vector<Sample> all;
        double elapsedMs = 0.0;

        for (int b = 0; b < numBlocks; ++b)
        {
            int length = preparedBlock;
            if (b > 0 && c.beforeBlock != nullptr)
                if (const auto n = c.beforeBlock (p, b); n > 0)
                    length = n;

            // Quiet noise, with a loud stretch that drives the saturators hard.
            const auto level = (b >= 8 && b < 12) ? 4.0 : 0.5;
            juce::AudioBuffer<Sample> block (c.channels, length);
            for (int ch = 0; ch < c.channels; ++ch)
                for (int i = 0; i < length; ++i)
                    block.setSample (ch, i, (Sample) ((random.nextDouble() * 2.0 - 1.0) * level));

            if (c.beforeBlock != nullptr && b == 13)
                p.processBlockBypassed (block, midi);   // the host's own bypass, once
            else
                p.processBlock (block, midi);

            for (int ch = 0; ch < c.channels; ++ch)
                for (int i = 0; i < length; ++i)
                    all.push_back (block.getSample (ch, i));

            const auto before = (juce::uint32) elapsedMs;
            elapsedMs += 1000.0 * length / c.rate;
            seam.advance ((juce::uint32) elapsedMs - before);
        }

        for (auto s : all)
            addToHash (r, s);
        r.length = (int) all.size();
        for (int k = 0; k < samplesKept; ++k)
            r.kept.push_back ((double) all[(size_t) ((long) all.size() * (2 * k + 1) / (2 * samplesKept))]);
        return r;
    }

    juce::File fixtureFile()
    {
        return juce::File (K580_FIXTURES_DIR).getChildFile ("output-reference.txt");
    }

    juce::String keyOf (const Configuration& c, const char* precision)
    {
        return juce::String (c.name) + " / " + precision;
    }

    juce::String lineOf (const juce::String& key, const Render& r)
    {
        auto line = key + " | " + juce::String::toHexString ((juce::int64) r.hash) + " | " + juce::String (r.length) + " |";
        for (auto s : r.kept)
        {
            char text[40];
            std::snprintf (text, sizeof (text), " %.17g", s);
            line << text;
        }
        return line;
    }

    std::map<juce::String, juce::String> readFixture()
    {
        std::map<juce::String, juce::String> lines;
        juce::StringArray all;
        all.addLines (fixtureFile().loadFileAsString());
        for (const auto& line : all)
            if (line.isNotEmpty() && ! line.startsWith ("#"))
                lines[line.upToFirstOccurrenceOf (" | ", false, false)] = line;
        return lines;
    }
}

TEST (OutputReference, EveryConfigurationSoundsAsTheStoredReferenceSampleForSample)
{
    const bool writing = std::getenv ("K580_WRITE_OUTPUT_REFERENCE") != nullptr;
    const auto stored = readFixture();
    juce::StringArray written { "# configuration / precision | FNV-1a of the output samples' bits | samples | "
                                "a few samples in full (see OutputReferenceTests.cpp)" };

    for (const auto& c : configurations())
    {
        for (const bool isDouble : { false, true })
        {
            const auto key = keyOf (c, isDouble ? "double" : "float");
            SCOPED_TRACE (key);
            const auto line = lineOf (key, isDouble ? render<double> (c) : render<float> (c));
            written.add (line);

            if (writing)
                continue;

            const auto it = stored.find (key);
            ASSERT_TRUE (it != stored.end()) << "no reference for this configuration";
            EXPECT_EQ (line, it->second);
        }
    }

    if (writing)
    {
        ASSERT_TRUE (fixtureFile().replaceWithText (written.joinIntoString ("\n") + "\n"));
        GTEST_SKIP() << "reference written to " << fixtureFile().getFullPathName();
    }
}
