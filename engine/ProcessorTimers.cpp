// The processor's background work, all on the message thread through its juce::MultiTimer base:
// latency report and response measurement (7), repeated measurement after a change (8), meter
// ballistics (4) and peak-hold ends (5, 6), and the modified marker (0). The audio thread and the
// parameter listeners only raise atomic requests. The timer base is private: timers are started and
// stopped only here, and timer 0 only through startModifiedTimer and stopModifiedTimer, which keep the
// flag the audio thread reads in step with it.

#include "engine/PluginProcessor.h"

void PluginProcessor::timerCallback (int timerID)
{
    switch (timerID)
    {
        case modifiedTimerId:
        {
            if (presetModified.exchange (false))
            {
                // Into the state too, so that sessions, presets and the A/B slots keep the marker.
                setExtraValue (1, ExtraKeys::redDotState, extraType);
                redDotShown = true;
            }
            break;
        }

        case meterBallisticsId:
        {
            const auto steps = (int) (float) (getCurrentSampleRate() * 0.1f);
            metering.levelMeters.skipAll (steps);

            if (metering.levelMeters.consumeHoldStarted (0))
                startTimer (leftPeakHoldId, 1000);

            if (metering.levelMeters.consumeHoldStarted (1))
                startTimer (rightPeakHoldId, 1000);

            break;
        }

        case leftPeakHoldId:
        case rightPeakHoldId:
        {
            metering.levelMeters.expireHold (timerID == leftPeakHoldId ? 0 : 1);
            stopTimer (timerID);
            break;
        }

        case latencyTimerId:
        {
            // The constructor runs this too, perhaps off the message thread: asking JUCE here keeps
            // its lock off the parameter path, which compares thread IDs only.
            refreshMessageThreadId();

            reportLatency();

            if (response.onLatencyTimer())
                startTimer (responseRepeatId, 50);

            break;
        }

        case responseRepeatId:
        {
            if (response.onRepeatTimer())
                stopTimer (responseRepeatId);

            break;
        }

        default:
            break;
    }
}
