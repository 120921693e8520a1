// What the audio thread may and may not wait for: a response measurement held open on another
// thread, the host notification of a latency change, and the prepared rate read by the message thread
// while a host prepares on its own thread. Run them under scripts/tsan.sh as well.

#include "support/ChainTestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace testing_support;

namespace
{
    /** A drift clock that stops the one thread it is armed for inside the measuring chain's block,
        until released: a measurement held open for as long as the test likes. */
    struct MeasurementGate
    {
        MeasurementGate()   { DriftSource::setClock (&clock); }
        ~MeasurementGate()  { release(); DriftSource::setClock (nullptr); }

        void armFor (std::thread::id id)  { held() = id; }
        bool waitUntilEntered()           { return entered().wait (10000); }
        void release()                    { held() = std::thread::id(); released().signal(); }

    private:
        static juce::uint32 clock() noexcept
        {
            if (std::this_thread::get_id() == held().load())
            {
                entered().signal();
                released().wait (-1);
            }
            return juce::Time::getMillisecondCounter();
        }

        static std::atomic<std::thread::id>& held()  { static std::atomic<std::thread::id> id; return id; }
        static juce::WaitableEvent& entered()         { static juce::WaitableEvent e (true); return e; }
        static juce::WaitableEvent& released()        { static juce::WaitableEvent e (true); return e; }
    };

    struct LatencyThreads : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
        {
            if (details.latencyChanged)
                (std::this_thread::get_id() == messageThread ? onMessageThread : elsewhere)++;
        }

        std::thread::id messageThread = std::this_thread::get_id();
        std::atomic<int> onMessageThread { 0 }, elsewhere { 0 };
    };
}

TEST (EngineThreading, AMeasurementInProgressNeverHoldsUpTheAudioThread)
{
    PluginProcessor p;
    setParameter (p, ControlIds::oversampling, 1.0f);
    p.prepareToPlay (48000.0, 64);

    MeasurementGate gate;
    juce::WaitableEvent measured;
    std::thread measuring ([&]
    {
        gate.armFor (std::this_thread::get_id());
        const juce::ScopedLock lock (p.responseLock);
        p.irProcessor.measure();
        measured.signal();
    });
    ASSERT_TRUE (gate.waitUntilEntered()) << "the measurement never reached the measuring chain";

    // Host automation of the three switches that retune the oversampling, from the audio thread,
    // each followed by a block, while the measurement stays open.
    juce::WaitableEvent allBlocksReturned;
    std::atomic<int> blocks { 0 };
    std::atomic<bool> finite { true };
    std::thread audio ([&]
    {
        juce::MidiBuffer midi;
        juce::AudioBuffer<double> block (2, 64);
        const char* switches[] = { ControlIds::oversampling, ControlIds::hammerActive, ControlIds::bypass };

        for (int b = 0; b < 60; ++b)
        {
            auto* parameter = p.getValueTreeState().getParameter (switches[b % 3]);
            parameter->setValueNotifyingHost (parameter->getValue() < 0.5f ? 1.0f : 0.0f);

            for (int i = 0; i < 64; ++i)
                block.setSample (0, i, 0.25 * std::sin (0.1 * (double) (b * 64 + i)));
            block.copyFrom (1, 0, block, 0, 0, 64);
            p.processBlock (block, midi);
            finite = finite && allFinite (block);
            ++blocks;
        }
        allBlocksReturned.signal();
    });

    EXPECT_TRUE (allBlocksReturned.wait (10000)) << "the audio thread waited for the measurement; blocks done: " << blocks.load();
    EXPECT_FALSE (measured.wait (0)) << "the measurement was still open while the blocks ran";

    gate.release();
    audio.join();
    measuring.join();
    EXPECT_EQ (blocks.load(), 60);
    EXPECT_TRUE (finite.load());
    EXPECT_EQ (p.irProcessor.getMeasurementCount(), 1);
    EXPECT_EQ (p.getIirChain().getLatencySamples(), 0);
}

TEST (EngineThreading, LatencyChangesReachTheHostOnlyFromTheMessageThread)
{
    PluginProcessor p;
    LatencyThreads listener;
    p.addListener (&listener);
    p.prepareToPlay (44100.0, 256);
    p.timerCallback (PluginProcessor::latencyTimerId);
    const auto before = listener.onMessageThread.load();

    // Automation on the audio thread: nothing is sent from there; timer 7 sends it.
    std::thread audio ([&] { setParameter (p, ControlIds::oversampling, 1.0f); });
    audio.join();
    EXPECT_EQ (listener.elsewhere.load(), 0);
    EXPECT_EQ (listener.onMessageThread.load(), before);

    p.timerCallback (PluginProcessor::latencyTimerId);
    EXPECT_EQ (listener.onMessageThread.load(), before + 1);
    EXPECT_GT (p.getLatencySamples(), 0);

    // An edit on the message thread is sent at once.
    setParameter (p, ControlIds::oversampling, 0.0f);
    EXPECT_EQ (listener.onMessageThread.load(), before + 2);
    EXPECT_EQ (p.getLatencySamples(), 0);
    EXPECT_EQ (listener.elsewhere.load(), 0);

    p.removeListener (&listener);
}

namespace
{
    /** Counts the latency reports made on JUCE's message thread (as JUCE sees it at that moment) and
        elsewhere. */
    struct LatencyReports : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
        {
            if (details.latencyChanged)
                (juce::MessageManager::existsAndIsCurrentThread() ? onMessageThread : elsewhere)++;
        }

        std::atomic<int> onMessageThread { 0 }, elsewhere { 0 };
    };
}

TEST (EngineThreading, LatencyReportsComeFromJucesMessageThreadWhileItMovesWithTheEditor)
{
    // JUCE's message thread moves as a Linux VST3 host moves it: the host's UI thread makes the editor
    // and then, attaching the window, becomes the message thread; it deletes the editor, and the
    // message thread moves to a thread of the plug-in's own (here the test's main thread). "OS" is
    // switched all along, also from the thread that is not, or no longer, the message thread.
    PluginProcessor p;
    p.prepareToPlay (44100.0, 256);
    p.timerCallback (PluginProcessor::latencyTimerId);
    LatencyReports reports;
    p.addListener (&reports);

    auto* messageManager = juce::MessageManager::getInstance();
    bool os = false;
    const auto switchOs = [&] { os = ! os; setParameter (p, ControlIds::oversampling, os ? 1.0f : 0.0f); };

    juce::WaitableEvent editorMade, mainStoppedDispatching, hostIsMessageThread, mainSwitched, editorDeleted,
                        mainIsMessageThreadAgain;
    int reportedAtOnceOnTheHostThread = 0;

    // On Linux JUCE's VST3 wrapper makes and deletes the editor under the message manager's lock.
    std::thread hostUi ([&]
    {
        juce::AudioProcessorEditor* editor = nullptr;
        {
            const juce::MessageManagerLock lock;
            editor = p.createEditorIfNeeded();
        }
        editorMade.signal();

        // Attaching the window: JUCE stops its own message thread and takes this one.
        mainStoppedDispatching.wait (10000);
        messageManager->setCurrentThreadAsMessageThread();
        juce::Component hostFrame;
        hostFrame.addAndMakeVisible (editor);   // the window placed on the host's frame
        hostIsMessageThread.signal();

        mainSwitched.wait (10000);
        switchOs();
        p.timerCallback (PluginProcessor::latencyTimerId);   // the timer's first tick on the new thread
        const auto before = reports.onMessageThread.load();
        switchOs();
        reportedAtOnceOnTheHostThread = reports.onMessageThread.load() - before;

        {
            const juce::MessageManagerLock lock;
            hostFrame.removeChildComponent (editor);
            p.editorBeingDeleted (editor);
            delete editor;
        }
        editorDeleted.signal();

        mainIsMessageThreadAgain.wait (10000);
        switchOs();
    });

    // The lock the host thread asks for is granted by the message thread's loop.
    for (int slice = 0; slice < 1000 && ! editorMade.wait (0); ++slice)
        messageManager->runDispatchLoopUntil (10);
    mainStoppedDispatching.signal();
    hostIsMessageThread.wait (10000);
    switchOs();
    mainSwitched.signal();

    editorDeleted.wait (10000);
    messageManager->setCurrentThreadAsMessageThread();
    mainIsMessageThreadAgain.signal();
    hostUi.join();

    p.timerCallback (PluginProcessor::latencyTimerId);

    EXPECT_EQ (reports.elsewhere.load(), 0);
    EXPECT_EQ (reportedAtOnceOnTheHostThread, 1) << "an edit on the message thread is reported at once";
    EXPECT_EQ (p.getLatencySamples(), p.getMainChain().getLatencySamples());
    p.removeListener (&reports);
}

TEST (EngineThreading, ThePreparedRateIsReadableWhileAHostPreparesOnItsOwnThread)
{
    PluginProcessor p;
    p.prepareToPlay (44100.0, 512);

    std::atomic<bool> done { false };
    std::thread host ([&]
    {
        for (int i = 0; i < 40; ++i)
            p.prepareToPlay (i % 2 == 0 ? 96000.0 : 44100.0, i % 2 == 0 ? 128 : 512);
        done = true;
    });

    // The meter timer and the editor read the rate and block size on the message thread meanwhile.
    int reads = 0;
    bool consistent = true;
    while (! done.load() || reads == 0)
    {
        p.timerCallback (PluginProcessor::meterBallisticsId);
        const auto rate = p.getCurrentSampleRate();
        const auto block = p.getCurrentBlockSize();
        consistent = consistent && (rate == 44100.0 || rate == 96000.0) && (block == 128 || block == 512);
        ++reads;
    }
    host.join();

    EXPECT_TRUE (consistent);
    EXPECT_EQ (p.getCurrentSampleRate(), 44100.0);
    EXPECT_EQ (p.getCurrentBlockSize(), 512);
    EXPECT_EQ ((double) p.currentSampleRate, 44100.0);
}
