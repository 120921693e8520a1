#include "platform/SpecialFolders.h"

#include "platform/FileAttributes.h"

#include <cstdlib>

namespace
{
    enum Which { documents, config, trash, numFolders };

    juce::CriticalSection& overrideLock()
    {
        static juce::CriticalSection lock;
        return lock;
    }

    juce::File& overrideFolder (Which which)
    {
        static juce::File folders[numFolders];
        return folders[which];
    }

    juce::File readOverride (Which which)
    {
        const juce::ScopedLock lock (overrideLock());
        return overrideFolder (which);
    }

    void setOverride (Which which, const juce::File& folder)
    {
        const juce::ScopedLock lock (overrideLock());
        overrideFolder (which) = folder;
    }

    /** An XDG base directory: the variable when it holds an absolute path (XDG's rules say relative
        values are to be ignored), else the fallback below the home folder. */
    juce::File xdgFolder (const char* variable, const char* fallbackBelowHome)
    {
        if (const auto* value = std::getenv (variable))
        {
            const juce::String path = juce::CharPointer_UTF8 (value);
            if (path.startsWithChar ('/'))
                return juce::File (path);
        }

        return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (fallbackBelowHome);
    }
}

namespace SpecialFolders
{
    juce::File userDirsEntry (const juce::String& fileText, const juce::String& name, const juce::File& home)
    {
        juce::File found;
        juce::StringArray lines;
        lines.addLines (fileText);

        // As the shell that the file is written for reads it: NAME="value" (the last one counts),
        // the value "$HOME/..." or an absolute path, with \ " \$ \` escaped.
        for (const auto& raw : lines)
        {
            const auto line = raw.trim();

            if (! line.startsWith (name + "=\"") || ! line.endsWithChar ('"') || line.length() < name.length() + 3)
                continue;

            const auto quoted = line.substring (name.length() + 2, line.length() - 1);
            juce::String value;
            bool ok = true;

            for (int i = 0; i < quoted.length() && ok; ++i)
            {
                auto c = quoted[i];

                if (c == '\\' && i + 1 < quoted.length() && juce::String ("\\\"$`").containsChar (quoted[i + 1]))
                    c = quoted[++i];
                else if (c == '"')
                    ok = false;   // a second quoted word: not a plain assignment

                value += juce::String::charToString (c);
            }

            if (! ok)
                continue;

            if (value.startsWith ("$HOME/") || value == "$HOME")
                value = home.getFullPathName() + value.substring (5);

            if (value.startsWithChar ('/'))
                found = juce::File (value);
        }

        return found;
    }

    juce::File getDocumentsFolder()
    {
        if (const auto folder = readOverride (documents); folder != juce::File())
            return folder;

        // Not commonDocumentsDirectory: on Linux JUCE maps that to "/opt", which users cannot write.
        // Not userDocumentsDirectory either: JUCE reads ~/.config/user-dirs.dirs whatever
        // XDG_CONFIG_HOME says, so a user who moved the configuration folder got another folder.
        const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
        const auto dirsFile = FileAttributes::childNamed (xdgFolder ("XDG_CONFIG_HOME", ".config"), "user-dirs.dirs");

        juce::MemoryBlock bytes;
        if (FileAttributes::readRegularFile (dirsFile, 64 * 1024, bytes) == FileAttributes::ReadOutcome::read)
            if (const auto folder = userDirsEntry (bytes.toString(), "XDG_DOCUMENTS_DIR", home); folder.isDirectory())
                return folder;

        return FileAttributes::childNamed (home, "Documents");
    }

    void setDocumentsFolderOverride (const juce::File& folder)  { setOverride (documents, folder); }

    juce::File getConfigFolder()
    {
        if (const auto folder = readOverride (config); folder != juce::File())
            return folder;

        return xdgFolder ("XDG_CONFIG_HOME", ".config");
    }

    void setConfigFolderOverride (const juce::File& folder)  { setOverride (config, folder); }

    juce::File getTrashFolder()
    {
        if (const auto folder = readOverride (trash); folder != juce::File())
            return folder;

        return xdgFolder ("XDG_DATA_HOME", ".local/share").getChildFile ("Trash");
    }

    void setTrashFolderOverride (const juce::File& folder)  { setOverride (trash, folder); }
}
