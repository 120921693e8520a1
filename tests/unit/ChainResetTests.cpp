// A host's reset (playback stopped or moved): nothing of the audio before may sound after it, and
// the plug-in must then sound exactly as after a fresh prepare.

#include "support/AllocationCounter.h"
#include "support/ChainTestHelpers.h"

#include <gtest/gtest.h>

using namespace testing_support;

TEST (ChainReset, AfterLoudAudioTheOutputIsThatOfAFreshPrepare)
{
    DeterministicDrift drift;

    struct Case { const char* name; double rate; std::vector<std::pair<const char*, float>> settings; };
    const Case cases[] = {
        { "defaults", 44100.0, {} },
        { "everything on, OS, Hammer, mix", 48000.0,
          { { ControlIds::eq1Gain, 6.0f }, { ControlIds::eq3Gain, -4.0f }, { ControlIds::lbType, 1.0f },
            { ControlIds::hsGain, 0.4f }, { ControlIds::hpFreq, 5.0f }, { ControlIds::lpActive, 1.0f },
            { ControlIds::lpFreq, 4.0f }, { ControlIds::tremorGain, 0.6f }, { ControlIds::voicing, 60.0f },
            { ControlIds::mix, 30.0f }, { ControlIds::oversampling, 1.0f }, { ControlIds::hammerActive, 1.0f } } },
        { "Hammer without OS, HP first", 96000.0,
          { { ControlIds::hammerActive, 1.0f }, { ControlIds::hpfPosition, 0.0f }, { ControlIds::voicing, -40.0f },
            { ControlIds::mix, 70.0f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PluginProcessor resetOne, preparedOne;

        for (auto* p : { &resetOne, &preparedOne })
        {
            for (const auto& [id, value] : c.settings)
                setParameter (*p, id, value);
            p->prepareToPlay (c.rate, 256);

            // Loud enough to drive every saturator hard and fill every filter and delay line.
            auto loud = noise (2, 24000, 3);
            loud.applyGain (8.0f);
            processInBlocks (*p, loud, 256);
        }

        {
            ScopedAllocationCounter allocations;
            resetOne.reset();
            EXPECT_EQ (allocations.count(), 0u);
        }
        preparedOne.prepareToPlay (c.rate, 256);

        auto a = noise (2, 12000, 9);
        auto b = a;
        processInBlocks (resetOne, a, 256);
        processInBlocks (preparedOne, b, 256);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < a.getNumSamples(); ++i)
                ASSERT_EQ (a.getSample (ch, i), b.getSample (ch, i)) << "ch " << ch << " sample " << i;
    }
}

TEST (ChainReset, SilenceAfterAResetStaysSilent)
{
    PluginProcessor p;
    setParameter (p, ControlIds::oversampling, 1.0f);
    setParameter (p, ControlIds::hammerActive, 1.0f);
    setParameter (p, ControlIds::mix, 50.0f);
    p.prepareToPlay (44100.0, 512);

    auto loud = noise (2, 8192, 5);
    processInBlocks (p, loud, 512);
    p.reset();

    // The colour layer's and the saturators' trackers rest at their silent state: no tail, no offset.
    juce::AudioBuffer<double> silence (2, 4096);
    silence.clear();
    processInBlocks (p, silence, 512);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 4096; ++i)
            ASSERT_NEAR (silence.getSample (ch, i), 0.0, 1e-9) << "ch " << ch << " sample " << i;
}
