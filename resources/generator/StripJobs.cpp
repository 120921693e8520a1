/*
 * Queues a paint job per knob strip, a dark and a lit one per slot strip, and one for the trimmer.
 */
#include "Jobs.h"
#include "Strips.h"

void addKnobAndSlotJobs (std::vector<ArtJob>& jobs)
{
    // The lambdas hold references into static tables, so they stay valid after this function
    // returns.
    for (const auto& k : strips::knobStrips)
        jobs.push_back ({ k.file, [&k] { return strips::paintKnobStrip (k); } });

    for (const auto& s : strips::slotStrips)
    {
        jobs.push_back ({ juce::String (s.fileStem) + "D.png", [&s] { return strips::paintSlotStrip (s, false); } });
        jobs.push_back ({ juce::String (s.fileStem) + "L.png", [&s] { return strips::paintSlotStrip (s, true); } });
    }

    jobs.push_back ({ "KNB_SCRW.png", [] { return strips::paintTrimmerStrip(); } });
}
