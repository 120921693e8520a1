#pragma once

// A processor with its editor for the window tests, in a documents folder of its own, and the few
// things those tests do to it: set a parameter as a host would, put the window on the desktop and
// drive it with mouse events through its peer, and write what it shows to a PNG.

#include "editor/PluginEditor.h"
#include "engine/PluginProcessor.h"
#include "support/TempDocuments.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class EditorTest : public TempDocuments
{
protected:
    void SetUp() override
    {
        TempDocuments::SetUp();
        // The window's preset browser keeps its favourites in the user's configuration folder.
        char folderTemplate[] = "/tmp/k580-config-XXXXXX";
        ASSERT_NE (::mkdtemp (folderTemplate), nullptr);
        configFolder = juce::File (folderTemplate);
        SpecialFolders::setConfigFolderOverride (configFolder);
        processor = std::make_unique<PluginProcessor>();
    }

    void TearDown() override
    {
        editor.reset();
        processor.reset();
        SpecialFolders::setConfigFolderOverride ({});
        configFolder.deleteRecursively();
        TempDocuments::TearDown();
    }

    juce::File configFolder;

    PluginEditor& openEditor()
    {
        editor = std::make_unique<PluginEditor> (*processor);
        return *editor;
    }

    void closeEditor() { editor.reset(); }

    /** Closes the window and opens it again on a fresh processor given the state saved now, as a
        session reload does. */
    PluginEditor& reopenFromSavedState()
    {
        juce::MemoryBlock state;
        processor->getStateInformation (state);
        closeEditor();
        processor = std::make_unique<PluginProcessor>();
        processor->setStateInformation (state.getData(), (int) state.getSize());
        return openEditor();
    }

    /** Whether the primary display's user area is the 1920 x 1080 the size tables are written for. */
    static bool onReferenceDisplay()
    {
        const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
        return display != nullptr && display->userArea == juce::Rectangle<int> (0, 0, 1920, 1080);
    }

    juce::RangedAudioParameter& parameter (const juce::String& id)
    {
        return *processor->getValueTreeState().getParameter (id);
    }

    /** Sets a parameter's plain value as host automation does. */
    void setPlain (const juce::String& id, float plain)
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (plain));
    }

    float plainOf (const juce::String& id) { return processor->getValueTreeState().getRawParameterValue (id)->load(); }

    void setExtra (const juce::var& value, const char* key) { processor->setExtraValue (value, key, extraType); }
    juce::var extra (const char* key) { return processor->getExtraValue (key, extraType); }

    std::unique_ptr<PluginProcessor> processor;
    std::unique_ptr<PluginEditor> editor;
};

namespace testing_support
{
    /** Runs the message loop until the condition holds (true) or two seconds passed (false). */
    template <typename Condition>
    bool dispatchUntil (Condition&& condition)
    {
        const auto end = juce::Time::getMillisecondCounter() + 2000;
        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() > end)
                return false;
            juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
        }
        return true;
    }

    /** Writes an image under the build folder (the test's working folder). */
    inline bool writeScreenshot (const juce::Image& image, const juce::String& name)
    {
        auto file = juce::File::getCurrentWorkingDirectory().getChildFile (name);
        file.deleteFile();
        juce::FileOutputStream out (file);
        return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
    }

    /** Puts a component on the (virtual) desktop as a window of its own, and takes it off again. */
    struct OnDesktop
    {
        explicit OnDesktop (juce::Component& c) : component (c)
        {
            component.addToDesktop (juce::ComponentPeer::windowIsTemporary);
            component.setVisible (true);
        }
        ~OnDesktop() { component.removeFromDesktop(); }

        juce::Component& component;
    };

    /** A mouse event delivered through the window's peer, as the windowing system delivers it,
        with the given keys held (JUCE reads them as its current modifiers). */
    inline void sendMouse (juce::Component& window, juce::Point<float> positionInWindow, juce::ModifierKeys mods,
                           juce::int64 timeMs)
    {
        auto* peer = window.getPeer();
        if (peer == nullptr)
            return;
        juce::ModifierKeys::currentModifiers = mods;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, positionInWindow, mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                timeMs);
    }
}
