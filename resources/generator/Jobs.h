#pragma once

// One job per embedded picture: its file name and the function that paints it.

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

struct ArtJob
{
    juce::String fileName;
    std::function<juce::Image()> paint;
};

void addKnobAndSlotJobs (std::vector<ArtJob>& jobs);
void addButtonJobs (std::vector<ArtJob>& jobs);
void addPanelJobs (std::vector<ArtJob>& jobs);
