// Typing into the window's text fields while the host takes the X input focus back to its own
// window on every click, as Ardour does: each click then reaches the plug-in's window between a
// focus loss and a focus gain of its peer. The peer's own handlers are called in that order around
// the synthesised press and release, and keys are delivered through the peer as X delivers them.

#include "support/BrowserTestKit.h"
#include "support/EditorTestTools.h"

#include <gtest/gtest.h>

using testing_support::OnDesktop;
using testing_support::dispatchUntil;
using testing_support::sendMouse;

namespace
{
    class EditorTyping : public EditorTest
    {
    protected:
        void SetUp() override
        {
            EditorTest::SetUp();
            if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
                GTEST_SKIP() << "no display";

            auto& e = openEditor();
            onDesktop = std::make_unique<OnDesktop> (e);
            ASSERT_TRUE (dispatchUntil ([&e]
            {
                e.grabKeyboardFocus();
                return e.getPeer() != nullptr && e.getPeer()->isFocused();
            })) << "the window never got the input focus";
            // The server's own focus events for that are handled before the test begins.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
        }

        void TearDown() override
        {
            onDesktop.reset();
            EditorTest::TearDown();
        }

        juce::ComponentPeer& peer() { return *editor->getPeer(); }

        /** A click whose press and release arrive between the host's taking of the focus and its
            return, the order JUCE's peer sees them in Ardour. */
        void clickWhileTheHostTakesTheFocus (juce::Component& c, juce::Point<int> at)
        {
            const auto p = editor->getLocalPoint (&c, at).toFloat();
            time += 1000;
            peer().handleFocusLoss();
            sendMouse (*editor, p, {}, time);
            sendMouse (*editor, p, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), time + 1);
            sendMouse (*editor, p, {}, time + 30);
            peer().handleFocusGain();
            // What the focus change reports once the events are handled.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        }

        void clickWhileTheHostTakesTheFocus (juce::Component& c)
        {
            clickWhileTheHostTakesTheFocus (c, c.getLocalBounds().getCentre());
        }

        void key (int code) { peer().handleKeyPress (juce::KeyPress (code)); }
        void key (const juce::KeyPress& k) { peer().handleKeyPress (k); }

        void type (const juce::String& text)
        {
            for (auto c : text)
                key (juce::KeyPress ((int) c, {}, c));
        }

        MPresetManager& browser() { return editor->panel.presetManager; }

        std::unique_ptr<OnDesktop> onDesktop;
        juce::int64 time = 100000;
    };
}

TEST_F (EditorTyping, EveryFieldTakesLettersBackSpaceArrowsReturnAndEscape)
{
    // A preset to rename.
    const auto lead = browser().getPresetsRoot().getChildFile ("Lead.K580Preset");
    juce::MemoryBlock state;
    processor->getStateInformation (state);
    ASSERT_TRUE (lead.replaceWithData (state.getData(), state.getSize()));

    struct Field
    {
        const char* what;
        juce::String word;
        std::function<void()> open;
        std::function<juce::TextEditor*()> field;
    };
    auto inPanel = [this] (MPresetManager::SaveAsInlinePanel& (MPresetManager::* panel)())
    {
        return [this, panel]() -> juce::TextEditor*
        {
            auto& p = (browser().*panel)();
            return p.isVisible() ? &p.editor : nullptr;
        };
    };
    auto clickButton = [this] (juce::ToggleButton& (MPresetManager::* button)())
    {
        return [this, button] { clickWhileTheHostTakesTheFocus ((browser().*button)()); };
    };
    auto valueBox = [this]() -> juce::TextEditor*
    {
        auto* label = editor->panel.mixLookAndFeel.getValueLabel();
        return label != nullptr ? label->getCurrentTextEditor() : nullptr;
    };

    // Rename first: the names typed later never collide with i
    const Field fields[] = {
        { "Rename",    "Ren", [this]
                       {
                           ASSERT_TRUE (browsertest::chooseFolder (browser(), browser().getPresetsRoot()));
                           const auto row = browser().getListModel().getRowForPath (
                               browser().getPresetsRoot().getChildFile ("Lead.K580Preset").getFullPathName());
                           ASSERT_GE (row, 0);
                           auto& list = browser().getList();
                           clickWhileTheHostTakesTheFocus (list, list.getRowPosition (row, true).getCentre());
                           clickWhileTheHostTakesTheFocus (browser().getRenameButton());
                       },
                       inPanel (&MPresetManager::getRenamePanel) },
        { "Save As",   "Sav", clickButton (&MPresetManager::getSaveAsButton),    inPanel (&MPresetManager::getSaveAsPanel) },
        { "New Fldr",  "Fld", clickButton (&MPresetManager::getNewFolderButton), inPanel (&MPresetManager::getRenamePanel) },
        { "value box", "123", [this]
                       {
                           // A value box is editable while it is shown.
                           browser().getCloseButton().triggerClick();
                           auto* label = editor->panel.mixLookAndFeel.getValueLabel();
                           ASSERT_NE (label, nullptr);
                           label->setAlpha (1.0f);
                           label->setEditable (true, false, false);
                           clickWhileTheHostTakesTheFocus (*label);
                       },
                       valueBox },
    };

    for (const auto& f : fields)
    {
        SCOPED_TRACE (f.what);
        if (juce::String (f.what) != "value box" && ! browser().isBrowserOpen())
            clickWhileTheHostTakesTheFocus (browser().getNameButton());

        for (const auto finish : { juce::KeyPress::escapeKey, juce::KeyPress::returnKey })
        {
            f.open();
            auto* field = f.field();
            ASSERT_NE (field, nullptr);
            EXPECT_TRUE (field->hasKeyboardFocus (false));

            // The whole text is selected when the field opens: the first letter replaces i
            const auto& w = f.word;
            type (w + "x");
            EXPECT_EQ (field->getText(), w + "x");
            key (juce::KeyPress::backspaceKey);
            key (juce::KeyPress::leftKey);
            key (juce::KeyPress::leftKey);
            type ("-");
            key (juce::KeyPress::rightKey);
            type ("+");
            EXPECT_EQ (field->getText(), w.substring (0, 1) + "-" + w.substring (1, 2) + "+" + w.substring (2));

            key (finish);
            // The field reports Return and Escape through a message of its own.
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
            EXPECT_EQ (f.field(), nullptr) << "the field stays open after " << (finish == juce::KeyPress::escapeKey ? "Escape" : "Return");
        }
    }

    // Return took the typed names.
    auto found = [this] (const juce::String& name, int type)
    {
        return ! browser().getPresetsRoot().findChildFiles (type, true, name).isEmpty();
    };
    EXPECT_TRUE (found ("R-e+n.K580Preset", juce::File::findFiles));
    EXPECT_FALSE (found ("Lead.K580Preset", juce::File::findFiles));
    EXPECT_TRUE (found ("S-a+v.K580Preset", juce::File::findFiles));
    EXPECT_TRUE (found ("F-l+d", juce::File::findDirectories));
}
