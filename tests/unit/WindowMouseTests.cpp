// The window on the (virtual) desktop, driven by mouse events through its peer as the windowing
// system delivers them: the linked output knobs with Shift and Shift+Alt, and the press that the
// help box remembers.

#include "support/EditorTestTools.h"

#include <gtest/gtest.h>

namespace
{
    using juce::ModifierKeys;

    class WindowMouse : public EditorTest
    {
    protected:
        void SetUp() override
        {
            EditorTest::SetUp();
            auto& e = openEditor();
            onDesktop = std::make_unique<testing_support::OnDesktop> (e);
            if (e.getPeer() == nullptr)
                GTEST_SKIP() << "no display";
        }

        void TearDown() override
        {
            onDesktop.reset();
            EditorTest::TearDown();
        }

        // The centre of a knob's circle, in window coordinates.
        juce::Point<float> knobCentre (MSlider& s)
        {
            const auto local = juce::Point<float> ((float) s.getWidth() * 0.5f * s.circleCentreX,
                                                   (float) s.getHeight() * 0.5f * s.circleCentreY);
            return editor->getLocalPoint (&s, local);
        }

        /** Presses at `from`, drags up in steps of `step` pixels (`keys` held, then `laterKeys`
            after `switchAfter` steps), and releases. */
        void dragUp (juce::Point<float> from, int steps, int switchAfter, int keys, int laterKeys, float step = 4.0f)
        {
            const auto left = ModifierKeys::leftButtonModifier;
            testing_support::sendMouse (*editor, from, ModifierKeys (keys), time += 10);
            testing_support::sendMouse (*editor, from, ModifierKeys (keys | left), time += 10);
            auto p = from;
            for (int i = 0; i < steps; ++i)
            {
                p.y -= step;
                testing_support::sendMouse (*editor, p, ModifierKeys ((i < switchAfter ? keys : laterKeys) | left), time += 10);
            }
            testing_support::sendMouse (*editor, p, ModifierKeys (laterKeys), time += 10);
            testing_support::sendMouse (*editor, p, ModifierKeys(), time += 10);
        }

        std::unique_ptr<testing_support::OnDesktop> onDesktop;
        juce::int64 time = juce::Time::currentTimeMillis();
    };
}

TEST_F (WindowMouse, ShiftDragOnMainOutMovesTrimOutTheOtherWay)
{
    auto& p = editor->panel;
    const double main0 = p.mainOutSlider.getValue(), trim0 = p.trimOutSlider.getValue();

    dragUp (knobCentre (p.mainOutSlider), 8, 8, ModifierKeys::shiftModifier, ModifierKeys::shiftModifier);

    const double moved = p.mainOutSlider.getValue() - main0;
    EXPECT_GT (moved, 1.0);
    EXPECT_NEAR (p.trimOutSlider.getValue() - trim0, -moved, 0.011);
    EXPECT_NEAR (p.mainOutSlider.getValue() + p.trimOutSlider.getValue(), main0 + trim0, 0.011);
    EXPECT_EQ (editor->getLastPressedName(), ControlIds::mainOut);
}

TEST_F (WindowMouse, ShiftAltDragOnTrimOutMovesBothTogether)
{
    auto& p = editor->panel;
    const double main0 = p.mainOutSlider.getValue(), trim0 = p.trimOutSlider.getValue();

    const int shiftAlt = ModifierKeys::shiftModifier | ModifierKeys::altModifier;
    dragUp (knobCentre (p.trimOutSlider), 8, 8, shiftAlt, shiftAlt);

    const double moved = p.trimOutSlider.getValue() - trim0;
    EXPECT_GT (moved, 1.0);
    EXPECT_NEAR (p.mainOutSlider.getValue() - main0, moved, 0.011);
    EXPECT_EQ (editor->getLastPressedName(), ControlIds::trimOut);
}

TEST_F (WindowMouse, ReleasingShiftMidDragStopsTheLinkAtOnce)
{
    auto& p = editor->panel;
    const double trim0 = p.trimOutSlider.getValue();

    dragUp (knobCentre (p.mainOutSlider), 12, 4, ModifierKeys::shiftModifier, 0);
    const double trimAfter = p.trimOutSlider.getValue();
    EXPECT_LT (trimAfter, trim0);                             // it followed while Shift was held

    const double mainAtRelease = p.mainOutSlider.getValue();
    dragUp (knobCentre (p.mainOutSlider), 6, 0, 0, 0);       // a plain drag later moves only Main Out
    EXPECT_GT (p.mainOutSlider.getValue(), mainAtRelease);
    EXPECT_DOUBLE_EQ (p.trimOutSlider.getValue(), trimAfter);
}

TEST_F (WindowMouse, PlainDragMovesOnlyTheKnobAndItsParameter)
{
    auto& p = editor->panel;
    const double trim0 = p.trimOutSlider.getValue();
    dragUp (knobCentre (p.mainOutSlider), 8, 8, 0, 0);
    EXPECT_GT (plainOf (ControlIds::mainOut), 1.0f);
    EXPECT_DOUBLE_EQ (p.trimOutSlider.getValue(), trim0);
}

TEST_F (WindowMouse, AutomationWhileShiftIsHeldMovesOnlyItsOwnKnob)
{
    // Shift held for something else (a capital letter in a name field) while the host automates an
    // output knob: the link is for the user's drag only, so the other knob's parameter stays.
    auto& p = editor->panel;
    const float trim0 = plainOf (ControlIds::trimOut), main0 = plainOf (ControlIds::mainOut);
    for (const int keys : { (int) ModifierKeys::shiftModifier, ModifierKeys::shiftModifier | ModifierKeys::altModifier })
    {
        SCOPED_TRACE (keys);
        ModifierKeys::currentModifiers = ModifierKeys (keys);
        for (const float step : { 1.0f, 2.0f, 3.0f })
        {
            setPlain (ControlIds::mainOut, main0 + step);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        }
        EXPECT_EQ (plainOf (ControlIds::trimOut), trim0);
        setPlain (ControlIds::trimOut, trim0 - 2.0f);
        setPlain (ControlIds::trimOut, trim0 - 3.0f);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
        EXPECT_EQ (plainOf (ControlIds::mainOut), main0 + 3.0f);
        EXPECT_EQ (plainOf (ControlIds::trimOut), trim0 - 3.0f);
        EXPECT_DOUBLE_EQ (p.mainOutSlider.getValue(), main0 + 3.0);
        setPlain (ControlIds::mainOut, main0);
        setPlain (ControlIds::trimOut, trim0);
    }
    ModifierKeys::currentModifiers = ModifierKeys();
}
