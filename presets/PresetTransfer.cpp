/*
 * Moves, copies and imports presets and folders on disk, and packs and reads the drag descriptions
 * that carry their paths. The canReceive functions judge a target; transferFolder and
 * transferPresets check again, then hand each entry to moveOrCopy. That tries a single rename and,
 * across file systems, copies under a hidden name, renames the copy and only then removes the
 * source. importFiles copies from bytes it has read and checked. Failures come back as an outcome
 * or a count, for which the Warning functions at the end supply texts.
 */
#include "presets/PresetTransfer.h"

#include "engine/ControlIds.h"
#include "engine/StateBlob.h"
#include "platform/AtomicFile.h"
#include "platform/FileAttributes.h"
#include "engine/presetfolder/PresetFolder.h"
#include "presets/PresetNames.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PresetTransfer
{
namespace
{
    // Shared by the make and read functions below: a description is recognised only while both
    // sides use the same keys.
    const juce::Identifier kindKey ("kind"), pathKey ("path"), pathsKey ("paths");

    // Files from the file manager arrive as plain strings; only absolute ones name anything here
    // (JUCE would read "~..." as the home folder and asserts on relative paths).
    bool isAbsolutePathText (const juce::String& text)
    {
        return text.startsWithChar ('/');
    }

    // The real path with links followed, or empty when the entry does not exist. isSameOrBelow
    // matches nothing against an empty path, so a failed lookup ends in a refusal.
    juce::String resolvedPath (const juce::File& entry)
    {
        char buffer[PATH_MAX];
        if (entry == juce::File() || ::realpath (entry.getFullPathName().toRawUTF8(), buffer) == nullptr)
            return {};
        return juce::String::fromUTF8 (buffer);
    }

    bool isSameOrBelow (const juce::String& path, const juce::String& base)
    {
        // The added slash keeps siblings apart: "/p/Pads2" starts with "/p/Pads" but does not lie
        // below it. A base of "/" already ends in one and gets no second.
        return path.isNotEmpty() && base.isNotEmpty()
            && (path == base || path.startsWith (base.endsWithChar ('/') ? base : base + "/"));
    }

    bool isFolder (const juce::File& entry)
    {
        return FileAttributes::read (entry).kind == FileAttributes::Kind::folder;
    }

    /** dir's child called name, built without JUCE's shortcuts for "~" and absolute names. */
    juce::File childOf (const juce::File& dir, const juce::String& name)
    {
        // These names would mean dir itself, its parent or something deeper. The empty File
        // returned instead is refused by moveOrCopy.
        if (name.isEmpty() || name == "." || name == ".." || name.containsChar ('/'))
            return {};
        return juce::File (dir.getFullPathName() + "/" + name);
    }

    bool entryExists (const juce::File& entry)
    {
        struct stat st {};
        // lstat looks at the link itself, so a link with a missing target still counts as holding
        // its name.
        return ::lstat (entry.getFullPathName().toRawUTF8(), &st) == 0;
    }

    //==========================================================================
    enum class RenameResult { done, nameTaken, otherFileSystem, failed };

    /** Renames without ever replacing what is already there (the check and the rename are one step). */
    RenameResult renameWithoutReplacing (const juce::File& from, const juce::File& to)
    {
        // Both pointers refer to text owned by from and to, so they stay valid for the whole
        // function.
        const auto* source = from.getFullPathName().toRawUTF8();
        const auto* dest = to.getFullPathName().toRawUTF8();

        if (::renameat2 (AT_FDCWD, source, AT_FDCWD, dest, RENAME_NOREPLACE) == 0)
            return RenameResult::done;

        // EINVAL comes from a file system that does not know the flag, ENOSYS from a kernel
        // without the call. Other errors go straight to the switch below.
        if (errno == EINVAL || errno == ENOSYS)
        {
            // A file system without the no-replace flag: a hard link also refuses an existing name.
            struct stat st {};
            if (::lstat (source, &st) == 0 && ! S_ISDIR (st.st_mode))
            {
                // If dest exists, link fails with EEXIST, which the switch reports as nameTaken.
                // On success the file has both names until unlink removes the old one.
                if (::link (source, dest) == 0)
                    return ::unlink (source) == 0 ? RenameResult::done : RenameResult::failed;
            }
            else if (! entryExists (to) && ::rename (source, dest) == 0)
            {
                return RenameResult::done;
            }
        }

        // errno is still that of the last call that failed, so nothing that could change it may be
        // added between those calls and this switch. moveOrCopy depends on EXDEV being told apart,
        // as it starts the copy.
        switch (errno)
        {
            case EEXIST:
            case ENOTEMPTY: return RenameResult::nameTaken;
            case EXDEV:     return RenameResult::otherFileSystem;
            default:        return RenameResult::failed;
        }
    }

    //==========================================================================
    bool writeAll (int fd, const void* data, size_t size)
    {
        int error = 0;
        return AtomicFile::writeAll (fd, data, size, error);
    }

    /** Copies the bytes of source into the open, empty file fd, flushed to disk. */
    bool copyBytes (const juce::File& source, int fd)
    {
        const int in = ::open (source.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);
        if (in < 0)
            return false;

        char buffer[65536];
        bool ok = true;

        for (;;)
        {
            const auto got = ::read (in, buffer, sizeof (buffer));
            // A signal can interrupt the read before any byte arrives; that is no failure, so the
            // read is repeated.
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                ok = false;
            // The order matters: at the end of the file (got is 0) the write is skipped and ok
            // keeps its value, while a failed write sets ok to false and ends the loop.
            if (got <= 0 || ! (ok = writeAll (fd, buffer, (size_t) got)))
                break;
        }

        ::close (in);
        // The flush comes before the caller closes and renames the file, so a full disk or write
        // error shows up while the source still exists.
        return ok && ::fsync (fd) == 0;
    }

    /** Copies entry to dest, which does not exist yet: files byte for byte (and compared afterwards),
        links as links, folders with everything in them, hidden entries included. Links are never
        followed, so a link loop cannot make the copy endless. */
    bool copyEntry (const juce::File& entry, const juce::File& dest)
    {
        const auto* source = entry.getFullPathName().toRawUTF8();
        const auto* target = dest.getFullPathName().toRawUTF8();

        struct stat st {};
        if (::lstat (source, &st) != 0)
            return false;

        if (S_ISLNK (st.st_mode))
        {
            // This is the link's text as stored, not resolved, so a relative link is recreated as
            // a relative one.
            const auto linkTarget = entry.getNativeLinkedTarget();
            return linkTarget.isNotEmpty() && ::symlink (linkTarget.toRawUTF8(), target) == 0;
        }

        if (S_ISREG (st.st_mode))
        {
            // O_EXCL makes the open fail if target already exists, links included. The mode passed
            // here is still reduced by the process's umask.
            const int fd = ::open (target, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 0777);
            if (fd < 0)
                return false;

            const bool copied = copyBytes (entry, fd);
            // Closed whether or not the copy worked, so the descriptor cannot leak; close can also
            // report a late write error, so its result counts too.
            const bool closed = ::close (fd) == 0;
            return copied && closed && dest.hasIdenticalContentTo (entry);
        }

        // Pipes, sockets and devices are refused, which fails the whole copy around them. The
        // folder starts as 0700 so that it can be filled even when the source is read-only: a 0555
        // folder gets 0555 only from the chmod at the end.
        if (! S_ISDIR (st.st_mode) || ::mkdir (target, 0700) != 0)
            return false;

        DIR* dir = ::opendir (source);
        if (dir == nullptr)
            return false;

        bool ok = true;

        while (ok)
        {
            // readdir returns null both at the end and on an error, and only errno tells them
            // apart. It is cleared in each round because the nested copyEntry may have left a
            // value in it.
            errno = 0;
            const auto* item = ::readdir (dir);
            if (item == nullptr)
            {
                ok = (errno == 0);
                break;
            }

            const auto name = juce::String::fromUTF8 (item->d_name);
            if (name == "." || name == "..")
                continue;

            // The first entry that fails ends the loop and makes each enclosing folder fail;
            // copyIntoPlace then removes the partial tree.
            ok = copyEntry (childOf (entry, name), childOf (dest, name));
        }

        ::closedir (dir);
        // Done last, since the source's mode may forbid adding entries. The mask also keeps the
        // setuid, setgid and sticky bits.
        return ok && ::chmod (target, st.st_mode & 07777) == 0;
    }

    void removeEntry (const juce::File& entry)
    {
        // isDirectory follows links, so the second test is what makes a link to a folder go as a
        // link, leaving the folder it points to alone.
        if (entry.isDirectory() && ! entry.isSymbolicLink())
            entry.deleteRecursively (false);
        else
            entry.deleteFile();
    }

    /** A hidden name in folder that nothing holds yet, for a copy being assembled. */
    juce::File stagingNameIn (const juce::File& folder)
    {
        for (;;)
        {
            const auto candidate = childOf (folder, ".k580-partial-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
            if (! entryExists (candidate))
                return candidate;
        }
    }

    /** Copies entry to dest under a hidden name first and gives it dest's name only once complete,
        without replacing anything; nothing is left behind on failure. */
    RenameResult copyIntoPlace (const juce::File& entry, const juce::File& dest)
    {
        // Staged beside dest, in the same folder, so that the closing step is a plain rename and
        // not another copy.
        const auto staged = stagingNameIn (dest.getParentDirectory());

        if (! copyEntry (entry, staged))
        {
            removeEntry (staged);
            return RenameResult::failed;
        }

        // Another entry may have taken dest's name during the copy; the rename then reports
        // nameTaken and the staged copy is removed.
        const auto result = renameWithoutReplacing (staged, dest);
        if (result != RenameResult::done)
            removeEntry (staged);
        return result;
    }

    /** As copyIntoPlace, for bytes already in memory. */
    RenameResult writeIntoPlace (const juce::MemoryBlock& bytes, const juce::File& dest)
    {
        const auto staged = stagingNameIn (dest.getParentDirectory());
        // Created only if new, as stagingNameIn merely looked at the name and did not reserve it.
        const int fd = ::open (staged.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0)
            return RenameResult::failed;

        const bool written = writeAll (fd, bytes.getData(), bytes.getSize()) && ::fsync (fd) == 0;
        const bool closed = ::close (fd) == 0;

        auto result = (written && closed) ? renameWithoutReplacing (staged, dest) : RenameResult::failed;
        if (result != RenameResult::done)
            staged.deleteFile();
        return result;
    }

    // Moves or copies one entry to exactly dest. An empty dest, as childOf gives for an unusable
    // name, counts as failed, and a taken name is never replaced.
    RenameResult moveOrCopy (const juce::File& entry, const juce::File& dest, bool copy)
    {
        if (dest == juce::File())
            return RenameResult::failed;

        // Spares copying a whole folder only to find its name taken. The renames further on still
        // refuse a name that appears after this look.
        if (entryExists (dest))
            return RenameResult::nameTaken;

        if (copy)
            return copyIntoPlace (entry, dest);

        const auto moved = renameWithoutReplacing (entry, dest);
        // Success, a taken name and other errors are final; only a different file system leads on
        // to the copy.
        if (moved != RenameResult::otherFileSystem)
            return moved;

        // Another file system: the source goes only once its verified copy holds the final name.
        const auto copied = copyIntoPlace (entry, dest);
        if (copied != RenameResult::done)
            return copied;

        removeEntry (entry);
        // If the source could not be removed completely, the move is reported as failed although
        // the full copy stays at dest.
        return entryExists (entry) ? RenameResult::failed : RenameResult::done;
    }

    // The parent is resolved rather than the file, so what counts is the folder the entry lies in,
    // not where a link would lead.
    bool isPresetFileBelowRoot (const juce::File& file, const juce::String& rootReal)
    {
        return isPresetFile (file) && ! isDefaultPresetFile (file)
            && isSameOrBelow (resolvedPath (file.getParentDirectory()), rootReal);
    }
}

//==============================================================================
juce::var makeFolderDragDescription (const juce::String& path)
{
    // The object is reference counted and the returned var holds it, so nothing here deletes it.
    auto* object = new juce::DynamicObject();
    object->setProperty (kindKey, "dir");
    object->setProperty (pathKey, path);
    return juce::var (object);
}

// A list of path strings under its own kind, so that readFolderDragDescription turns it down and
// readFilesDragDescription accepts it.
juce::var makeFilesDragDescription (const juce::StringArray& paths)
{
    juce::Array<juce::var> list;
    for (const auto& p : paths)
        list.add (p);

    auto* object = new juce::DynamicObject();
    object->setProperty (kindKey, "files");
    object->setProperty (pathsKey, list);
    return juce::var (object);
}

// False for anything but a folder description with an absolute or empty path, and path is then
// left unchanged.
bool readFolderDragDescription (const juce::var& description, juce::String& path)
{
    const auto* object = description.getDynamicObject();
    if (object == nullptr || object->getProperty (kindKey).toString() != "dir")
        return false;

    const auto text = object->getProperty (pathKey).toString();
    // A folder description without a path is still one: the result is true with an empty path, so
    // callers must expect that.
    if (text.isEmpty())
    {
        path = {};
        return true;
    }

    if (! isAbsolutePathText (text))
        return false;

    path = juce::File (text).getFullPathName();
    return true;
}

// Entries that are not absolute paths are dropped one by one. The result is false when none
// remain, and paths is then empty if the kind matched.
bool readFilesDragDescription (const juce::var& description, juce::StringArray& paths)
{
    const auto* object = description.getDynamicObject();
    if (object == nullptr || object->getProperty (kindKey).toString() != "files")
        return false;

    paths.clear();

    if (const auto* list = object->getProperty (pathsKey).getArray())
        for (const auto& element : *list)
            if (const auto text = element.toString(); isAbsolutePathText (text))
                paths.add (juce::File (text).getFullPathName());

    return ! paths.isEmpty();
}

//==============================================================================
bool isPresetFile (const juce::File& file)
{
    // The kind is tested as well as the extension, so a folder named like a preset does not pass.
    return file != juce::File()
        && FileAttributes::read (file).kind == FileAttributes::Kind::file
        && file.hasFileExtension (presetExtension);
}

bool isDefaultPresetFile (const juce::File& file)
{
    return isPresetFile (file) && PresetFolder::isDefaultPresetFile (file);
}

// Both sides are compared with links followed, so a link inside root that leads out of it does not
// count as within. A missing entry or root gives false.
bool liesWithinRoot (const juce::File& entry, const juce::File& root)
{
    return isSameOrBelow (resolvedPath (entry), resolvedPath (root));
}

// Refuses a folder dropped on itself or below itself: "/p/A" cannot go into "/p/A/B". Its present
// parent is accepted here; transferFolder then finds the name taken.
bool canReceiveFolder (const juce::File& target, const juce::File& folder, const juce::File& root)
{
    if (! isFolder (target) || ! isFolder (folder) || target == folder || target.isAChildOf (folder))
        return false;

    const auto rootReal = resolvedPath (root);
    const auto targetReal = resolvedPath (target);
    const auto folderReal = resolvedPath (folder);

    // The same rules on real paths, since a link can hide that target lies inside folder or that
    // folder is the root. The folder's parent is checked against the root, so a link lying in the
    // root may be moved wherever it points.
    return isSameOrBelow (targetReal, rootReal)
        && folder != root && folderReal != rootReal
        && isSameOrBelow (resolvedPath (folder.getParentDirectory()), rootReal)
        && ! isSameOrBelow (targetReal, folderReal);
}

// All or nothing: one unsuitable path refuses the whole list, and so does an empty list.
// transferPresets, in contrast, judges each file separately.
bool canReceivePresets (const juce::File& target, const juce::StringArray& paths, const juce::File& root)
{
    const auto rootReal = resolvedPath (root);

    if (paths.isEmpty() || ! isFolder (target) || ! isSameOrBelow (resolvedPath (target), rootReal))
        return false;

    for (const auto& p : paths)
        if (! isAbsolutePathText (p) || ! isPresetFileBelowRoot (juce::File (p), rootReal))
            return false;

    return true;
}

// The files may come from outside the root; only target must lie within it. Names and kinds are
// checked here, while the contents are first read in importFiles.
bool canImportFiles (const juce::File& target, const juce::StringArray& files, const juce::File& root)
{
    if (! isFolder (target) || ! liesWithinRoot (target, root))
        return false;

    for (const auto& f : files)
        if (! isAbsolutePathText (f) || ! isPresetFile (juce::File (f)) || isDefaultPresetFile (juce::File (f)))
            return false;

    return true;
}

//==============================================================================
Outcome transferFolder (const juce::File& folder, const juce::File& target, bool copy, const juce::File& root)
{
    // Checked here too, so a caller need not have asked canReceiveFolder just before.
    if (! canReceiveFolder (target, folder, root))
        return Outcome::failed;

    switch (moveOrCopy (folder, placeInFolder (folder, target), copy))
    {
        case RenameResult::done:      return Outcome::done;
        case RenameResult::nameTaken: return Outcome::nameTaken;
        case RenameResult::otherFileSystem:
        case RenameResult::failed:    break;
    }

    return Outcome::failed;
}

// The place transferFolder uses, available to callers that need the new path after a move.
juce::File placeInFolder (const juce::File& folder, const juce::File& target)
{
    return childOf (target, folder.getFileName());
}

// Handles each path on its own and returns how many failed, 0 meaning full success. With three
// files to move and one name taken, it returns 1 and calls moved twice, each time after the file
// has its new place.
int transferPresets (const juce::StringArray& paths, const juce::File& target, bool copy, const juce::File& root,
                     const std::function<void (const juce::File& from, const juce::File& to)>& moved)
{
    const auto rootReal = resolvedPath (root);
    const bool targetOk = isFolder (target) && isSameOrBelow (resolvedPath (target), rootReal);
    int failures = 0;

    for (const auto& p : paths)
    {
        // A path that is not absolute becomes an empty File, which isPresetFileBelowRoot refuses,
        // so it is counted as a failure.
        const auto file = isAbsolutePathText (p) ? juce::File (p) : juce::File();
        const auto dest = childOf (target, file.getFileName());

        if (! targetOk || ! isPresetFileBelowRoot (file, rootReal) || moveOrCopy (file, dest, copy) != RenameResult::done)
            ++failures;
        else if (! copy && moved)
            moved (file, dest);
    }

    return failures;
}

// Copies each file under its cleaned name and returns how many were not copied. The sources stay
// where they are, and an unsuitable target makes every file count.
int importFiles (const juce::StringArray& files, const juce::File& target, const juce::File& root)
{
    const bool targetOk = isFolder (target) && liesWithinRoot (target, root);
    int failures = 0;

    for (const auto& f : files)
    {
        const auto file = isAbsolutePathText (f) ? juce::File (f) : juce::File();
        const auto name = safeImportName (file.getFileName());

        bool copied = false;

        // Only a regular file is opened. It must then parse as a state whose type matches
        // stateType in any letter case, so the extension alone is not enough.
        if (targetOk && file != juce::File() && name.isNotEmpty()
            && FileAttributes::read (file).kind == FileAttributes::Kind::file)
        {
            // The bytes checked are the bytes written: the file may change after the check.
            if (const auto bytes = StateBlob::readFile (file))
                if (const auto tree = StateBlob::read (*bytes); tree.has_value() && tree->getType().toString().equalsIgnoreCase (stateType))
                    if (const auto dest = childOf (target, name); dest != juce::File() && ! entryExists (dest))
                        copied = writeIntoPlace (*bytes, dest) == RenameResult::done;
        }

        if (! copied)
            ++failures;
    }

    return failures;
}

// Any letter case of the extension is replaced by presetExtension itself, and the rest is cleaned:
// "~a*b" becomes "ab" plus the extension.
juce::String safeImportName (const juce::String& fileName)
{
    const auto base = fileName.endsWithIgnoreCase (presetExtension)
                          ? fileName.dropLastCharacters ((int) juce::String (presetExtension).length())
                          : fileName;

    // Cleaned as a typed preset name is: the same characters go, and the extension always fits.
    const auto clean = PresetNames::makeLegal (base);

    // An empty result makes importFiles count the file as failed, so an import cannot take the
    // name kept for the Default preset.
    if (clean.isEmpty() || PresetNames::isDefaultName (clean))
        return {};

    return clean + presetExtension;
}

//==============================================================================
Warning folderNameTaken()              { return { "Move Folder", "A folder with the same name already exists here." }; }
Warning folderTransferFailed (bool copy) { return { copy ? "Copy Folder" : "Move Folder", juce::String (copy ? "Copy" : "Move") + " failed. Check permissions or disk." }; }
Warning presetsTransferFailed (bool copy) { return { copy ? "Copy Preset" : "Move Preset", juce::String ("Some files could not be ") + (copy ? "copied." : "moved.") }; }
// Importing has no move form, so unlike its neighbours this takes no copy flag.
Warning importFailed()                 { return { "Import Preset", "Some files could not be copied." }; }
}
