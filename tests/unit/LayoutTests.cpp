// The source tree's rooms: every include of our own headers points down, from the window through the
// browser and the shared drawing code to the engine and the operating-system layer.
#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include "TestPaths.h"

namespace
{
    juce::File sourceRoot()
    {
        return juce::File (K580_FIXTURES_DIR).getParentDirectory().getParentDirectory();
    }

    // Every "room/..." include in the sources of one room, as "file: line".
    juce::StringArray includesOf (const juce::String& room, const juce::StringArray& forbiddenRooms)
    {
        juce::StringArray found;
        for (const auto& entry : juce::RangedDirectoryIterator (sourceRoot().getChildFile (room), true,
                                                                "*.h;*.cpp", juce::File::findFiles))
        {
            juce::StringArray lines;
            lines.addLines (entry.getFile().loadFileAsString());
            for (const auto& line : lines)
            {
                const auto trimmed = line.trim();
                if (! trimmed.startsWith ("#include \""))
                    continue;
                const auto target = trimmed.fromFirstOccurrenceOf ("\"", false, false).upToFirstOccurrenceOf ("/", false, false);
                if (forbiddenRooms.contains (target))
                    found.add (entry.getFile().getRelativePathFrom (sourceRoot()) + ": " + trimmed);
            }
        }
        return found;
    }
}

TEST (Layout, EveryIncludePointsDown)
{
    struct Room { const char* room; juce::StringArray forbidden; };
    const Room rooms[] = {
        { "engine",   { "editor", "presets", "ui" } },
        { "ui",       { "editor", "presets", "engine" } },
        { "presets",  { "editor" } },
        { "platform", { "engine", "editor", "presets", "ui" } },
    };

    for (const auto& r : rooms)
    {
        SCOPED_TRACE (r.room);
        ASSERT_TRUE (sourceRoot().getChildFile (r.room).isDirectory());
        const auto upward = includesOf (r.room, r.forbidden);
        EXPECT_TRUE (upward.isEmpty()) << upward.joinIntoString ("\n");
    }
}
