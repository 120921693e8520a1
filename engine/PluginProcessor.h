#pragma once

// The one object the host's format wrapper creates per plug-in instance. It keeps the host-facing
// overrides, the parameter state and the values the editor keeps here so that they outlive its
// window, and forwards the work to the objects that own it: the two processing chains ("main" for
// audio, "iir" for measuring the response), the settings store, the preset-file patching, the
// metering and the response measurement. Its timers only dispatch to them.
//
// Threads: nothing the audio thread runs (blocks, and parameter changes from host automation) takes a
// lock that message-thread work holds for long: the callback lock is shared only with prepareToPlay
// and the short oversampling retune of "main"; the response measurement has a lock of its own.

#include "engine/AnalyserFifo.h"
#include "engine/ControlIds.h"
#include "engine/ControlSnapshot.h"
#include "engine/IRProcessor.h"
#include "engine/LevelMeters.h"
#include "engine/Metering.h"
#include "engine/presetfolder/PresetFilePatcher.h"
#include "engine/ResponseMeasurement.h"
#include "engine/SettingsStore.h"
#include "engine/SubProcessor.h"
#include "engine/dsp/DSPContext.h"
#include "engine/presetfolder/PresetFolder.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>

class PluginProcessor : public juce::AudioProcessor,
                        public juce::AudioProcessorValueTreeState::Listener,
                        private juce::MultiTimer
{
public:
    PluginProcessor();
    ~PluginProcessor() override;

    //==============================================================================
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void reset() override;
    void processBlock (juce::AudioBuffer<double>&, juce::MidiBuffer&) override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void processBlockBypassed (juce::AudioBuffer<double>&, juce::MidiBuffer&) override;
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    bool supportsDoublePrecisionProcessing() const override  { return true; }
    double getTailLengthSeconds() const override             { return 0.0; }
    bool acceptsMidi() const override                        { return false; }
    bool producesMidi() const override                       { return false; }
    bool isMidiEffect() const override                       { return false; }
    juce::AudioProcessorParameter* getBypassParameter() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override                          { return true; }
    int getNumPrograms() override                            { return 1; }
    int getCurrentProgram() override                         { return 0; }
    void setCurrentProgram (int) override                    {}
    const juce::String getProgramName (int) override         { return productName; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    /** Any thread: forwards the parameter's current value into both chains. */
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    /** Message thread: the processor timers (see the timer IDs below). Timers are started and stopped
        only by the processor itself; timer 0 through startModifiedTimer and stopModifiedTimer. */
    void timerCallback (int timerID) override;
    using juce::MultiTimer::isTimerRunning;

    //==============================================================================
    juce::AudioProcessorValueTreeState& getValueTreeState() noexcept   { return valueTreeState; }
    juce::UndoManager& getUndoManager() noexcept                       { return undoManager; }
    SubProcessor& getMainChain() noexcept                              { return mainChain; }
    const SubProcessor& getMainChain() const noexcept                  { return mainChain; }
    SubProcessor& getIirChain() noexcept                               { return iirChain; }

    /** Control-enable flags and frequency hunting, for the panel; both chains follow. Message thread. */
    void setControlEnabled (const juce::String& id, int enabled);
    bool isControlEnabled (const juce::String& id) const;
    void setHuntingBand (int band, int mode);
    void clearHunting();

    /** Tells the host the latency of the oversampling when it changed. Never from the audio thread. */
    void reportLatency();

    /** createEditor passes each new editor through here and returns it, on the thread that makes
        editors (the host's UI thread, which may become JUCE's message thread only once the window is
        attached). JUCE's message thread moves with the editor: see PluginProcessor.cpp. */
    juce::AudioProcessorEditor* watchEditor (juce::AudioProcessorEditor* editor);

    /** Level meters. resetMeters runs on the construction or prepare thread; the getters on the
        message thread, without a lock (0 = input, 1 = output). */
    void resetMeters();
    float getRmsLevel (int which) const noexcept;
    float getPeakLevel (int which) const noexcept;
    const LevelMeters& getLevelMeters() const noexcept  { return metering.levelMeters; }

    /** Analyser feeds. prepareAnalyserFifos runs on the construction or prepare thread. */
    void prepareAnalyserFifos();
    /** Audio thread: the block mixed to mono (silence while bypassed) into one analyser FIFO. */
    void pushToAnalyserFifo (const juce::AudioBuffer<double>& block, AnalyserFifo& fifo) noexcept;

    /** Any thread: asks for one new response measurement when measuring is possible. Every change
        that alters the curve without being a parameter change (control enabling, hunting) calls it. */
    void markResponseDirty() noexcept;

    //==============================================================================
    // Settings store. Every caller passes extraType ("EXTRA") as the type.
    /** Sets (or creates) the settings entry id of the live state, through the undo manager. */
    void setExtraValue (const juce::var& value, const juce::String& id, const juce::String& type);
    /** The stored value, or the string "-1" when there is no such entry. */
    juce::var getExtraValue (const juce::String& id, const juce::String& type);
    static bool stateHasExtra (juce::AudioProcessorValueTreeState& state);

    // Settings kept in preset files; message thread. The Default preset is read and written at once.
    /** The value stored for id in the root's Default preset, or the string "InvalidTree". */
    juce::var getDefaultPresetValue (const juce::String& id, const juce::String& type);
    /** Patches the root's Default preset; false when it is missing, unreadable or not rewritten. */
    bool setDefaultPresetValue (const juce::var& value, const juce::String& id, const juce::String& type);
    /** Patches every writable preset that holds settings of that type: the Default preset at once
        (false when that failed), the others on a worker thread, whose outcome onDone receives on the
        message thread (false when any rewrite failed). */
    bool setValueInAllPresets (const juce::var& value, const juce::String& id, const juce::String& type,
                               const juce::var& initial, std::function<void (bool allWritten)> onDone = {});
    /** Blocks until every queued preset patch is done (tests, benchmarks). */
    void waitForPresetPatches();

    //==============================================================================
    // Context help, message thread: the editor asks every 30 ms for the text of the component
    // under the mouse. The snapshot is refilled for every text.
    juce::String getHelpText (const juce::String& id);
    static int getHelpIndex (const juce::String& id);
    void fillControlSnapshot (ControlSnapshot& snapshot);
    /** A parameter's current plain value; 0 for an ID that names no parameter. */
    float getControlValue (const juce::String& id) const;
    /** A parameter switch, or a switch-like setting of the live state (stored 2 = on, 1 = off). */
    bool getSwitchState (const juce::String& id);

    /** Stores JUCE's name of the wrapper type and the operating system's name. */
    void storeWrapperTypeName();

    /** Timer 0 tracks edits as preset modifications; the audio thread reads the flag, never the timer. */
    void startModifiedTimer();
    void stopModifiedTimer();
    bool isModifiedTimerRunning() const noexcept  { return modifiedTimerRunning.load(); }

    enum TimerIds
    {
        modifiedTimerId    = 0,
        meterBallisticsId  = 4,
        leftPeakHoldId     = 5,
        rightPeakHoldId    = 6,
        latencyTimerId     = 7,
        responseRepeatId   = 8
    };

    //==============================================================================
    // Members in construction order; the editor and the preset browser read and write the public
    // ones directly from the message thread.
private:
    stk::DSPContext dspContext { 44100.0 };
    SubProcessor mainChain { dspContext, ChainNames::main, &getCallbackLock() };
    SubProcessor iirChain { dspContext, ChainNames::iir };

public:
    float editorDesignWidth = 372.0f;
    float voicingRangeMin = ParameterTable::voicingMin, voicingRangeMax = ParameterTable::voicingMax;
    float bandGainRangeMin = ParameterTable::bandGainMin, bandGainRangeMax = ParameterTable::bandGainMax;
    juce::StringArray parameterIds;
    juce::String wrapperTypeName, operatingSystemName;
    PresetFolder presetFolder;
    std::atomic<bool> presetModified { false };
    juce::MemoryBlock abSlotB, abSlotA;
    int abActiveSlot = 0;

private:
    juce::UndoManager undoManager;

public:
    juce::CriticalSection stateLock;

private:
    juce::AudioProcessorValueTreeState valueTreeState;
    SettingsStore settings { valueTreeState, undoManager, stateLock };
    PresetFilePatcher presetFiles { presetFolder };

public:
    std::atomic<bool> hostNotifyRequested { false };

private:
    Metering metering;
    ResponseMeasurement response;

public:
    // Written by prepareToPlay, read by the timers, the editor and the analyser on the message thread.
    std::atomic<double> currentSampleRate { 44100.0 };
    std::atomic<int> currentBlockSize { 512 };
    int currentNumChannels = 2;

    /** Any thread: the sample rate and the maximum block size of the last prepareToPlay. */
    double getCurrentSampleRate() const noexcept   { return currentSampleRate.load(); }
    int getCurrentBlockSize() const noexcept       { return currentBlockSize.load(); }

    /** The response measurement; measure and read it only under responseLock. */
    IRProcessor& irProcessor = response.irProcessor;
    juce::CriticalSection& responseLock = response.lock;
    std::atomic<int>& responseCountdown = response.countdown;
    std::atomic<bool>& responseTimerRequest = response.repeatRequested;

    /** The analyser feeds and the FFT order the analyser uses for the prepared block size. */
    AnalyserFifo& inputFifo = metering.inputFifo;
    AnalyserFifo& outputFifo = metering.outputFifo;
    std::atomic<int>& analyserFftOrder = metering.analyserFftOrder;
    bool redDotShown = false;
    ControlSnapshot controlSnapshot;

private:
    /** Passes one parameter's current value into both chains. `fromUser` is false for the replay at
        the end of prepareToPlay, which changes nothing the user did. */
    void forwardParameter (int index, bool fromUser);

    /** Audio thread: runs one chunk of at most the prepared block size through the chain. */
    void processChunk (juce::AudioBuffer<double>& chunk) noexcept;
    void bypassChunk (juce::AudioBuffer<double>& chunk) noexcept;

    template <typename Sample, typename Work>
    void processInChunks (juce::AudioBuffer<Sample>& buffer, Work&& work) noexcept;

    // Audio thread: the float and double host callbacks share these.
    template <typename Sample>
    void processBlockOf (juce::AudioBuffer<Sample>& buffer) noexcept;
    template <typename Sample>
    void processBlockBypassedOf (juce::AudioBuffer<Sample>& buffer) noexcept;

    std::array<std::atomic<float>*, ControlIds::numParameters> rawParameters {};
    std::atomic<bool> modifiedTimerRunning { false };
    std::atomic<bool> prepared { false };

    /** JUCE's message thread as last seen by timer 7 or as the editor is made and placed, or nothing
        while it may be moving: the parameter path compares thread IDs instead of asking JUCE's MessageManager,
        whose answer takes a lock. */
    std::atomic<juce::Thread::ThreadID> messageThreadId { nullptr };
    bool isOnMessageThread() const noexcept;
    /** Asks JUCE (taking its lock): the calling thread when it is the message thread, else nothing. */
    void refreshMessageThreadId() noexcept;

    struct EditorWatch : juce::ComponentListener
    {
        explicit EditorWatch (PluginProcessor& p) : owner (p) {}
        void componentParentHierarchyChanged (juce::Component& editor) override;
        void componentBeingDeleted (juce::Component& editor) override;
        PluginProcessor& owner;
    };
    EditorWatch editorWatch { *this };

    /** After a state restore: every parameter reads back (as the host reads it) the stored value. */
    void resendParametersThatDifferFromTheState (const juce::ValueTree& restored);

    juce::AudioBuffer<double> workBuffer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginProcessor)
};
