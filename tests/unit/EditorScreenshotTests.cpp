// What the window shows, written under the build folder for a person to look at: the narrow
// shape at its design size and at twice that, and the wide shape, with the controls at values
// whose printed marks are easy to check (band frequencies on steps, a gain of +6 dB, ...).

#include "support/EditorTestTools.h"

#include <gtest/gtest.h>

namespace
{
    class EditorScreenshot : public EditorTest
    {
    protected:
        void setTellingValues()
        {
            using namespace ControlIds;
            // Stepped bands first: the selectors then write their own step's frequency.
            setPlain (eq1Freq, 100.0f);  setPlain (eq1Gain, 6.0f);
            setPlain (eq2Freq, 250.0f);  setPlain (eq2Gain, -6.0f);
            setPlain (eq3Freq, 3000.0f); setPlain (eq3Gain, 3.0f);
            setPlain (eq4Freq, 9000.0f); setPlain (eq4Gain, 0.0f);
            setPlain (eq4Active, 0.0f);                       // its glow shows
            setPlain (hpFreq, 5.0f);     setPlain (lpFreq, 4.0f);  setPlain (lpActive, 1.0f);
            setPlain (mix, 50.0f);       setPlain (voicing, 0.0f);
            setPlain (mainOut, 6.0f);    setPlain (trimOut, -6.0f);
            setPlain (lsFreq, 100.0f);   setPlain (lsGain, 0.0f);
            setPlain (hsFreq, 10000.0f); setPlain (hsGain, 0.5f);
            setPlain (tremorGain, 0.5f);
            setPlain (hbType, 2.0f);     setPlain (lbType, 1.0f);
        }

        void shoot (int width, int height, bool wide, const char* name)
        {
            auto& e = openEditor();
            if (wide)
                e.plotterButton.setToggleState (true, juce::sendNotification);
            setTellingValues();
            e.setSize (width, height);
            ASSERT_EQ (e.getWidth(), width);
            const auto shot = e.createComponentSnapshot (e.getLocalBounds(), true, 1.0f);
            EXPECT_TRUE (testing_support::writeScreenshot (shot, name));

            // The equaliser at twice the size again, where a pointer's mark can be read exactly.
            if (width == 744)
            {
                for (const auto& [area, detail] : { std::pair { juce::Rectangle<int> (270, 120, 470, 450), "editor_detail_high.png" },
                                                    std::pair { juce::Rectangle<int> (270, 560, 470, 480), "editor_detail_low.png" },
                                                    std::pair { juce::Rectangle<int> (0, 80, 280, 1000), "editor_detail_left.png" },
                                                    std::pair { juce::Rectangle<int> (0, 1070, 744, 300), "editor_detail_bottom.png" } })
                    EXPECT_TRUE (testing_support::writeScreenshot (e.createComponentSnapshot (area, true, 2.0f), detail));
            }
            closeEditor();
        }
    };
}

TEST_F (EditorScreenshot, NarrowAtDesignSize)  { shoot (372, 689, false, "editor_372x689.png"); }
TEST_F (EditorScreenshot, NarrowAtTwiceTheSize) { shoot (744, 1378, false, "editor_744x1378.png"); }
TEST_F (EditorScreenshot, WideWithTheAnalyserArea) { shoot (1092, 689, true, "editor_1092x689.png"); }
