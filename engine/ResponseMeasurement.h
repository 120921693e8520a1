#pragma once

// The response measurement behind the editor's curve: the measuring chain "iir" run over a unit
// sample by IRProcessor, on the message thread, when something changed the curve (timer 7) and
// again for a second after a parameter change (timer 8, until the countdown runs out). Requests are
// atomics any thread may raise; the measurement and the magnitudes are guarded by `lock`.

#include "engine/IRProcessor.h"
#include "engine/SubProcessor.h"

#include <atomic>

class ResponseMeasurement
{
public:
    /** Prepare thread: the measurement for this rate and the chain that it runs, prepared for one
        whole measuring buffer. Takes the lock. */
    void prepare (double sampleRate, int blockSize, SubProcessor& measuringChain);

    /** Clears the measuring chain unless a measurement is running (which clears it anyway). */
    void reset (SubProcessor& measuringChain) noexcept;

    /** Any thread: one new measurement, when measuring is possible. */
    void markDirty() noexcept;

    /** Any thread: after a parameter change, measurements repeat for a while (timer 8). */
    void requestRepeats() noexcept   { countdown = 20; repeatRequested = true; }

    /** Timer 7: measures when asked to; true when the repeat timer should start. */
    bool onLatencyTimer();

    /** Timer 8: one more measurement; true when the repeats are done. */
    bool onRepeatTimer();

    IRProcessor irProcessor;
    juce::CriticalSection lock;
    std::atomic<bool> dirty { false };
    std::atomic<int> countdown { 0 };
    std::atomic<bool> repeatRequested { false };
};
