#include "ui/EmbeddedImages.h"

#include "platform/HeapTrim.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <map>
#include <thread>
#include <vector>

namespace EmbeddedImages
{
    namespace
    {
        class Store : private juce::DeletedAtShutdown
        {
        public:
            ~Store() override { clearSingletonInstance(); }

            juce::Image find (const void* data)
            {
                const juce::ScopedLock sl (lock);
                const auto it = images.find (data);
                return it != images.end() ? it->second : juce::Image();
            }

            bool contains (const void* data)
            {
                const juce::ScopedLock sl (lock);
                return images.find (data) != images.end();
            }

            void add (const void* data, const juce::Image& image)
            {
                const juce::ScopedLock sl (lock);
                images.emplace (data, image);
            }

            int size()
            {
                const juce::ScopedLock sl (lock);
                return (int) images.size();
            }

            JUCE_DECLARE_SINGLETON (Store, false)

        private:
            juce::CriticalSection lock;
            std::map<const void*, juce::Image> images;
        };

        JUCE_IMPLEMENT_SINGLETON (Store)

        juce::Image decode (const void* data, int size)
        {
            return juce::ImageFileFormat::loadFrom (data, (size_t) size);
        }
    }

    juce::Image get (const void* data, int size)
    {
        if (data == nullptr || size <= 0)
            return {};

        auto& store = *Store::getInstance();
        auto image = store.find (data);
        if (image.isNull())
        {
            image = decode (data, size);
            store.add (data, image);
        }
        return image;
    }

    void preload (const std::vector<Source>& sources)
    {
        auto& store = *Store::getInstance();
        std::vector<Source> wanted;
        for (const auto& s : sources)
            if (s.data != nullptr && s.size > 0 && ! store.contains (s.data))
                wanted.push_back (s);

        std::vector<juce::Image> decoded (wanted.size());
        std::atomic<size_t> next { 0 };
        const auto work = [&]
        {
            for (size_t i = next++; i < wanted.size(); i = next++)
                decoded[i] = decode (wanted[i].data, wanted[i].size);
        };

        const auto workers = (size_t) juce::jlimit (1, 8, juce::SystemStats::getNumCpus() - 1);
        std::vector<std::thread> threads;
        for (size_t i = 1; i < juce::jmin (workers, wanted.size()); ++i)
            threads.emplace_back (work);
        work();
        for (auto& t : threads)
            t.join();

        for (size_t i = 0; i < wanted.size(); ++i)
            store.add (wanted[i].data, decoded[i]);

        if (! wanted.empty())
            HeapTrim::releaseUnusedHeap();
    }

    int numDecoded()
    {
        auto* store = Store::getInstanceWithoutCreating();
        return store != nullptr ? store->size() : 0;
    }
}
