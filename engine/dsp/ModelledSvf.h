#pragma once

// A topology-preserving state-variable filter with six output forms and a gain that drifts within
// a tolerance on a timer of its own. Each chain holds four: the low and high shelves and the output
// transformer's resonant bell ("TXTR") and high-pass ("TXHP").
//
// Threads: the setters may be called from any thread (the router); they store the new setting and
// mark the filter dirty, and the thread that runs the chain recomputes g, r and h at the start of
// its next process(). The drift timer fires on the message thread and only stores the new gains.

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <vector>

template <typename SampleType>
class ModelledSvf : public juce::MultiTimer
{
public:
    enum OutputForm : int { lowPass = 0, highPass = 1, lowShelf = 2, highShelf = 3, bandPass = 4, bell = 5 };

    static constexpr int driftTimerId = 1;

    /** Highest cutoff the filter runs at, as a fraction of the sample rate. */
    static constexpr double maxCutoffRatio = 0.476;

    /** Starts the drift timer with the drift period (10 s). Message thread. */
    explicit ModelledSvf (juce::String name);
    ~ModelledSvf() override;

    /** Prepare thread: stores the rate, sizes and clears the state, recomputes the coefficients.
        The gains are kept. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Clears the state. */
    void reset() noexcept;

    /** Any thread: cutoff in Hz (run below 0.476 of the sample rate) and Q (r = 1 / Q). */
    void setCutoffFrequency (double fc) noexcept;
    void setQ (double q) noexcept;

    /** Any thread: nominal gain; draws the stepped gain and the ramped gain's target at once. */
    void setGain (double gain) noexcept;

    /** Any thread: largest random deviation of the gain (percent) and the redraw period (ms). */
    void setTolerance (double percent) noexcept;
    void setDriftPeriod (double milliseconds) noexcept;

    /** Restarts the drift timer with the drift period in whole milliseconds. */
    void restartDriftTimer();

    /** Any thread: 0 low-pass, 1 high-pass, 2 low shelf, 3 high shelf, 4 band-pass, 5 bell. */
    void setOutputForm (int form) noexcept;

    /** Any thread: use the gliding gain ("main") rather than the stepped one ("iir"). */
    void setRampedGainEnabled (bool shouldUseRampedGain) noexcept;

    /** Audio thread: channel by channel through processSample, then flushes tiny state to zero and
        clears state that became non-finite. Picks up pending settings first. */
    void process (juce::AudioBuffer<SampleType>& buffer) noexcept;
    void process (const juce::dsp::AudioBlock<SampleType>& block) noexcept;

    /** Audio thread: one sample; the ramped gain advances on every call. */
    SampleType processSample (int channel, SampleType x) noexcept;

    /** The drift: redraws the ramped gain's target and, independently, the stepped gain. Message
        thread (or the router, which runs it once when it tunes the filter). */
    void timerCallback (int timerId) override;

    //==============================================================================
    const juce::String& getName() const noexcept      { return name; }
    double getCutoffFrequency() const noexcept        { return cutoff.load(); }
    double getQ() const noexcept                      { return quality.load(); }
    double getNominalGain() const noexcept            { return nominalGain.load(); }
    double getTolerance() const noexcept              { return tolerance.load(); }
    double getDriftPeriod() const noexcept            { return driftPeriod.load(); }
    double getSteppedGain() const noexcept            { return steppedGain.load(); }
    double getRampedGainTarget() const noexcept       { return rampedGainTarget.load(); }
    int getOutputForm() const noexcept                { return outputForm.load(); }
    bool isRampedGainEnabled() const noexcept         { return rampedGainEnabled.load(); }

    /** Processing thread / tests: the coefficients and the ramped gain as the filter runs them. */
    double getG() const noexcept                      { return g; }
    double getR() const noexcept                      { return r; }
    double getH() const noexcept                      { return h; }
    double getCurrentRampedGain() const noexcept      { return rampedGain.getCurrentValue(); }

private:
    void applyPendingSettings() noexcept;
    void computeCoefficients (double fc, double q) noexcept;
    void flushState() noexcept;

    double g = 0, h = 0, r = 0;
    std::vector<SampleType> s1, s2;
    double sampleRate = 44100.0;
    std::atomic<int> outputForm { bell };
    std::atomic<double> cutoff { 1000.0 };
    std::atomic<double> quality { 0.5 };
    std::atomic<double> nominalGain { 1.0 };
    std::atomic<double> tolerance { 0.0 };
    std::atomic<double> driftPeriod { 10000.0 };
    std::atomic<double> steppedGain { 1.0 };
    std::atomic<double> rampedGainTarget { 0.0 };
    juce::LinearSmoothedValue<double> rampedGain;
    std::atomic<bool> rampedGainEnabled { false };
    const juce::String name;

    std::atomic<bool> coefficientsPending { false };
    double appliedQ = 0.5;
    int rampAdvance = 1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModelledSvf)
};
