/*
 * Checks that the saved state can be written, read and written again without losing a byte, and
 * that input which cannot be accepted leaves the processor as it was. The state is XML text
 * between an eight-byte header and a closing zero; helpers take that text out, let a test edit it
 * and wrap it again. A restore is mostly judged by saving once more and comparing whole blobs. The
 * last test covers how preset files turn into stored names and back.
 */
#include "engine/PluginProcessor.h"
#include "engine/StateBlob.h"
#include "engine/presetfolder/PresetPaths.h"
#include "support/TempDocuments.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

namespace
{
    juce::MemoryBlock stateOf (PluginProcessor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }

    void restore (PluginProcessor& p, const juce::MemoryBlock& block)
    {
        p.setStateInformation (block.getData(), (int) block.getSize());
    }

    float valueOf (PluginProcessor& p, const char* id)
    {
        return p.getValueTreeState().getRawParameterValue (id)->load();
    }

    /** Moves every parameter away from its default: switches flip, continuous values move to a
        quarter or three quarters of their range. */
    void moveEveryParameterOffDefault (PluginProcessor& p)
    {
        for (auto* param : p.getParameters())
        {
            const auto normalisedDefault = param->getDefaultValue();
            // Defaults below 0.5 move to 0.75 and the others to 0.25, so the new value cannot
            // equal the default, and a switch ends on the other side of its middle.
            param->setValueNotifyingHost (normalisedDefault < 0.5f ? 0.75f : 0.25f);
        }
    }

    // Builds a blob around a text: a four-byte marker, the length in UTF-8 bytes, the text and a
    // closing zero that the length leaves out. writeInt stores the low byte first, which the byte
    // edits in BadBlobsChangeNothing rely on.
    juce::MemoryBlock blobOfText (const juce::String& text)
    {
        juce::MemoryBlock block;
        juce::MemoryOutputStream out (block, false);
        out.writeInt (0x21324356);
        out.writeInt ((int) text.getNumBytesAsUTF8());
        out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
        out.writeByte (0);
        return block;
    }

    // Takes off eight header bytes and the closing zero, nine in all, so a blob of 109 bytes holds
    // 100 bytes of text. The blob must have at least those nine bytes.
    juce::String textOf (const juce::MemoryBlock& blob)
    {
        return juce::String::fromUTF8 (static_cast<const char*> (blob.getData()) + 8, (int) blob.getSize() - 9);
    }
}

using SavedState = TempDocuments;

// The second restore goes into a processor that still has its defaults, so it cannot pass just
// because the values were already there. Backslash, ampersand and quotes in the name have to come
// through the XML escaping.
TEST_F (SavedState, SurvivesGetSetGetInOneInstanceAndIntoAFreshOne)
{
    PluginProcessor source;
    moveEveryParameterOffDefault (source);
    source.setExtraValue ("Sub\\Bright & \"Airy\"", ExtraKeys::presetName, extraType);
    source.setExtraValue (2, ExtraKeys::plotter, extraType);
    source.setExtraValue (558.5, ExtraKeys::windowWidth, extraType);
    source.setExtraValue (1, ExtraKeys::ioMeterMode, extraType);

    const auto saved = stateOf (source);
    restore (source, saved);
    EXPECT_EQ (stateOf (source), saved);

    PluginProcessor fresh;
    restore (fresh, saved);
    EXPECT_EQ (stateOf (fresh), saved);
    EXPECT_FALSE (fresh.getUndoManager().canUndo());

    for (const auto* id : ControlIds::parameterOrder)
    {
        SCOPED_TRACE (id);
        EXPECT_EQ (valueOf (fresh, id), valueOf (source, id));
    }

    EXPECT_EQ (fresh.getExtraValue (ExtraKeys::presetName, extraType).toString(), "Sub\\Bright & \"Airy\"");
    EXPECT_EQ ((int) fresh.getExtraValue (ExtraKeys::plotter, extraType), 2);
    EXPECT_DOUBLE_EQ ((double) fresh.getExtraValue (ExtraKeys::windowWidth, extraType), 558.5);
}

// Reads a blob kept as a fixture, so a change of format or ids shows up even when writing and
// reading still agree with each other.
TEST_F (SavedState, GoldenBlobRestoresItsValuesAndSavesBackUnchanged)
{
    juce::MemoryBlock golden;
    ASSERT_TRUE (juce::File (K580_FIXTURES_DIR).getChildFile ("golden-state.bin").loadFileAsData (golden));

    PluginProcessor p;
    restore (p, golden);

    struct Expected { const char* id; float value; };
    const Expected expected[] = {
        { ControlIds::infoDump, 0 },      { ControlIds::bypass, 0 },       { ControlIds::polarity, 1 },
        { ControlIds::oversampling, 1 },  { ControlIds::eq1Active, 0 },    { ControlIds::eq2Active, 1 },
        { ControlIds::eq3Active, 0 },     { ControlIds::eq4Active, 1 },    { ControlIds::lbStep, 0 },
        { ControlIds::lmbStep, 1 },       { ControlIds::hmbStep, 0 },      { ControlIds::hbStep, 1 },
        { ControlIds::eq1Freq, 120 },     { ControlIds::eq2Freq, 400 },    { ControlIds::eq3Freq, 2500 },
        { ControlIds::eq4Freq, 9000 },    { ControlIds::eq1Gain, 3.5f },   { ControlIds::eq2Gain, -2.25f },
        { ControlIds::eq3Gain, 6 },       { ControlIds::eq4Gain, -12 },    { ControlIds::hammerActive, 1 },
        { ControlIds::voicing, -37.5f },  { ControlIds::hpActive, 1 },     { ControlIds::hpFreq, 5 },
        { ControlIds::lpActive, 1 },      { ControlIds::lpFreq, 3 },       { ControlIds::tremorGain, 0.625f },
        { ControlIds::mainOut, -1.5f },   { ControlIds::trimOut, 2.75f },  { ControlIds::lbType, 1 },
        { ControlIds::lmbType, 2 },       { ControlIds::hmbType, 1 },      { ControlIds::hbType, 2 },
        { ControlIds::lsActive, 0 },      { ControlIds::lsFreq, 250 },     { ControlIds::lsGain, 0.5f },
        { ControlIds::hsActive, 0 },      { ControlIds::hsFreq, 6000 },    { ControlIds::hsGain, -0.25f },
        { ControlIds::mix, 40 },          { ControlIds::dualMono, 0 },     { ControlIds::hpfPosition, 0 },
    };
    // Keeps the table complete: a parameter added to the list without an expected value fails
    // here.
    ASSERT_EQ (std::size (expected), ControlIds::numParameters);

    for (const auto& e : expected)
    {
        SCOPED_TRACE (e.id);
        EXPECT_FLOAT_EQ (valueOf (p, e.id), e.value);
        // The parameter object has its own normalised value beside the raw one; both have to
        // follow the restore.
        EXPECT_FLOAT_EQ (p.getValueTreeState().getParameter (e.id)->convertFrom0to1 (
                             p.getValueTreeState().getParameter (e.id)->getValue()), e.value);
    }

    EXPECT_EQ (p.getExtraValue (ExtraKeys::presetName, extraType).toString(), "Mastering\\Warm & \"Wide\"");
    // The number has to keep its decimal form, because "558" in its place would change the bytes
    // compared at the end.
    EXPECT_EQ (p.getExtraValue (ExtraKeys::windowWidth, extraType).toString(), "558.0");
    EXPECT_EQ (p.getExtraValue (ExtraKeys::plotter, extraType).toString(), "2");
    EXPECT_EQ (p.getExtraValue (ExtraKeys::tooltip, extraType).toString(), "-1");

    EXPECT_EQ (stateOf (p), golden);
}

// The parameter keeps the exact host value while the raw value is 0 or 1. The middle itself
// belongs to the upper side: bypass at 0.5 is on, oversampling at 0.49 is off.
TEST_F (SavedState, ASwitchKeepsTheHostsValueAndActsOnItsSideOfTheMiddle)
{
    // What a host set is what it reads after a restore; the audio follows the side of 0.5 it lies on.
    struct Case { const char* id; float hostValue; float acts; };
    const Case cases[] = {
        { ControlIds::infoDump,     0.591f, 1 },
        { ControlIds::infoDump,     0.3f,   0 },
        { ControlIds::oversampling, 0.7f,   1 },
        { ControlIds::oversampling, 0.49f,  0 },
        { ControlIds::bypass,       0.5f,   1 },
        { ControlIds::hammerActive, 1,      1 },
        { ControlIds::hammerActive, 0,      0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " at " + juce::String (c.hostValue));
        PluginProcessor source;
        auto* parameter = source.getValueTreeState().getParameter (c.id);
        parameter->setValueNotifyingHost (c.hostValue);
        EXPECT_FLOAT_EQ (valueOf (source, c.id), c.acts);

        const auto saved = stateOf (source);
        PluginProcessor fresh;
        // Starting from the opposite switch position makes sure that the restore does the work.
        fresh.getValueTreeState().getParameter (c.id)->setValueNotifyingHost (c.acts > 0.5f ? 0.0f : 1.0f);
        restore (fresh, saved);

        EXPECT_FLOAT_EQ (fresh.getValueTreeState().getParameter (c.id)->getValue(), c.hostValue);
        EXPECT_FLOAT_EQ (valueOf (fresh, c.id), c.acts);
        EXPECT_EQ (stateOf (fresh), saved);
    }
}

// Each case damages a good blob in one way and expects the next save to give the same bytes as
// before. The parameters are off their defaults, so a reset to defaults would be noticed too.
TEST_F (SavedState, BadBlobsChangeNothing)
{
    PluginProcessor p;
    moveEveryParameterOffDefault (p);
    p.setExtraValue ("Keep", ExtraKeys::presetName, extraType);
    const auto good = stateOf (p);
    const auto text = textOf (good);

    auto withBytes = [&] (std::function<void (juce::MemoryBlock&)> edit)
    {
        auto copy = good;
        edit (copy);
        return copy;
    };

    const auto firstValue = text.fromFirstOccurrenceOf ("value=\"", false, false).upToFirstOccurrenceOf ("\"", false, false);
    auto withFirstValue = [&] (const juce::String& v)
    {
        return blobOfText (text.replaceFirstOccurrenceOf ("value=\"" + firstValue + "\"", "value=\"" + v + "\""));
    };
    const auto firstParam = text.fromFirstOccurrenceOf ("<PARAM", true, false).upToFirstOccurrenceOf ("/>", true, false);

    struct BadCase { const char* name; juce::MemoryBlock blob; };
    // Bytes 0 to 3 hold the marker, 4 to 7 the length, and the text starts at 8. Byte 7 is the top
    // byte of the length, so 0x7f there claims about 2 billion bytes. Text positions become blob
    // positions by adding 8, as long as the text before "Keep" is plain ASCII. 0xc3 opens a
    // two-byte character, which the "e" after it cannot finish.
    std::vector<BadCase> cases {
        { "wrong magic",            withBytes ([] (auto& b) { static_cast<char*> (b.getData())[0] = 'W'; }) },
        { "length too long",        withBytes ([] (auto& b) { static_cast<juce::uint8*> (b.getData())[4] += 1; }) },
        { "length too short",       withBytes ([] (auto& b) { static_cast<juce::uint8*> (b.getData())[4] -= 1; }) },
        { "length above size",      withBytes ([] (auto& b) { static_cast<juce::uint8*> (b.getData())[7] = 0x7f; }) },
        { "no closing zero",        withBytes ([] (auto& b) { static_cast<char*> (b.getData())[b.getSize() - 1] = ' '; }) },
        { "truncated",              withBytes ([] (auto& b) { b.setSize (b.getSize() - 40); }) },
        { "truncated XML",          blobOfText (text.dropLastCharacters (30)) },
        { "unclosed root",          blobOfText (text.replace ("</K580>", "</K58>")) },
        { "other root tag",         blobOfText (text.replace ("K580>", "K581>")) },
        { "duplicate ID",           blobOfText (text.replace ("</K580>", firstParam + "</K580>")) },
        { "not a number",           withFirstValue ("loud") },
        { "NaN",                    withFirstValue ("nan") },
        { "infinite",               withFirstValue ("inf") },
        { "too large for a float",  withFirstValue ("1e999") },
        { "text content",           blobOfText (text.replace ("</K580>", "hello</K580>")) },
        { "bad entity",             blobOfText (text.replace ("Keep", "K&bogus;p")) },
        { "zero character entity",  blobOfText (text.replace ("Keep", "K&#0;p")) },
        { "duplicate attribute",    blobOfText (text.replace ("<PARAM id=", "<PARAM value=\"1\" id=")) },
        { "latin-1 declaration",    blobOfText (text.replace ("UTF-8", "ISO-8859-1")) },
        { "comment",                blobOfText (text.replace ("</K580>", "<!-- x --></K580>")) },
        { "digit-led tag",          blobOfText (text.replace ("</K580>", "<1x/></K580>")) },
        { "deep nesting",           blobOfText (text.replace ("</K580>", juce::String::repeatedString ("<a>", 5000)
                                                                         + juce::String::repeatedString ("</a>", 5000) + "</K580>")) },
        { "invalid UTF-8",          withBytes ([&] (auto& b) { static_cast<juce::uint8*> (b.getData())[(size_t) text.indexOf ("Keep") + 8] = 0xc3; }) },
        { "zero byte in text",      withBytes ([&] (auto& b) { static_cast<char*> (b.getData())[(size_t) text.indexOf ("Keep") + 8] = 0; }) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A replacement that finds nothing to replace would leave the good blob, and the case
        // would then pass without testing anything.
        ASSERT_NE (c.blob, good);
        restore (p, c.blob);
        EXPECT_EQ (stateOf (p), good);
    }

    // Up to 8 bytes there is at most the header and no text, so these sizes have to be ignored.
    for (int size = 0; size <= 8; ++size)
    {
        SCOPED_TRACE (size);
        p.setStateInformation (good.getData(), size);
        EXPECT_EQ (stateOf (p), good);
    }

    p.setStateInformation (nullptr, (int) good.getSize());
    p.setStateInformation (good.getData(), -1);
    EXPECT_EQ (stateOf (p), good);
}

// One unknown id must not refuse the whole state: the other entries are taken over, mix stays at
// the value it had, and the unknown entry is gone from the next save.
TEST_F (SavedState, AnEntryWithAnUnknownIdIsLeftOutAndTheRestRestores)
{
    PluginProcessor source;
    moveEveryParameterOffDefault (source);
    const auto text = textOf (stateOf (source));

    PluginProcessor target;
    const auto mixBefore = target.getValueTreeState().getRawParameterValue (ControlIds::mix)->load();
    restore (target, blobOfText (text.replace (ControlIds::mix, "vx_k580_mix_sldR")));

    for (const auto& id : target.parameterIds)
    {
        SCOPED_TRACE (id);
        const auto expected = id == ControlIds::mix ? mixBefore
                                                    : source.getValueTreeState().getRawParameterValue (id)->load();
        EXPECT_EQ (target.getValueTreeState().getRawParameterValue (id)->load(), expected);
    }

    EXPECT_FALSE (textOf (stateOf (target)).contains ("vx_k580_mix_sldR"));
}

// Each case puts the gain at the middle of its range, 0 dB, and restores a text with one edited
// value. 40 is held at 12, while a NaN or a foreign root leaves the 0 in place.
TEST_F (SavedState, RangesClampValuesAndRootCaseIsIgnored)
{
    PluginProcessor p;
    const auto text = textOf (stateOf (p));
    // Relies on the value attribute following the id directly and closing the entry; with another
    // attribute order nothing is found and the check below fails.
    const auto gainDefault = text.fromFirstOccurrenceOf (juce::String ("id=\"") + ControlIds::eq1Gain + "\" value=\"", true, false)
                                 .upToFirstOccurrenceOf ("/>", true, false);
    ASSERT_TRUE (gainDefault.isNotEmpty());

    auto withGain = [&] (const juce::String& value, const juce::String& root)
    {
        // Replacing "K580>" changes the opening and the closing tag together, so the XML stays
        // well formed and just the root name differs.
        return blobOfText (text.replace (gainDefault, juce::String ("id=\"") + ControlIds::eq1Gain + "\" value=\"" + value + "\"/>")
                               .replace ("K580>", root + ">"));
    };

    struct Case { const char* value; const char* root; float expected; };
    const Case cases[] = {
        { "40",    "K580",  12.0f },
        { "-40",   "k580",  -12.0f },
        { "3.25",  "K580",  3.25f },
        { "1e-3",  "k580",  0.0f },   // snapped to the range's step
        { "nan",   "K580",  0.0f },   // keeps the value it had
        { "5",     "Other", 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.value) + " in " + c.root);
        p.getValueTreeState().getParameter (ControlIds::eq1Gain)->setValueNotifyingHost (0.5f);
        restore (p, withGain (c.value, c.root));
        EXPECT_FLOAT_EQ (valueOf (p, ControlIds::eq1Gain), c.expected);

        const auto saved = textOf (stateOf (p));
        // Saving writes the root in its own spelling and the clamped value, whatever the restored
        // text had.
        EXPECT_TRUE (saved.contains ("<K580>"));
        EXPECT_FALSE (saved.contains ("value=\"40\"") || saved.contains ("value=\"-40\""));
    }
}

// A missing entry reads as -1, whether the id or the type fails to match. Writing and reading
// ignore the case of the id, and writing also that of the type.
TEST_F (SavedState, ExtraEntriesAreSetFoundAndMissingAsMinusOne)
{
    PluginProcessor p;
    EXPECT_EQ (p.getExtraValue ("vx_k580_nothing", extraType).toString(), "-1");
    EXPECT_EQ (p.getExtraValue (ExtraKeys::tooltip, "NOTYPE").toString(), "-1");

    // Two entries with one ID (a state edited by hand): both are set, the first is read.
    auto& state = p.getValueTreeState().state;
    for (auto value : { "first", "second" })
    {
        juce::ValueTree entry { "EXTRA" };
        entry.setProperty ("id", ExtraKeys::tooltip, nullptr);
        entry.setProperty ("value", value, nullptr);
        state.appendChild (entry, nullptr);
    }
    EXPECT_EQ (p.getExtraValue (ExtraKeys::tooltip, extraType).toString(), "first");

    // The history is emptied first, so that a step found afterwards comes from setExtraValue.
    p.getUndoManager().clearUndoHistory();
    p.setExtraValue (2, juce::String (ExtraKeys::tooltip).toUpperCase(), "extra");
    EXPECT_TRUE (p.getUndoManager().canUndo());

    // An entry with the new value adds 1 and one with another value adds 100, so 2 means that both
    // duplicates were set; one left behind would give 101.
    int matching = 0;
    for (const auto& child : state)
        if (child.getProperty ("id").toString() == ExtraKeys::tooltip)
            matching += (int) child.getProperty ("value") == 2 ? 1 : 100;
    EXPECT_EQ (matching, 2);

    EXPECT_TRUE (PluginProcessor::stateHasExtra (p.getValueTreeState()));
    p.setExtraValue (1, "vx_k580_new", extraType);
    EXPECT_EQ ((int) p.getExtraValue ("VX_K580_NEW", extraType), 1);
}

// A stored name is the path below the root, with backslashes as separators and without the
// extension: Sub/Name.K580Preset becomes Sub\Name and has to lead back to the same file. A file
// outside the root has no stored name.
TEST (PresetPaths, StoredNamesUseBackslashesAndStayBelowTheRoot)
{
    const juce::File root ("/tmp/docs/Veltronic/K580 Morvid/Presets");

    struct Case { const char* relative; const char* stored; };
    const Case roundTrips[] = {
        { "Default.K580Preset",          "Default" },
        { "Sub/Name.K580Preset",         "Sub\\Name" },
        { "A/B/Deep one.K580Preset",     "A\\B\\Deep one" },
        { "~home/~x.K580Preset",         "~home\\~x" },
        { "C:/Bank: two/A:B.K580Preset", "C:\\Bank: two\\A:B" },
    };

    for (const auto& c : roundTrips)
    {
        SCOPED_TRACE (c.relative);
        // Joined as text: getChildFile would take "~home" for a home folder.
        const juce::File file (root.getFullPathName() + "/" + c.relative);
        EXPECT_EQ (PresetPaths::storedNameForFile (root, file), c.stored);
        EXPECT_EQ (PresetPaths::fileForStoredName (root, c.stored), file);
    }

    EXPECT_EQ (PresetPaths::storedNameForFile (root, juce::File ("/tmp/elsewhere/X.K580Preset")), "");

    // A refused name gives an empty File. Sub\..\..\X goes down one folder and up two, which ends
    // beside the root; absolute paths, an empty part between two backslashes and a lone dot are
    // refused as well.
    for (auto unsafe : { "", "..\\..\\Escape", "Sub\\..\\..\\X", "\\abs", "/abs", "Sub\\\\X", ".", "~\\..\\..\\X" })
    {
        SCOPED_TRACE (unsafe);
        EXPECT_EQ (PresetPaths::fileForStoredName (root, unsafe), juce::File());
    }
}
