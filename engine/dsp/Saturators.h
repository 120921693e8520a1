#pragma once

// The composite saturators built from K_714: the Voicing-driven pair, the drive pair of the input
// transformer, the difference of a harder and a softer pair, and the trimmed pair of the output
// transformer ("Hammer"). The setters may be called from any thread (the router); the process calls
// run on the thread that runs the chain (audio thread for "main").

#include "engine/dsp/K_714.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>

/** Two saturators (A sine, B cubic) whose amounts and output gain follow the Voicing value. */
class VoicingSaturator
{
public:
    explicit VoicingSaturator (stk::DSPContext& context);

    /** Prepare thread: A sine, B cubic, both at the corner, both amounts 0; stores the range minimum. */
    void prepare (const juce::dsp::ProcessSpec& spec, float rangeMinimum);

    /** Any thread: true selects the input transformer's amounts (mode 1), false the colour layer's. */
    void setMode (bool mode) noexcept;
    void setFilterFrequency (float fc) noexcept;

    /** Any thread: amounts of A and B and the output gain for Voicing v (range minimum .. 0 .. max). */
    void setVoicing (float v) noexcept;

    /** Chain thread: every element's amount where it glides to, its DC tracker at rest. */
    void reset() noexcept;

    /** Audio thread: every sample through B, then through A, then the output gain. */
    void process (juce::AudioBuffer<double>& buffer) noexcept;
    void process (const juce::dsp::AudioBlock<double>& block) noexcept;

    float getAmountA() const noexcept       { return saturatorA.getAmount(); }
    float getAmountB() const noexcept       { return saturatorB.getAmount(); }
    float getOutputGainDb() const noexcept  { return outputGain.load(); }
    bool getMode() const noexcept           { return mode.load(); }
    float getVoicing() const noexcept       { return voicing.load(); }

    K_714 saturatorA, saturatorB;

private:
    void processSamples (const juce::dsp::AudioBlock<double>& block, bool applyGain) noexcept;

    std::atomic<float> outputGain { 0.0f };     // dB
    std::atomic<float> corner { 15.0f };
    std::atomic<float> voicing { 0.0f };
    std::atomic<float> rangeMinimum { -100.0f };
    std::atomic<bool> mode { false };
};

/** The input transformer's drive: two cubic saturators in series, B taking the amount above 1. */
class DriveSaturatorPair
{
public:
    explicit DriveSaturatorPair (stk::DSPContext& context);

    /** Prepare thread: both cubic, both at the corner, both amounts 0. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Any thread: A gets min(1, x), B gets x - 1 above 1, else 0. */
    void setAmount (float x) noexcept;
    void setFilterFrequency (float fc) noexcept;

    /** Chain thread: every element's amount where it glides to, its DC tracker at rest. */
    void reset() noexcept;

    /** Audio thread: every sample of each channel through A and then B. */
    void process (juce::AudioBuffer<double>& buffer) noexcept;
    void process (const juce::dsp::AudioBlock<double>& block) noexcept;

    K_714 saturatorA, saturatorB;

private:
    std::atomic<float> corner { 15.0f };
};

/** The difference of a harder (K2 cubic -> K4 sine) and a softer (K1 cubic -> K3 sine) saturator
    chain added to the dry signal: with drive n = 0 the two chains cancel and the signal passes. */
class DifferenceSaturator
{
public:
    explicit DifferenceSaturator (stk::DSPContext& context);

    /** Prepare thread: K1, K2 cubic, K3, K4 sine, all at the corner, all amounts 0. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Any thread: output gain 10^(-2.5 n / 20); K1 b, K3 c, K2 b + 0.22 n, K4 c + 0.22 n. */
    void setDrive (float n, float b, float c) noexcept;
    void setFilterFrequency (float fc) noexcept;

    /** Chain thread: every element's amount where it glides to, its DC tracker at rest. */
    void reset() noexcept;

    /** Audio thread: y = (K4(K2(x)) - K3(K1(x)) + x) x output gain, sample by sample. */
    void process (juce::AudioBuffer<double>& buffer) noexcept;
    void process (const juce::dsp::AudioBlock<double>& block) noexcept;

    float getOutputGain() const noexcept    { return outputGain.load(); }

    K_714 k1, k2, k3, k4;

private:
    std::atomic<float> corner { 20.0f };
    std::atomic<float> outputGain { 1.0f };     // linear
};

/** The output transformer's pair (A sine, B cubic) followed by a trim of -0.1 dB. */
class TrimmedSaturatorPair
{
public:
    explicit TrimmedSaturatorPair (stk::DSPContext& context);

    /** Prepare thread: both prepared, A sine, B cubic, both at the pair's corner (20 Hz), amounts 0. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Any thread: the amounts of A and B. */
    void setAmounts (float amountA, float amountB) noexcept;
    void setFilterFrequency (float fc) noexcept;

    /** Chain thread: every element's amount where it glides to, its DC tracker at rest. */
    void reset() noexcept;

    /** Audio thread: every sample through B, then through A, then the trim. */
    void process (juce::AudioBuffer<double>& buffer) noexcept;
    void process (const juce::dsp::AudioBlock<double>& block) noexcept;

    /** 10^(trim / 20) in single precision: 0.98855 for -0.1 dB. */
    float getTrimGain() const noexcept;

    K_714 saturatorA, saturatorB;

private:
    void processSamples (const juce::dsp::AudioBlock<double>& block, bool applyTrim) noexcept;

    float trim = -0.1f;     // dB
    std::atomic<float> corner { 20.0f };
};
