// The document launcher: which files count as PDF documents, and that an address reaches the
// desktop's opener as one verbatim argument, with no shell in between.

#include "platform/DocumentLauncher.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

namespace
{
    class FakeOpener : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // mkdtemp writes the final name over the X characters, so this has to be a writable
            // array and not a pointer to a literal.
            char folderTemplate[] = "/tmp/k580-opener-XXXXXX";
            ASSERT_NE (::mkdtemp (folderTemplate), nullptr);
            folder = juce::File (folderTemplate);

            // Stands in for xdg-open: records its arguments, one per line.
            const auto opener = folder.getChildFile ("xdg-open");
            // The arguments go to "partial" first and are then renamed, so "received" appears only
            // once it is complete and the polling side cannot read half of it. The explicit "\n"
            // matters: with a carriage return at the end of the first line the kernel would look
            // for an interpreter of another name.
            opener.replaceWithText ("#!/bin/sh\n"
                                    "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/partial\"\n"
                                    "mv \"$(dirname \"$0\")/partial\" \"$(dirname \"$0\")/received\"\n", false, false, "\n");
            ::chmod (opener.getFullPathName().toRawUTF8(), 0755);

            const auto* path = ::getenv ("PATH");
            savedPath = path != nullptr ? path : "";
            ::setenv ("PATH", (folder.getFullPathName() + ":" + savedPath).toRawUTF8(), 1);
        }

        void TearDown() override
        {
            ::setenv ("PATH", savedPath.toRawUTF8(), 1);
            folder.deleteRecursively();
        }

        /** What the opener received, once it has run. */
        juce::String received()
        {
            const auto file = folder.getChildFile ("received");
            // The opener is a separate process and may still be running when the launch returns,
            // so this polls for up to about 5 seconds. If nothing arrives the result is an empty
            // string, which fails the caller's comparison.
            for (int i = 0; i < 1000 && ! file.existsAsFile(); ++i)
                juce::Thread::sleep (5);
            return file.loadFileAsString();
        }

        // Holds the opener, the file it writes and the documents a test creates; all of it goes in
        // TearDown.
        juce::File folder;
        juce::String savedPath;
    };
}

TEST_F (FakeOpener, AddressArrivesAsOneVerbatimArgument)
{
    // The address contains a space, both kinds of quotes, a semicolon, an ampersand and two forms
    // of command substitution, each of which a shell would act on.
    const juce::String url ("https://veltronic.example.com/a b/'$(touch pwned)';`touch pwned2`\"&x=1");
    ASSERT_TRUE (DocumentLauncher::openUrl (url));
    // The opener prints one line per argument, so an address split at its space would arrive as
    // two lines and fail here.
    EXPECT_EQ (received(), url + "\n");
    EXPECT_FALSE (folder.getChildFile ("pwned").exists());
    EXPECT_FALSE (folder.getChildFile ("pwned2").exists());
}

TEST_F (FakeOpener, OnlyHttpsAndFileAddressesAreHandedOn)
{
    // Besides the foreign schemes, the list has a bare path, a file address without an absolute
    // path, an empty string, an https address with a line break in it, and "-h", which an opener
    // would take for an option.
    for (const auto* refused : { "http://veltronic.example.com/", "javascript:alert(1)", "/bin/sh", "file:relative.pdf",
                                 "", "https://example.com/\nsecond line", "-h" })
        EXPECT_FALSE (DocumentLauncher::openUrl (refused)) << refused;

    EXPECT_FALSE (folder.getChildFile ("received").exists());
}

TEST_F (FakeOpener, PdfCheckTable)
{
    const auto pdf = juce::String ("%PDF-1.7\n%%EOF\n");
    struct Case { const char* name; juce::String content; int mode; DocumentLauncher::PdfCheck expected; };
    // The header may stand some way into an ordinary file: 600 bytes in is accepted, 1100 is not.
    // With an execute bit set it must come at the very start, so a script or a program that
    // carries a PDF header further on is refused. The extension counts in either case, but only as
    // the last one. The ELF literal is split because "E" is a hex digit and would otherwise be
    // read as part of the \x escape.
    const Case cases[] {
        { "Guide.pdf",      pdf, 0644, DocumentLauncher::PdfCheck::openable },
        { "Upper.PDF",      pdf, 0444, DocumentLauncher::PdfCheck::openable },
        { "Late.pdf",       juce::String::repeatedString ("x", 600) + pdf, 0644, DocumentLauncher::PdfCheck::openable },
        { "TooLate.pdf",    juce::String::repeatedString ("x", 1100) + pdf, 0644, DocumentLauncher::PdfCheck::refused },
        { "Exec.pdf",       pdf, 0744, DocumentLauncher::PdfCheck::openable },   // as on vfat, exFAT, NTFS
        { "ExecLate.pdf",   juce::String::repeatedString ("x", 600) + pdf, 0755, DocumentLauncher::PdfCheck::refused },
        { "ExecScript.pdf", "#!/bin/sh\ntouch pwned\n" + pdf, 0755, DocumentLauncher::PdfCheck::refused },
        { "ExecElf.pdf",    juce::String ("\x7f" "ELF\x02\x01\x01") + pdf, 0755, DocumentLauncher::PdfCheck::refused },
        { "Script.pdf",     "#!/bin/sh\ntouch pwned\n", 0644, DocumentLauncher::PdfCheck::refused },
        { "Guide.pdf.sh",   pdf, 0644, DocumentLauncher::PdfCheck::refused },
        { "Empty.pdf",      {}, 0644, DocumentLauncher::PdfCheck::refused },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = folder.getChildFile (c.name);
        // The content is written before the mode is set, since one case is read-only. The files
        // stay in the folder, and the checks after the loop use Guide.pdf and Script.pdf again.
        file.replaceWithText (c.content);
        ::chmod (file.getFullPathName().toRawUTF8(), (mode_t) c.mode);
        EXPECT_EQ (DocumentLauncher::checkPdf (file), c.expected);
    }

    // A link is judged by the file it points to.
    const auto link = folder.getChildFile ("Link.pdf");
    ASSERT_TRUE (folder.getChildFile ("Guide.pdf").createSymbolicLink (link, true));
    EXPECT_EQ (DocumentLauncher::checkPdf (link), DocumentLauncher::PdfCheck::openable);

    // A folder counts as missing even with a matching name, as does an empty path; "refused" is
    // kept for files that exist.
    folder.getChildFile ("Folder.pdf").createDirectory();
    EXPECT_EQ (DocumentLauncher::checkPdf (folder.getChildFile ("Folder.pdf")), DocumentLauncher::PdfCheck::missing);
    EXPECT_EQ (DocumentLauncher::checkPdf (folder.getChildFile ("Nothing.pdf")), DocumentLauncher::PdfCheck::missing);
    EXPECT_EQ (DocumentLauncher::checkPdf ({}), DocumentLauncher::PdfCheck::missing);

    // An openable document reaches the opener as its file address; a refused one never does.
    EXPECT_EQ (DocumentLauncher::openPdf (folder.getChildFile ("Script.pdf")), DocumentLauncher::PdfOpen::notPdf);
    EXPECT_EQ (DocumentLauncher::openPdf (folder.getChildFile ("Nothing.pdf")), DocumentLauncher::PdfOpen::missing);
    // This has to come before the successful launch below, which creates the file.
    EXPECT_FALSE (folder.getChildFile ("received").exists());
    ASSERT_EQ (DocumentLauncher::openPdf (folder.getChildFile ("Guide.pdf")), DocumentLauncher::PdfOpen::opened);
    EXPECT_EQ (received(), "file://" + folder.getChildFile ("Guide.pdf").getFullPathName() + "\n");
}

TEST_F (FakeOpener, AMissingOrBrokenOpenerIsToldApartFromAMissingDocument)
{
    const auto guide = folder.getChildFile ("Guide.pdf");
    guide.replaceWithText ("%PDF-1.7\n%%EOF\n");
    const auto opener = folder.getChildFile ("xdg-open");

    // The opener's interpreter is gone: its exec fails, and the caller hears so.
    opener.replaceWithText ("#!/nonexistent/interpreter\n", false, false, "\n");
    ::chmod (opener.getFullPathName().toRawUTF8(), 0755);
    // On Linux, exec gives the same "no such file" error for a missing interpreter as for a
    // missing program, yet the opener itself is still on PATH, so the expected result is "failed"
    // and not "noLauncher".
    EXPECT_EQ (DocumentLauncher::launch ("https://veltronic.example.com/"), DocumentLauncher::Launch::failed);
    EXPECT_EQ (DocumentLauncher::openPdf (guide), DocumentLauncher::PdfOpen::launchFailed);

    // No opener on the search path at all.
    opener.deleteFile();
    ::setenv ("PATH", folder.getFullPathName().toRawUTF8(), 1);
    // PATH now holds only the test folder, so an opener installed on the machine cannot be found
    // and started instead.
    EXPECT_EQ (DocumentLauncher::launch ("https://veltronic.example.com/"), DocumentLauncher::Launch::noLauncher);
    // The document is still there and valid, so the result must name the launcher as the cause and
    // not the document.
    EXPECT_EQ (DocumentLauncher::openPdf (guide), DocumentLauncher::PdfOpen::noLauncher);
    EXPECT_FALSE (DocumentLauncher::openUrl ("https://veltronic.example.com/"));
}
