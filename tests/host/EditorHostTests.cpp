// The plug-in's window as a DAW opens it: the built bundle's editor through JUCE's VST3 hosting, in
// a real window under the (virtual) display, resized as a host resizes it, closed and reopened,
// two instances' windows at once, and the module shut down right after a window was open.
// Any assertion or leak report of the plug-in's own JUCE fails the test.

#include "engine/ControlIds.h"
#include "engine/StateBlob.h"
#include "support/EditorTestTools.h"
#include "support/HostedPlugin.h"
#include "engine/PluginProcessor.h"
#include "support/XInput.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

using testing_support::loadBuiltPlugin;

namespace
{
    std::unique_ptr<juce::AudioPluginInstance> load()
    {
        juce::String error;
        auto instance = loadBuiltPlugin (44100.0, 512, error);
        EXPECT_NE (instance, nullptr) << error;
        return instance;
    }

    /** The host's window around the plug-in's view, on the desktop. */
    struct HostWindow
    {
        explicit HostWindow (juce::AudioPluginInstance& instance)
            : editor (instance.createEditorIfNeeded())
        {
            if (editor != nullptr)
            {
                editor->addToDesktop (0);
                editor->setVisible (true);
                juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
            }
        }

        std::unique_ptr<juce::AudioProcessorEditor> editor;
    };

    bool hasDisplay() { return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr; }

    // Within a pixel of the narrow shape's ratio 372 / 689.
    bool narrowShape (int w, int h) { return std::abs ((double) w * 689.0 - (double) h * 372.0) <= 689.0; }
}

TEST (HostEditor, OpensAtItsDesignSizeAndKeepsItsShapeWhenTheHostResizes)
{
    if (! hasDisplay())
        GTEST_SKIP() << "no display";
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    HostWindow window (*plugin);
    ASSERT_NE (window.editor, nullptr);
    EXPECT_EQ (window.editor->getWidth(), 372);
    EXPECT_EQ (window.editor->getHeight(), 689);

    // Odd sizes a host might ask for: the plug-in's constraint answers with its own shape, between
    // its design size and 90 % of the 1920 x 1080 display.
    for (const auto size : { juce::Point<int> (500, 500), juce::Point<int> (401, 999), juce::Point<int> (1000, 700),
                             juce::Point<int> (300, 300), juce::Point<int> (451, 837), juce::Point<int> (3000, 3000) })
    {
        SCOPED_TRACE (juce::String (size.x) + " x " + juce::String (size.y));
        window.editor->setSize (size.x, size.y);
        const int w = window.editor->getWidth(), h = window.editor->getHeight();
        EXPECT_TRUE (narrowShape (w, h)) << w << " x " << h;
        EXPECT_GE (h, 689);
        EXPECT_LE (h, 972);
    }
}

TEST (HostEditor, ReopensAtItsLastSizeFiftyTimesOver)
{
    if (! hasDisplay())
        GTEST_SKIP() << "no display";
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);

    int width = 0, height = 0;
    {
        HostWindow window (*plugin);
        ASSERT_NE (window.editor, nullptr);
        window.editor->setSize (451, 835);
        width = window.editor->getWidth();
        height = window.editor->getHeight();
        ASSERT_TRUE (narrowShape (width, height));
        ASSERT_GT (height, 689);
    }

    for (int i = 0; i < 50; ++i)
    {
        HostWindow window (*plugin);
        ASSERT_NE (window.editor, nullptr) << i;
        EXPECT_EQ (window.editor->getWidth(), width) << i;
        EXPECT_EQ (window.editor->getHeight(), height) << i;
    }

    // The session stores the size too: a fresh instance restored from it opens the same way.
    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    auto restored = load();
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (state.getData(), (int) state.getSize());
    HostWindow window (*restored);
    ASSERT_NE (window.editor, nullptr);
    EXPECT_EQ (window.editor->getWidth(), width);
    EXPECT_EQ (window.editor->getHeight(), height);
}

namespace
{
    /** Our own state inside the host's: JUCE's host keeps the plug-in's component state in base 64
        under "IComponent", where our blob comes first and JUCE's client data follows it. */
    struct HostState
    {
        explicit HostState (juce::AudioPluginInstance& plugin)
        {
            juce::MemoryBlock block;
            plugin.getStateInformation (block);
            xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
            if (xml == nullptr || (component = xml->getChildByName ("IComponent")) == nullptr)
                return;
            juce::MemoryBlock bytes;
            bytes.fromBase64Encoding (component->getAllSubText());
            if (bytes.getSize() < 8)
                return;
            const auto blobSize = 9 + (size_t) juce::ByteOrder::littleEndianInt (static_cast<const char*> (bytes.getData()) + 4);
            if (blobSize > bytes.getSize())
                return;
            tree = StateBlob::read (bytes.getData(), blobSize);
            tail = juce::MemoryBlock (static_cast<const char*> (bytes.getData()) + blobSize, bytes.getSize() - blobSize);
        }

        juce::var extra (const char* key) const
        {
            if (tree.has_value())
                for (auto child : *tree)
                    if (child.hasType (extraType) && child.getProperty ("id").toString() == key)
                        return child.getProperty ("value");
            return {};
        }

        void setExtra (const char* key, const juce::var& value)
        {
            if (! tree.has_value())
                return;
            for (auto child : *tree)
                if (child.hasType (extraType) && child.getProperty ("id").toString() == key)
                    return (void) child.setProperty ("value", value, nullptr);
            juce::ValueTree entry (extraType);
            entry.setProperty ("id", key, nullptr);
            entry.setProperty ("value", value, nullptr);
            tree->appendChild (entry, nullptr);
        }

        juce::MemoryBlock bytes() const
        {
            auto blob = StateBlob::write (*tree);
            blob.append (tail.getData(), tail.getSize());
            component->deleteAllTextElements();
            component->addTextElement (blob.toBase64Encoding());
            juce::MemoryBlock out;
            juce::AudioProcessor::copyXmlToBinary (*xml, out);
            return out;
        }

        bool isValid() const { return tree.has_value(); }

        std::unique_ptr<juce::XmlElement> xml;
        juce::XmlElement* component = nullptr;
        std::optional<juce::ValueTree> tree;
        juce::MemoryBlock tail;
    };

    /** Width, height and analyser switch of the window as the instance's state holds them. */
    std::array<int, 3> storedWindow (juce::AudioPluginInstance& plugin)
    {
        const HostState state (plugin);
        return { (int) state.extra (ExtraKeys::windowWidth), (int) state.extra (ExtraKeys::windowHeight),
                 (int) state.extra (ExtraKeys::plotter) };
    }
}

// A host may take its window's minimum from the size the view has when it is attached, for good
// (Ardour does): a window that opens in the wide shape shows the narrow shape's size first, so it
// can be narrowed later, and widens at once.
TEST (HostEditor, AWideWindowIsNarrowWhenAttachedAndWidensRightAfter)
{
    if (! hasDisplay())
        GTEST_SKIP() << "no display";
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    {
        HostState state (*plugin);
        ASSERT_TRUE (state.isValid());
        state.setExtra (ExtraKeys::windowWidth, 1092);
        state.setExtra (ExtraKeys::windowHeight, 689);
        state.setExtra (ExtraKeys::plotter, 2);
        const auto wide = state.bytes();
        plugin->setStateInformation (wide.getData(), (int) wide.getSize());
    }
    ASSERT_EQ (storedWindow (*plugin), (std::array<int, 3> { 1092, 689, 2 }));

    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getWidth(), 372);
        EXPECT_EQ (editor->getHeight(), 689);
        editor->addToDesktop (0);
        editor->setVisible (true);
        EXPECT_TRUE (testing_support::dispatchUntil ([&] { return editor->getWidth() == 1092; }))
            << editor->getWidth() << " x " << editor->getHeight();
        EXPECT_EQ (editor->getHeight(), 689);
    }
    EXPECT_EQ (storedWindow (*plugin), (std::array<int, 3> { 1092, 689, 2 }));

    // Closed before it widened, the session keeps the wide shape.
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
    }
    EXPECT_EQ (storedWindow (*plugin), (std::array<int, 3> { 1092, 689, 2 }));
}

// Typing into the name field of "Save as" with keys and clicks from the server, as the plug-in's
// JUCE reads them: with JUCE's hosting as it is, and as in Ardour, whose window manager takes the
// input focus to the host's window on every click in the plug-in's window.
TEST (HostEditor, TheNameFieldTakesTypingWhetherOrNotTheHostTakesTheFocusOnClicks)
{
    if (! hasDisplay())
        GTEST_SKIP() << "no display";

    struct Case { const char* what; bool hostTakesTheFocus; std::vector<const char*> keys; const char* saved; };
    const Case cases[] = {
        { "JUCE's hosting",           false, { "k", "e", "y", "s", "x", "BackSpace", "Left", "Left", "minus" }, "ke-ys" },
        { "the host takes the focus", true,  { "t", "y", "p", "e", "d", "x", "BackSpace", "Left", "Left", "minus" }, "typ-ed" },
    };
    const auto presets = juce::File (juce::SystemStats::getEnvironmentVariable ("HOME", {}))
                             .getChildFile ("Documents/Veltronic/K580 Morvid/Presets");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto plugin = load();
        ASSERT_NE (plugin, nullptr);
        HostWindow window (*plugin);
        ASSERT_NE (window.editor, nullptr);
        ASSERT_NE (window.editor->getPeer(), nullptr);

        const auto hostWindow = (unsigned long) window.editor->getPeer()->getNativeHandle();
        const auto pluginWindow = xinput::deepestChild (hostWindow);
        ASSERT_NE (pluginWindow, hostWindow);
        // Each step waits for the X server and both message loops; a loaded machine needs longer
        // than an idle one, and a key sent before the field opened would be lost.
        auto settle = [] { juce::MessageManager::getInstance()->runDispatchLoopUntil (400); };
        auto click = [&] (int x, int y)
        {
            if (c.hostTakesTheFocus)
                xinput::focus (hostWindow);
            xinput::click (pluginWindow, x, y);
            settle();
        };

        click (153, 12);    // the preset name: the browser opens
        click (151, 229);   // "Save as": the name field opens with its text selected
        for (const auto* k : c.keys)
            xinput::key (pluginWindow, k);
        settle();
        xinput::key (pluginWindow, "Return");

        const auto saved = presets.getChildFile (juce::String (c.saved) + ".K580Preset");
        for (int i = 0; i < 25 && ! saved.existsAsFile(); ++i)
            settle();
        EXPECT_TRUE (saved.existsAsFile());
    }
}

TEST (HostEditor, TwoInstancesShowTheirWindowsAtOnce)
{
    if (! hasDisplay())
        GTEST_SKIP() << "no display";
    auto first = load();
    auto second = load();
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);

    HostWindow a (*first);
    HostWindow b (*second);
    ASSERT_NE (a.editor, nullptr);
    ASSERT_NE (b.editor, nullptr);
    EXPECT_TRUE (a.editor->isShowing());
    EXPECT_TRUE (b.editor->isShowing());

    // Automating one instance while both windows are open changes only that one.
    auto& mix = *first->getParameters()[39];
    mix.setValueNotifyingHost (0.75f);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    EXPECT_FLOAT_EQ (mix.getValue(), 0.75f);
    EXPECT_FLOAT_EQ (second->getParameters()[39]->getValue(), 0.0f);

    // Closing the first leaves the second working.
    a.editor.reset();
    b.editor->setSize (500, 500);
    EXPECT_TRUE (narrowShape (b.editor->getWidth(), b.editor->getHeight()));
}

TEST (HostEditor, ModuleShutsDownRightAfterAnOpenWindowWithoutComplaint)
{
    if (! hasDisplay())
        GTEST_SKIP() << "no display";
    // The host tears the window and the instance down back to back, with no message loop in
    // between: the plug-in's JUCE shuts down with its images and typeface still in use a moment ago.
    for (int round = 0; round < 3; ++round)
    {
        auto plugin = load();
        ASSERT_NE (plugin, nullptr);
        auto window = std::make_unique<HostWindow> (*plugin);
        ASSERT_NE (window->editor, nullptr);
        window.reset();
        plugin.reset();
    }

    // And a module that comes back after that opens its window as before.
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    HostWindow window (*plugin);
    ASSERT_NE (window.editor, nullptr);
    EXPECT_EQ (window.editor->getHeight(), 689);
}

namespace
{
    /** Counts the parameter edits the plug-in reports to the host, as a DAW records them. */
    struct EditCounter : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override  { edited.add (index); }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        juce::Array<int> edited;
    };

    void pumpMessages (int ms)  { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }
}

TEST (HostEditor, WithTheWindowOpenARestoreOrAutomationMakesNoEditOfItsOwn)
{
    if (! hasDisplay())
        GTEST_SKIP() << "no display";
    auto plugin = load();
    ASSERT_NE (plugin, nullptr);
    HostWindow window (*plugin);
    ASSERT_NE (window.editor, nullptr);
    pumpMessages (300);

    // A session saved with every band stepped at a frequency between steps, as automation leaves
    // it with the window closed, and every other parameter away from its default (the plain
    // frequencies normalised by the plug-in's own layout).
    auto saved = load();
    ASSERT_NE (saved, nullptr);
    const auto& sourceParameters = saved->getParameters();
    for (int i = 0; i < sourceParameters.size(); ++i)
        sourceParameters[i]->setValueNotifyingHost (sourceParameters[i]->getNumSteps() == 2 ? (float) (i % 2)
                                                                                            : (float) ((i * 37) % 89 + 5) / 100.0f);
    PluginProcessor layout;
    const std::pair<int, float> stepped[] { { ControlIds::iEq1Freq, 107.0f }, { ControlIds::iEq2Freq, 333.0f },
                                            { ControlIds::iEq3Freq, 2345.0f }, { ControlIds::iEq4Freq, 9876.0f } };
    for (const auto& [index, hz] : stepped)
    {
        auto* q = dynamic_cast<juce::RangedAudioParameter*> (layout.getParameters()[index]);
        ASSERT_NE (q, nullptr);
        sourceParameters[index]->setValueNotifyingHost (q->convertTo0to1 (hz));
    }
    for (int i = ControlIds::iLbStep; i <= ControlIds::iHbStep; ++i)
        sourceParameters[i]->setValueNotifyingHost (1.0f);
    juce::MemoryBlock session;
    saved->getStateInformation (session);

    // What a host reads from a restored session (the values snapped to their steps), with no window.
    saved->setStateInformation (session.getData(), (int) session.getSize());
    std::vector<float> stored;
    for (auto* q : sourceParameters)
        stored.push_back (q->getValue());

    EditCounter edits;
    plugin->addListener (&edits);
    const auto& params = plugin->getParameters();
    ASSERT_EQ (params.size(), sourceParameters.size());

    // The bands unstepped before the restore, so that the restore is what turns their steps on.
    for (int i = ControlIds::iLbStep; i <= ControlIds::iHbStep; ++i)
        params[i]->setValue (0.0f);
    pumpMessages (300);

    // JUCE's hosting announces every restored value itself; what follows would be the plug-in's.
    plugin->setStateInformation (session.getData(), (int) session.getSize());
    edits.edited.clear();
    pumpMessages (600);
    for (int i = 0; i < params.size(); ++i)
        EXPECT_NEAR (params[i]->getValue(), stored[(size_t) i], 1.0e-6f) << params[i]->getName (100);
    EXPECT_EQ (edits.edited, juce::Array<int>()) << "edits after the restore";

    // Automation switching each band's steps off and on again moves nothing else.
    edits.edited.clear();
    for (int i = ControlIds::iLbStep; i <= ControlIds::iHbStep; ++i)
        for (const float on : { 0.0f, 1.0f })
        {
            params[i]->setValue (on);
            pumpMessages (300);
            for (int k = 0; k < params.size(); ++k)
                if (k != i)
                    EXPECT_NEAR (params[k]->getValue(), stored[(size_t) k], 1.0e-6f) << params[k]->getName (100);
        }
    EXPECT_EQ (edits.edited, juce::Array<int>()) << "edits after the automation";
    plugin->removeListener (&edits);
}
