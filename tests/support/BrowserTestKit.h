#pragma once

// What the preset browser's tests share: documents, configuration and trash folders of their own
// (so no test reads or writes the real ones), the embedded face with its fallbacks as the default
// typeface (as the editor sets it), warnings recorded instead of shown, and a real window under the display with the
// panel artwork behind the browser, driven by mouse and key events through its peer.

#include "engine/PluginProcessor.h"
#include "presets/MPresetManager.h"
#include "support/TempDocuments.h"
#include "ui/FallbackTypeface.h"

#include <BinaryData.h>
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace browsertest
{
    struct Warning
    {
        juce::String title, message;
        bool operator== (const Warning& other) const { return title == other.title && message == other.message; }
    };

    inline std::ostream& operator<< (std::ostream& os, const Warning& w)
    {
        return os << "[" << w.title << "] " << w.message;
    }

    /** utf8 repeated times. */
    inline juce::String repeated (const char* utf8, int times)
    {
        juce::String s;
        for (int i = 0; i < times; ++i)
            s << juce::String (juce::CharPointer_UTF8 (utf8));
        return s;
    }

    /** Band 1 gain of a preset file, read back through a fresh processor. */
    inline float gainStoredIn (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        PluginProcessor fresh;
        fresh.setStateInformation (bytes.getData(), (int) bytes.getSize());
        return fresh.getValueTreeState().getRawParameterValue (ControlIds::eq1Gain)->load();
    }

    /** Runs the message loop until condition holds (posted messages, such as a text editor's
        Escape and Return); false when it did not within a few seconds. */
    template <typename Condition>
    bool dispatchUntil (Condition&& condition)
    {
        for (int i = 0; i < 400 && ! condition(); ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        return condition();
    }

    /** Every row of the browser's tree placed where the row heights put it, with its row component
        built (JUCE lays the rows out on a later message). */
    inline bool treeRowsAreLaidOut (MTreeView& tree)
    {
        int y = 0;
        for (int r = 0; r < tree.getNumRowsInTree(); ++r)
        {
            auto* item = tree.getItemOnRow (r);
            if (item->getItemPosition (false).getY() != y || tree.getItemComponent (item) == nullptr)
                return false;
            y += item->getItemHeight();
        }
        return true;
    }

    /** Runs the messages until the tree's waiting refreshes have run, its rows are laid out, and
        JUCE has let go of the last drag's image (its fade-out is a window of its own). */
    inline bool settle (MPresetManager& m)
    {
        return dispatchUntil ([&m]
        {
            m.getTree().handlePendingUpdates();
            return ! m.isDragAndDropActive() && ! juce::Desktop::getInstance().getAnimator().isAnimating()
                   && treeRowsAreLaidOut (m.getTree());
        });
    }

    /** folder chosen in the browser's tree as a click on its row chooses it: the row selected, which
        reports the folder to the browser, or reported again when it was selected already. False
        when the tree has no row for it. */
    inline bool chooseFolder (MPresetManager& m, const juce::File& folder)
    {
        auto* root = m.getTree().getRootItem();
        auto* start = dynamic_cast<MTreeViewItem*> (root);
        auto* item = start != nullptr ? MTreeViewItem::findItemForPath (*start, folder.getFullPathName()) : nullptr;
        if (item == nullptr)
            return false;
        if (item->isSelected())
            m.folderSelected (folder);
        else
            item->setSelected (true, true);
        return true;
    }

    /** The main panel's artwork with the browser where the panel puts it (0, 8, 744, 482 of the
        744 x 1378 artwork), scaled to the window. */
    class PanelWindow : public juce::Component
    {
    public:
        PanelWindow (MPresetManager& managerToShow, int width, int height, int screenX = 0)
            : manager (managerToShow),
              background (juce::ImageCache::getFromMemory (BinaryData::_K580_background_png,
                                                           BinaryData::_K580_background_pngSize))
        {
            setOpaque (true);
            addAndMakeVisible (manager);
            setBounds (screenX, 0, width, height);
            addToDesktop (juce::ComponentPeer::windowIsTemporary);
            setVisible (true);
        }

        ~PanelWindow() override
        {
            removeChildComponent (&manager);
        }

        void resized() override
        {
            const auto sx = getWidth() / 744.0, sy = getHeight() / 1378.0;
            manager.setBounds ((int) (0 * sx), (int) (8 * sy), (int) (744 * sx), (int) (482 * sy));
        }

        void paint (juce::Graphics& g) override
        {
            g.drawImage (background, getLocalBounds().toFloat());
        }

        juce::ComponentPeer& peer() { return *getPeer(); }

        /** A click of the left button (with mods) at pos, relative to component c. */
        void click (juce::Component& c, juce::Point<int> pos, juce::ModifierKeys mods = {})
        {
            const auto at = getLocalPoint (&c, pos).toFloat();
            time += 1000;   // far apart: never read as a double click
            send (at, mods);
            send (at, mods.withFlags (juce::ModifierKeys::leftButtonModifier));
            time += 20;
            send (at, mods);
        }

        void click (juce::Component& c) { click (c, c.getLocalBounds().getCentre()); }

        void doubleClick (juce::Component& c, juce::Point<int> pos)
        {
            const auto at = getLocalPoint (&c, pos).toFloat();
            time += 1000;
            send (at, {});
            for (int i = 0; i < 2; ++i)
            {
                time += 30;
                send (at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
                time += 30;
                send (at, {});
            }
        }

        /** A press at start on component from, a drag in steps and the release at end on component
            to, with mods held throughout (Shift held is what a drop reads). */
        void drag (juce::Component& from, juce::Point<int> start, juce::Component& to, juce::Point<int> end,
                   juce::ModifierKeys mods = {})
        {
            const auto a = getLocalPoint (&from, start).toFloat();
            const auto b = getLocalPoint (&to, end).toFloat();
            const auto down = mods.withFlags (juce::ModifierKeys::leftButtonModifier);
            time += 1000;
            send (a, mods);
            send (a, down);

            for (int i = 1; i <= 12; ++i)
            {
                time += 20;
                send (a + (b - a) * ((float) i / 12.0f), down);
            }

            time += 20;
            send (b, mods);
            juce::ModifierKeys::currentModifiers = {};
        }

        void key (const juce::KeyPress& k)  { peer().handleKeyPress (k); }

        juce::Image snapshot() { return createComponentSnapshot (getLocalBounds(), true, 1.0f); }

        bool saveSnapshot (const juce::String& name)
        {
            const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile ("screenshots");
            folder.createDirectory();
            const auto file = folder.getChildFile (name);
            file.deleteFile();
            juce::FileOutputStream out (file);
            return out.openedOk() && juce::PNGImageFormat().writeImageToStream (snapshot(), out);
        }

    private:
        void send (juce::Point<float> at, juce::ModifierKeys mods)
        {
            juce::ModifierKeys::currentModifiers = mods;
            peer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods,
                                     juce::MouseInputSource::defaultPressure, 0.0f, time);
        }

        MPresetManager& manager;
        juce::Image background;
        // One clock for every window: the mouse is one input source for the whole process.
        static inline juce::int64 time = juce::Time::currentTimeMillis();
    };

    /** A fresh documents, configuration and trash folder for each test. */
    class BrowserTest : public TempDocuments
    {
    protected:
        void SetUp() override
        {
            TempDocuments::SetUp();
            char folderTemplate[] = "/tmp/k580-user-XXXXXX";
            ASSERT_NE (::mkdtemp (folderTemplate), nullptr);
            userFolder = juce::File (folderTemplate);
            SpecialFolders::setConfigFolderOverride (userFolder.getChildFile ("config"));
            SpecialFolders::setTrashFolderOverride (userFolder.getChildFile ("share/Trash"));

            typeface = FallbackTypeface::getShared();
            juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypeface (typeface);
        }

        void TearDown() override
        {
            juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypeface (nullptr);
            typeface = nullptr;
            SpecialFolders::setConfigFolderOverride ({});
            SpecialFolders::setTrashFolderOverride ({});
            makeWritable (userFolder);
            userFolder.deleteRecursively();
            TempDocuments::TearDown();
        }

        juce::File storeFile() const  { return userFolder.getChildFile ("config/Veltronic/K580 Morvid_Presets.settings"); }
        juce::File trashFolder() const { return userFolder.getChildFile ("share/Trash"); }

        /** A preset file as the plug-in writes it, holding p's state. */
        static juce::MemoryBlock stateOf (PluginProcessor& p)
        {
            juce::MemoryBlock block;
            p.getStateInformation (block);
            return block;
        }

        /** Records every warning the manager would show. */
        void recordWarnings (MPresetManager& m)
        {
            m.showWarning = [this] (const juce::String& title, const juce::String& message)
            {
                warnings.push_back ({ title, message });
            };
        }

        static juce::String storedName (PluginProcessor& p)
        {
            return p.getExtraValue (ExtraKeys::presetName, extraType).toString();
        }

        static float valueOf (PluginProcessor& p, const char* id)
        {
            return p.getValueTreeState().getRawParameterValue (id)->load();
        }

        static void setValue (PluginProcessor& p, const char* id, float plain)
        {
            auto* param = p.getValueTreeState().getParameter (id);
            param->setValueNotifyingHost (param->convertTo0to1 (plain));
        }

        juce::File userFolder;
        juce::Typeface::Ptr typeface;
        std::vector<Warning> warnings;
    };
}
