#include "engine/PluginProcessor.h"
#include "engine/ParameterLayout.h"

#include <cmath>

PluginProcessor::PluginProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      valueTreeState (*this, &undoManager, stateType,
                      createParameterLayout ([this] (int band) { return mainChain.stepSwitch (band); }))
{
    for (const auto* id : ControlIds::parameterOrder)
        parameterIds.add (id);

    for (size_t i = 0; i < ControlIds::numParameters; ++i)
        rawParameters[i] = valueTreeState.getRawParameterValue (ControlIds::parameterOrder[i]);

    storeWrapperTypeName();

    for (const auto& id : parameterIds)
        valueTreeState.addParameterListener (id, this);

    // Under AAX the editor applies the Default preset instead, when it opens on a state without settings.
    presetFolder.setStateLock (&stateLock);
    if (! wrapperTypeName.equalsIgnoreCase ("AAX"))
    {
        presetFolder.setValueTreeState (&valueTreeState);
        presetFolder.setUndoManager (&undoManager);
        presetFolder.loadDefaultPreset (*this);
    }

    resetMeters();
    prepareAnalyserFifos();

    startTimer (latencyTimerId, 40);
    timerCallback (latencyTimerId);

    setProcessingPrecision (doublePrecision);
}

PluginProcessor::~PluginProcessor()
{
    stopModifiedTimer();
    stopTimer (meterBallisticsId);
    stopTimer (leftPeakHoldId);
    stopTimer (rightPeakHoldId);
    stopTimer (latencyTimerId);
    stopTimer (responseRepeatId);
}

const juce::String PluginProcessor::getName() const
{
    return productName;
}

void PluginProcessor::storeWrapperTypeName()
{
    wrapperTypeName = juce::AudioProcessor::getWrapperTypeDescription (wrapperType);
    operatingSystemName = juce::SystemStats::getOperatingSystemName();
}

bool PluginProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto& out = layouts.getMainOutputChannelSet();

    if (out != juce::AudioChannelSet::mono() && out != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == out;
}

juce::AudioProcessorParameter* PluginProcessor::getBypassParameter() const
{
    return valueTreeState.getParameter (ControlIds::bypass);
}

//==============================================================================
void PluginProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    const auto preparedBlockSize = juce::jmax (1, maximumExpectedSamplesPerBlock);
    currentSampleRate = sampleRate;
    currentBlockSize = preparedBlockSize;
    currentNumChannels = getBus (true, 0) != nullptr ? getChannelCountOfBus (true, 0) : 0;

    dspContext.setSampleRate (sampleRate);

    resetMeters();
    startTimer (meterBallisticsId, 50);

    // Stop the audio path while buffers change size: a host may prepare between blocks.
    prepared = false;
    {
        const juce::ScopedLock audioLock (getCallbackLock());

        const auto channels = (juce::uint32) juce::jlimit (1, 2, currentNumChannels);
        mainChain.prepare ({ sampleRate, (juce::uint32) preparedBlockSize, channels });

        workBuffer.setSize ((int) channels, preparedBlockSize);
        metering.prepareMonoBuffer (preparedBlockSize);
    }

    response.prepare (sampleRate, preparedBlockSize, iirChain);

    prepareAnalyserFifos();

    prepared = true;

    for (size_t i = 0; i < ControlIds::numParameters; ++i)
        forwardParameter ((int) i, false);

    // The host knows the latency before the first block, not a timer tick later.
    reportLatency();
}

void PluginProcessor::reportLatency()
{
    const auto latency = mainChain.getLatencySamples();
    if (latency != getLatencySamples())
        setLatencySamples (latency);
}

void PluginProcessor::setControlEnabled (const juce::String& id, int enabled)
{
    mainChain.setControlEnabled (id, enabled);
    iirChain.setControlEnabled (id, enabled);
    markResponseDirty();
    reportLatency();   // tremor and voicing decide whether the input oversampler runs
}

bool PluginProcessor::isControlEnabled (const juce::String& id) const
{
    return mainChain.isControlEnabled (id);
}

void PluginProcessor::setHuntingBand (int band, int mode)
{
    mainChain.setHuntingBand (band, mode);
    iirChain.setHuntingBand (band, mode);
    markResponseDirty();
}

void PluginProcessor::clearHunting()
{
    mainChain.clearHunting();
    iirChain.clearHunting();
    markResponseDirty();
}

void PluginProcessor::releaseResources()
{
}

void PluginProcessor::reset()
{
    // Hosts call this when playback stops or jumps (a VST3 host from setProcessing, possibly on its
    // audio thread): nothing of the audio before may sound after it. No allocation here.
    {
        const juce::ScopedLock audioLock (getCallbackLock());
        mainChain.reset();
    }

    // Every measurement resets the measuring chain itself; one in progress is not waited for.
    response.reset (iirChain);
}

//==============================================================================
void PluginProcessor::parameterChanged (const juce::String& parameterID, float)
{
    forwardParameter (ControlIds::parameterIndex (parameterID.toRawUTF8()), true);
}

void PluginProcessor::forwardParameter (int index, bool fromUser)
{
    if (index < 0 || index >= (int) ControlIds::numParameters)
        return;

    markResponseDirty();

    if (fromUser && modifiedTimerRunning.load()
        && index != ControlIds::iBypass && index != ControlIds::iInfoDump)
        presetModified = true;

    // Each chain gets the value as the parameter state holds it now, not the listener's argument.
    mainChain.parameterChanged (index, rawParameters[(size_t) index]->load());
    iirChain.parameterChanged (index, rawParameters[(size_t) index]->load());

    response.requestRepeats();

    // A change of the oversampling choice reaches the host at once when made on the message thread;
    // from other threads (host automation on the audio thread) timer 7 reports it.
    if ((index == ControlIds::iBypass || index == ControlIds::iOversampling || index == ControlIds::iHammerActive)
        && fromUser && isOnMessageThread())
        reportLatency();
}

bool PluginProcessor::isOnMessageThread() const noexcept
{
    // A comparison of two thread IDs: no lock, so the audio thread may ask.
    const auto id = messageThreadId.load();
    return id != nullptr && id == juce::Thread::getCurrentThreadId();
}

void PluginProcessor::refreshMessageThreadId() noexcept
{
    messageThreadId = juce::MessageManager::existsAndIsCurrentThread() ? juce::Thread::getCurrentThreadId() : nullptr;
}

// JUCE's message thread moves with the editor. A Linux VST3 host makes the editor on its UI thread,
// which becomes JUCE's message thread only afterwards, as the window is attached to the host's run
// loop (and put on the desktop, which changes the editor's parent hierarchy); when the last window of
// the module goes, the message thread moves on to a new thread of the plug-in's own. The threads left
// behind stop being the message thread, and a stopped thread's ID may even be given to a new thread,
// the host's audio thread included. So the recorded ID is refreshed as the editor is made and each
// time it is placed (after the move), and dropped as it is deleted: until timer 7 runs on the new
// message thread and records it (one timer period at most), latency changes wait for that timer.
juce::AudioProcessorEditor* PluginProcessor::watchEditor (juce::AudioProcessorEditor* editor)
{
    refreshMessageThreadId();

    if (editor != nullptr)
        editor->addComponentListener (&editorWatch);

    return editor;
}

void PluginProcessor::EditorWatch::componentParentHierarchyChanged (juce::Component&)
{
    owner.refreshMessageThreadId();
}

void PluginProcessor::EditorWatch::componentBeingDeleted (juce::Component& editor)
{
    editor.removeComponentListener (this);
    owner.messageThreadId = nullptr;
}

void PluginProcessor::startModifiedTimer()
{
    startTimer (modifiedTimerId, 1000);
    modifiedTimerRunning = true;
}

void PluginProcessor::stopModifiedTimer()
{
    modifiedTimerRunning = false;
    stopTimer (modifiedTimerId);
}

//==============================================================================
template <typename Sample, typename Work>
void PluginProcessor::processInChunks (juce::AudioBuffer<Sample>& buffer, Work&& work) noexcept
{
    // A host may send a block longer than it announced: it is processed in pieces of at most the
    // prepared size, so nothing grows or overruns on the audio thread.
    const auto numChannels = juce::jmin (buffer.getNumChannels(), workBuffer.getNumChannels());
    const auto total = buffer.getNumSamples();
    const auto chunkSize = currentBlockSize.load (std::memory_order_relaxed);

    for (int start = 0; start < total; start += chunkSize)
    {
        const auto length = juce::jmin (chunkSize, total - start);

        if constexpr (std::is_same_v<Sample, double>)
        {
            juce::AudioBuffer<double> chunk (buffer.getArrayOfWritePointers(), numChannels, start, length);
            work (chunk);
        }
        else
        {
            workBuffer.setSize (numChannels, length, false, false, true);
            for (int ch = 0; ch < numChannels; ++ch)
            {
                const auto* in = buffer.getReadPointer (ch, start);
                auto* out = workBuffer.getWritePointer (ch);
                for (int i = 0; i < length; ++i)
                    out[i] = (double) in[i];
            }

            work (workBuffer);

            for (int ch = 0; ch < numChannels; ++ch)
            {
                const auto* in = workBuffer.getReadPointer (ch);
                auto* out = buffer.getWritePointer (ch, start);
                for (int i = 0; i < length; ++i)
                    out[i] = (float) in[i];
            }
        }
    }
}

namespace
{
    // Audio thread. NaN or infinity from the host would spread through every filter and saturator
    // of the chain and on into the meters and the analyser; those samples become silence instead.
    void silenceNonFinite (juce::AudioBuffer<double>& chunk) noexcept
    {
        for (int ch = 0; ch < chunk.getNumChannels(); ++ch)
        {
            auto* data = chunk.getWritePointer (ch);
            for (int i = 0; i < chunk.getNumSamples(); ++i)
                if (! std::isfinite (data[i]))
                    data[i] = 0.0;
        }
    }
}

void PluginProcessor::processChunk (juce::AudioBuffer<double>& chunk) noexcept
{
    const auto numChannels = juce::jmin (getTotalNumInputChannels(), chunk.getNumChannels());

    silenceNonFinite (chunk);

    metering.measureInput (chunk, numChannels, mainChain.isAnalyserBypassed());
    mainChain.process (chunk);
    metering.measureOutput (chunk, numChannels, mainChain.isAnalyserBypassed());
}

void PluginProcessor::bypassChunk (juce::AudioBuffer<double>& chunk) noexcept
{
    mainChain.processHostBypass (chunk);
}

template <typename Sample>
void PluginProcessor::processBlockOf (juce::AudioBuffer<Sample>& buffer) noexcept
{
    juce::ScopedNoDenormals noDenormals;
    const juce::ScopedLock audioLock (getCallbackLock());

    if (buffer.getNumSamples() < 1)
    {
        metering.levelMeters.setAllToFloor();
        return;
    }

    if (prepared.load())
        processInChunks (buffer, [this] (auto& chunk) { processChunk (chunk); });
}

template <typename Sample>
void PluginProcessor::processBlockBypassedOf (juce::AudioBuffer<Sample>& buffer) noexcept
{
    const juce::ScopedLock audioLock (getCallbackLock());

    if (buffer.getNumSamples() > 0 && prepared.load())
        processInChunks (buffer, [this] (auto& chunk) { bypassChunk (chunk); });
}

void PluginProcessor::processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&)          { processBlockOf (buffer); }
void PluginProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)           { processBlockOf (buffer); }
void PluginProcessor::processBlockBypassed (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&)  { processBlockBypassedOf (buffer); }
void PluginProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)   { processBlockBypassedOf (buffer); }

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new PluginProcessor();
}
