#pragma once

// The analyser panel as the user meets it, without the editor: a top-level window on the desktop
// holding an IRGraph over a processor that is prepared and fed audio through processBlock. Mouse
// events go through the window's peer; timers are called by hand.

#include "editor/IRGraph.h"
#include "engine/PluginProcessor.h"
#include "support/TempDocuments.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace analyser_harness
{
    inline void setParameter (PluginProcessor& p, const char* id, float plainValue)
    {
        auto* parameter = p.getValueTreeState().getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    /** Runs `samples` samples of signal(n) (the same on both channels) through the processor. */
    inline void play (PluginProcessor& p, int samples, int blockSize, const std::function<float (int)>& signal)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        for (int done = 0; done < samples; done += blockSize)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                const auto v = signal (done + i);
                buffer.setSample (0, i, v);
                buffer.setSample (1, i, v);
            }
            p.processBlock (buffer, midi);
        }
    }

    inline std::function<float (int)> sine (double hz, double rate, float amplitude)
    {
        return [=] (int n) { return amplitude * (float) std::sin (juce::MathConstants<double>::twoPi * hz * n / rate); };
    }

    inline std::function<float (int)> silence()
    {
        return [] (int) { return 0.0f; };
    }

    /** The embedded typeface as the default, as the editor sets it. */
    struct EmbeddedTypeface
    {
        EmbeddedTypeface()
        {
            auto typeface = juce::Typeface::createSystemTypefaceFor (BinaryData::InterMedium_otf, BinaryData::InterMedium_otfSize);
            juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypeface (typeface);
        }
        ~EmbeddedTypeface() { juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypeface (nullptr); }
    };

    class GraphWindow : public juce::Component
    {
    public:
        GraphWindow (PluginProcessor& p, int width, int height)
            : graph (p, IRGraph::responseProviderFor (p))
        {
            addAndMakeVisible (graph);
            setSize (width, height);
            addToDesktop (0);
            setVisible (true);
            graph.followSampleRate();
        }

        ~GraphWindow() override { removeFromDesktop(); }

        void resized() override { graph.setBounds (getLocalBounds()); }

        /** One round of the timers: the processor measures (timer 8 too while a change settles), the
            graph follows, the spectrum analyses. */
        void tick (PluginProcessor& p)
        {
            p.timerCallback (PluginProcessor::latencyTimerId);
            if (p.isTimerRunning (PluginProcessor::responseRepeatId))
                p.timerCallback (PluginProcessor::responseRepeatId);
            graph.followSampleRate();
            graph.timerCallback (IRGraph::curveTimerId);
            graph.getSpectrum().timerCallback();
        }

        void mouse (juce::Point<float> position, juce::ModifierKeys mods)
        {
            auto* peer = getPeer();
            ASSERT_NE (peer, nullptr);
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, mods,
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                    (juce::int64) (++clock) * 1000);
        }

        void press (juce::Point<float> position)   { mouse (position, {}); mouse (position, juce::ModifierKeys::leftButtonModifier); }
        void drag (juce::Point<float> position)    { mouse (position, juce::ModifierKeys::leftButtonModifier); }
        void release (juce::Point<float> position) { mouse (position, {}); }

        void click (juce::Component& target)
        {
            const auto centre = getLocalPoint (&target, target.getLocalBounds().getCentre()).toFloat();
            press (centre);
            release (centre);
        }

        juce::Image snapshot()  { return createComponentSnapshot (getLocalBounds(), true, 1.0f); }

        IRGraph graph;

    private:
        int clock = 0;
    };

    /** A processor in a documents folder of its own (so the Default preset is the test's) and the
        panel's window over it. */
    class PanelTest : public TempDocuments
    {
    protected:
        void SetUp() override
        {
            TempDocuments::SetUp();
            processor = std::make_unique<PluginProcessor>();
        }

        void TearDown() override
        {
            window.reset();
            processor.reset();
            TempDocuments::TearDown();
        }

        GraphWindow& open (int width = 720, int height = 689)
        {
            window.reset();
            window = std::make_unique<GraphWindow> (*processor, width, height);
            return *window;
        }

        std::unique_ptr<PluginProcessor> processor;
        std::unique_ptr<GraphWindow> window;
    };

    /** Writes a picture into the test's working folder (the build tree). */
    inline bool writePng (const juce::Image& image, const juce::String& name)
    {
        auto file = juce::File::getCurrentWorkingDirectory().getChildFile ("screenshots").getChildFile (name);
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream out (file);
        return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
    }

    inline double toDb (double gain)  { return 20.0 * std::log10 (gain); }
}
