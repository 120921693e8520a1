// The audio callback as a DAW drives it, counted from outside: the built bundle loaded with dlopen
// and driven through its VST3 interfaces alone (component, audio processor, edit controller), its
// process call on a thread of its own, with every call of that thread into malloc, free and operator
// new counted (the binary's own, which the loaded module's calls bind to). The host here is only
// what the count needs: preallocated buses and parameter changes, and a component handler that
// takes the plug-in's restart requests on whatever thread they come.

#include "TestPaths.h"
#include "support/AllocationCounter.h"
#include "support/HostedPlugin.h"

#include <gtest/gtest.h>

// Turned off for the SDK's headers alone and restored after them, so the test's own code is still
// checked for both.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wshadow", "-Wnon-virtual-dtor")
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include <dlfcn.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <chrono>
#include <thread>
#include <vector>

using namespace Steinberg;

namespace
{
    /** Interfaces owned by the test: reference counting is not needed. */
    #define K580_NO_REFCOUNT                                                           \
        uint32 PLUGIN_API addRef() override   { return 1; }                           \
        uint32 PLUGIN_API release() override  { return 1; }

    // One parameter's value for one block. ParamChanges::set fills it and the plug-in reads it
    // during process; it owns no heap memory, so it can be used while allocations are counted.
    struct ParamQueue final : Vst::IParamValueQueue
    {
        // Offers no other interface; the out pointer is cleared, as callers expect on failure.
        tresult PLUGIN_API queryInterface (const TUID, void** obj) override  { *obj = nullptr; return kNoInterface; }
        K580_NO_REFCOUNT

        Vst::ParamID PLUGIN_API getParameterId() override  { return id; }
        int32 PLUGIN_API getPointCount() override          { return 1; }

        tresult PLUGIN_API getPoint (int32 index, int32& offset, Vst::ParamValue& v) override
        {
            if (index != 0)
                return kInvalidArgument;
            // Offset 0 is the block's first sample, so the value applies to the whole block.
            offset = 0;
            v = value;
            return kResultOk;
        }

        // Refused, because these are input changes that the plug-in only reads.
        tresult PLUGIN_API addPoint (int32, Vst::ParamValue, int32&) override  { return kResultFalse; }

        Vst::ParamID id = 0;
        Vst::ParamValue value = 0;
    };

    /** The changes of one block: at most a few parameters, each with one point at the block's start. */
    struct ParamChanges final : Vst::IParameterChanges
    {
        tresult PLUGIN_API queryInterface (const TUID, void** obj) override  { *obj = nullptr; return kNoInterface; }
        K580_NO_REFCOUNT

        int32 PLUGIN_API getParameterCount() override  { return count; }

        Vst::IParamValueQueue* PLUGIN_API getParameterData (int32 index) override
        {
            // The bound is count, not the array's size, so queues that were not set stay hidden.
            // The pointer leads into this object, which must therefore outlive the process call.
            return index >= 0 && index < count ? &queues[(size_t) index] : nullptr;
        }

        Vst::IParamValueQueue* PLUGIN_API addParameterData (const Vst::ParamID&, int32&) override  { return nullptr; }

        // Appends a queue without looking for one with the same id, so set each parameter once per
        // object. There is room for four; the caller must keep to that. The value is normalised, 0
        // to 1.
        void set (Vst::ParamID id, double value)
        {
            queues[(size_t) count].id = id;
            queues[(size_t) count].value = value;
            ++count;
        }

        // Fixed storage lets the test build a fresh ParamChanges on the stack for each block; a
        // vector here would allocate on the counted thread.
        std::array<ParamQueue, 4> queues;
        int32 count = 0;
    };

    /** Takes the plug-in's edits and restart requests; notes the threads the latency ones come on. */
    struct ComponentHandler final : Vst::IComponentHandler
    {
        tresult PLUGIN_API queryInterface (const TUID wanted, void** obj) override
        {
            // Hands out itself for its own interface and for the base one. No reference is added,
            // since the host owns it for its whole life.
            if (FUnknownPrivate::iidEqual (wanted, Vst::IComponentHandler::iid) || FUnknownPrivate::iidEqual (wanted, FUnknown::iid))
            {
                *obj = this;
                return kResultOk;
            }
            *obj = nullptr;
            return kNoInterface;
        }
        K580_NO_REFCOUNT

        tresult PLUGIN_API beginEdit (Vst::ParamID) override                   { return kResultOk; }
        tresult PLUGIN_API performEdit (Vst::ParamID, Vst::ParamValue) override  { return kResultOk; }
        tresult PLUGIN_API endEdit (Vst::ParamID) override                     { return kResultOk; }

        tresult PLUGIN_API restartComponent (int32 flags) override
        {
            // The flags are a bit mask, so a latency change is found even when it is reported
            // together with others. Other restart requests are accepted and not counted.
            if ((flags & Vst::kLatencyChanged) != 0)
            {
                ++latencyReports;
                if (std::this_thread::get_id() == audioThread.load())
                    ++latencyReportsFromTheAudioThread;
            }
            return kResultOk;
        }

        // Starts as the id of no thread, so nothing matches until the audio thread stores its own.
        // Atomic, because restartComponent may read it on a different thread.
        std::atomic<std::thread::id> audioThread {};
        std::atomic<int> latencyReports { 0 }, latencyReportsFromTheAudioThread { 0 };
    };

    // Asks an object for another of its interfaces; null for a null object or a refusal. Success
    // adds a reference that the caller must release, as PlainHost's destructor does for its three.
    template <typename Interface>
    Interface* queryFrom (FUnknown* object)
    {
        void* result = nullptr;
        if (object == nullptr || object->queryInterface (Interface::iid, &result) != kResultOk)
            return nullptr;
        return static_cast<Interface*> (result);
    }

    /** One instance of the bundle, set up as a host sets it up for playing. */
    class PlainHost
    {
    public:
        // Walks through the host's start-up in order and returns at the first step that fails.
        // Members not reached stay null or false, which tells the destructor what there is to
        // undo, and active is set only after the last VST3 call. Callers must check isPlaying
        // before using the object.
        PlainHost (int channelsIn, bool doublePrecision, double rateIn, int blockSizeIn)
            : channels (channelsIn), useDouble (doublePrecision), rate (rateIn), blockSize (blockSizeIn)
        {
            const auto binary = testing_support::builtBundle().getChildFile ("Contents/x86_64-linux/K580 Morvid.so");
            // RTLD_NOW binds the module's functions here rather than at their first call, which
            // could otherwise fall inside a counted block. RTLD_LOCAL keeps its symbols out of
            // later lookups by other libraries.
            module = dlopen (binary.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
            if (module == nullptr)
                return;

            using EntryFunction = bool (*) (void*);
            using FactoryFunction = IPluginFactory* (*)();
            auto entry = reinterpret_cast<EntryFunction> (dlsym (module, "ModuleEntry"));
            auto getFactory = reinterpret_cast<FactoryFunction> (dlsym (module, "GetPluginFactory"));
            // The module's entry function has to succeed before its factory is asked for.
            if (entry == nullptr || getFactory == nullptr || ! entry (module))
                return;
            // Remembered so that ModuleExit is called only to match a ModuleEntry that succeeded.
            entered = true;

            factory = getFactory();
            if (factory == nullptr)
                return;

            // Takes the first audio effect class that can be created; classes of other categories,
            // such as controllers, are passed over.
            for (int32 i = 0; i < factory->countClasses() && component == nullptr; ++i)
            {
                PClassInfo info {};
                if (factory->getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0)
                    factory->createInstance (info.cid, Vst::IComponent::iid, reinterpret_cast<void**> (&component));
            }
            if (component == nullptr || component->initialize (nullptr) != kResultOk)
                return;

            // Component and controller are separate objects here: the component names its
            // controller's class, and the factory creates it.
            TUID controllerId {};
            if (component->getControllerClassId (controllerId) != kResultOk
                || factory->createInstance (controllerId, Vst::IEditController::iid, reinterpret_cast<void**> (&controller)) != kResultOk
                || controller == nullptr || controller->initialize (nullptr) != kResultOk)
                return;

            componentPoint = queryFrom<Vst::IConnectionPoint> (component);
            controllerPoint = queryFrom<Vst::IConnectionPoint> (controller);
            if (componentPoint == nullptr || controllerPoint == nullptr)
                return;
            // Connected both ways, so that either half can send messages to the other.
            componentPoint->connect (controllerPoint);
            controllerPoint->connect (componentPoint);
            controller->setComponentHandler (&handler);

            processor = queryFrom<Vst::IAudioProcessor> (component);
            if (processor == nullptr)
                return;

            // One arrangement serves input and output, so the plug-in runs mono to mono or stereo
            // to stereo.
            auto arrangement = channels == 1 ? Vst::SpeakerArr::kMono : Vst::SpeakerArr::kStereo;
            if (processor->setBusArrangements (&arrangement, 1, &arrangement, 1) != kResultTrue)
                return;
            component->activateBus (Vst::kAudio, Vst::kInput, 0, true);
            component->activateBus (Vst::kAudio, Vst::kOutput, 0, true);

            // VST3 wants the sample size, largest block and rate set while the component is
            // inactive, so this comes before setActive.
            Vst::ProcessSetup setup { Vst::kRealtime, useDouble ? Vst::kSample64 : Vst::kSample32, blockSize, rate };
            if (processor->setupProcessing (setup) != kResultOk)
                return;

            // Active first, then processing; the destructor undoes them in the opposite order.
            component->setActive (true);
            processor->setProcessing (true);
            active = true;

            // Sized once here, so that process only writes into existing memory. The arrays hold
            // two channels, so channelsIn must be 1 or 2.
            for (int ch = 0; ch < channels; ++ch)
            {
                floats[(size_t) ch].resize ((size_t) blockSize);
                doubles[(size_t) ch].resize ((size_t) blockSize);
                floatPointers[(size_t) ch] = floats[(size_t) ch].data();
                doublePointers[(size_t) ch] = doubles[(size_t) ch].data();
            }
            bus.numChannels = channels;
            // The two channel pointers share a union, so only the one matching the sample size is
            // set. It points into this object's own arrays, so a PlainHost must stay where it was
            // built.
            if (useDouble)
                bus.channelBuffers64 = doublePointers.data();
            else
                bus.channelBuffers32 = floatPointers.data();
        }

        // Undoes the constructor from the end backwards: stop, disconnect, release, terminate,
        // leave the module. Each part is guarded, since construction may have stopped anywhere.
        ~PlainHost()
        {
            if (active)
            {
                processor->setProcessing (false);
                component->setActive (false);
            }
            if (componentPoint != nullptr && controllerPoint != nullptr)
            {
                componentPoint->disconnect (controllerPoint);
                controllerPoint->disconnect (componentPoint);
            }
            // The three interfaces gained through queryFrom, each holding a reference of its own.
            for (FUnknown* object : { (FUnknown*) processor, (FUnknown*) componentPoint, (FUnknown*) controllerPoint })
                if (object != nullptr)
                    object->release();
            if (controller != nullptr)
            {
                controller->terminate();
                controller->release();
            }
            if (component != nullptr)
            {
                component->terminate();
                component->release();
            }
            if (factory != nullptr)
                factory->release();
            if (entered)
                if (auto exit = reinterpret_cast<bool (*)()> (dlsym (module, "ModuleExit")))
                    exit();
            // Last, because every call above runs code that lives in the module.
            if (module != nullptr)
                dlclose (module);
        }

        bool isPlaying() const noexcept  { return active; }

        /** The VST3 ID of the parameter with this title, or -1. */
        int64 parameterId (const juce::String& title) const
        {
            // Titles must match exactly, and the first match wins. The id is an unsigned 32-bit
            // number, so the int64 result can hold any id and still keep -1 for "not found".
            for (int32 i = 0; i < controller->getParameterCount(); ++i)
            {
                Vst::ParameterInfo info {};
                if (controller->getParameterInfo (i, info) == kResultOk
                    && juce::String (juce::CharPointer_UTF16 ((const juce::CharPointer_UTF16::CharType*) info.title)) == title)
                    return info.id;
            }
            return -1;
        }

        /** Audio thread: one block of a sine, in place, with these changes at its start. False when
            the output is not finite. */
        bool process (int blockIndex, ParamChanges& changes)
        {
            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < blockSize; ++i)
                {
                    // The phase runs on across blocks: block 1 starts at sample 256, angle 7.68,
                    // where block 0 left off. Adding ch shifts the second channel by one radian,
                    // so the two sides differ.
                    const auto s = 0.5 * std::sin (0.03 * (blockIndex * blockSize + i) + ch);
                    floats[(size_t) ch][(size_t) i] = (float) s;
                    doubles[(size_t) ch][(size_t) i] = s;
                }

            Vst::ProcessData data;
            data.processMode = Vst::kRealtime;
            data.symbolicSampleSize = useDouble ? Vst::kSample64 : Vst::kSample32;
            data.numSamples = blockSize;
            data.numInputs = 1;
            data.numOutputs = 1;
            // Input and output share one bus, so the output overwrites the sine, which is why it
            // is written again for each block.
            data.inputs = &bus;
            data.outputs = &bus;
            data.inputParameterChanges = &changes;

            // A block the plug-in refuses counts as a failure too.
            if (processor->process (data) != kResultOk)
                return false;

            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    if (! std::isfinite (useDouble ? doubles[(size_t) ch][(size_t) i] : (double) floats[(size_t) ch][(size_t) i]))
                        return false;
            return true;
        }

        // Public so that the test can set the audio thread's id and read the counts. As a member
        // it outlives the destructor's body, where the controller that points to it is released.
        ComponentHandler handler;

    private:
        int channels;
        bool useDouble;
        double rate;
        int blockSize;

        void* module = nullptr;
        bool entered = false, active = false;
        IPluginFactory* factory = nullptr;
        Vst::IComponent* component = nullptr;
        Vst::IEditController* controller = nullptr;
        Vst::IConnectionPoint* componentPoint = nullptr;
        Vst::IConnectionPoint* controllerPoint = nullptr;
        Vst::IAudioProcessor* processor = nullptr;

        std::array<std::vector<float>, 2> floats;
        std::array<std::vector<double>, 2> doubles;
        std::array<float*, 2> floatPointers {};
        std::array<double*, 2> doublePointers {};
        Vst::AudioBusBuffers bus {};
    };
}

TEST (HostAudioThread, AThousandBlocksWithTheOversamplingAndHammerSwitchingCallNoAllocator)
{
    // With a sanitizer's allocator in place the calls can't be counted, and a count of zero would
    // prove nothing.
    if (! testing_support::ScopedAllocationCounter::canCount())
        GTEST_SKIP() << "the allocator is the sanitizer's";

    struct Case { bool doublePrecision; int channels; };
    const Case cases[] = { { false, 1 }, { false, 2 }, { true, 1 }, { true, 2 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.doublePrecision ? "double, " : "float, ") + (c.channels == 1 ? "mono" : "stereo"));

        // A fresh instance for each case, so no state carries over from one sample format or
        // channel count to the next.
        PlainHost host (c.channels, c.doublePrecision, 48000.0, 256);
        ASSERT_TRUE (host.isPlaying());
        // Looked up before the thread starts, because comparing titles builds strings, which may
        // allocate.
        const auto os = host.parameterId ("OS");
        const auto hammer = host.parameterId ("Hammer SW");
        // A missing parameter gives -1, which the cast to ParamID below would turn into a large,
        // wrong id.
        ASSERT_GE (os, 0);
        ASSERT_GE (hammer, 0);

        std::size_t calls = 0;
        bool finite = true;
        std::thread audio ([&]
        {
            // Stored before the first block, so that a latency report from inside process is
            // recognised.
            host.handler.audioThread = std::this_thread::get_id();
            // Created on the audio thread itself, after the thread has started, so the cost of
            // starting it is left out.
            testing_support::ScopedAllocationCounter counter;

            for (int b = 0; b < 1000; ++b)
            {
                // Different periods, so that every combination of the two switches follows every other.
                ParamChanges changes;
                // OS flips every 5 blocks and hammer every 3: blocks 0 to 2 are off and on, 3 and
                // 4 off and off, 5 on and off, 6 to 8 on and on. The pattern repeats after 30
                // blocks.
                changes.set ((Vst::ParamID) os, (b / 5) % 2 == 1 ? 1.0 : 0.0);
                changes.set ((Vst::ParamID) hammer, (b / 3) % 2 == 0 ? 1.0 : 0.0);
                // process stands first, so it still runs after a bad block; the other way round,
                // && would skip the remaining ones.
                finite = host.process (b, changes) && finite;
            }

            calls = counter.count();
        });
        // calls and finite are plain variables written by the thread; the join makes it correct to
        // read them here.
        audio.join();

        EXPECT_EQ (calls, 0u);
        EXPECT_TRUE (finite);

        // The switches reached the plug-in: it asks for a restart with its new latency, never from the
        // audio thread.
        for (int slice = 0; slice < 100 && host.handler.latencyReports.load() == 0; ++slice)
            juce::Thread::sleep (10);
        // The report may come later from another thread, so the loop above waits up to a second
        // (100 times 10 ms) and leaves at the first one.
        EXPECT_GT (host.handler.latencyReports.load(), 0);
        // Zero would also hold if no report had come at all; the check before it rules that out.
        EXPECT_EQ (host.handler.latencyReportsFromTheAudioThread.load(), 0);
    }
}

TEST (HostAudioThread, WithTheWindowOpenAutomationOfItsControlsCallsNoAllocator)
{
    if (! testing_support::ScopedAllocationCounter::canCount())
        GTEST_SKIP() << "the allocator is the sanitizer's";
    // Without a display the editor has nowhere to open.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display";

    // Through JUCE's hosting, which hands the window the host's run loop (this thread, dispatching
    // while the blocks run), as a DAW on Linux does.
    juce::String error;
    auto plugin = testing_support::loadBuiltPlugin (48000.0, 256, error);
    ASSERT_NE (plugin, nullptr) << error;
    plugin->prepareToPlay (48000.0, 256);
    // Declared after plugin and so destroyed before it: a JUCE editor must be gone before its
    // processor.
    testing_support::OpenEditor editor (*plugin);
    ASSERT_TRUE (editor.isOpen());

    // Knobs, switches and the window's own button, each automated to a value of its own per block.
    const char* titles[] = { "Mix", "LB Gain", "Voicing", "LB SW", "Polarity", "HPF Pos" };
    // Filled in the order of titles, which the loop below relies on: the first three are swept as
    // knobs, the rest flipped as switches.
    std::vector<juce::AudioProcessorParameter*> automated;
    for (auto* title : titles)
        for (auto* p : plugin->getParameters())
            if (p->getName (100) == title)
                automated.push_back (p);
    // Catches a title that matches nothing, and one that matches two parameters and would shift
    // those after it.
    ASSERT_EQ (automated.size(), std::size (titles));

    // Allocated before counting starts and reused for all blocks.
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    std::size_t calls = 0;
    // This thread keeps dispatching messages for the window while the blocks run on the other. The
    // lambda refers to locals here, so they must live until it is done.
    testing_support::runOnAnotherThreadWhileDispatching ([&]
    {
        // The hosting side sizes its buffer tables in its first block: that one is not counted.
        plugin->processBlock (buffer, midi);
        testing_support::ScopedAllocationCounter counter;

        for (int b = 0; b < 1000; ++b)
        {
            // Knobs step through hundredths: b = 1, i = 1 gives 20 / 99, about 0.2, and all 100
            // values come up before one repeats. Switches flip every i + 1 blocks, so every 4, 5
            // and 6, and seldom together.
            for (size_t i = 0; i < automated.size(); ++i)
                automated[i]->setValue (i < 3 ? (float) ((b * 7 + (int) i * 13) % 100) / 99.0f
                                              : ((b / (int) (i + 1)) % 2 == 0 ? 1.0f : 0.0f));
            // processBlock works in place, so the input is written afresh each time.
            for (int ch = 0; ch < 2; ++ch)
                for (int s = 0; s < 256; ++s)
                    buffer.setSample (ch, s, 0.5f * std::sin (0.03f * (float) (b * 256 + s) + (float) ch));
            plugin->processBlock (buffer, midi);

            // About the pace of a host's blocks, so that the message thread empties its queue
            // between them (a post into an empty queue is one that allocates).
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }

        calls = counter.count();
    });

    EXPECT_EQ (calls, 0u);
    plugin->releaseResources();
}
