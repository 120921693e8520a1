/*
 * Turns a state tree into a binary blob and back, and loads the bytes of a file. Reading checks
 * the frame first (magic number, length, closing zero), then that the text holds no zero byte and
 * is valid UTF-8, and only then lets Reader parse it. A failure at any depth comes back as an
 * empty optional, so the caller gets a whole tree or nothing. The text may hold only elements with
 * quoted attributes after an optional declaration; comments, DOCTYPE and character data between
 * tags are refused. Attribute values arrive as strings, so turning them into numbers is left to
 * the caller.
 */
#include "engine/StateBlob.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstring>
#include <limits>

namespace
{
    // Bounds the recursion of readElement and with it the stack a nested text can use. The root is
    // level 1, so an element at level 9 makes the document unreadable.
    constexpr int maxDepth = 8;
    constexpr int maxNameLength = 64;

    bool isNameStart (char c) noexcept
    {
        // ASCII only: a byte of a multi-byte UTF-8 character fails here, so names can be handled
        // byte by byte.
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
    }

    bool isNameBody (char c) noexcept
    {
        return isNameStart (c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
    }

    bool isSpace (char c) noexcept
    {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n';
    }

    /** A recursive-descent reader of the XML subset above, over UTF-8 text already checked valid. */
    class Reader
    {
    public:
        Reader (const char* text, size_t length) noexcept : pos (text), end (text + length) {}

        std::optional<juce::ValueTree> readDocument()
        {
            skipSpace();

            if (startsWith ("<?xml") && ! skipDeclaration())
                return {};

            skipSpace();
            auto root = readElement (1);

            if (! root.has_value())
                return {};

            skipSpace();
            // Only white space may follow the root; a second element or stray text refuses the
            // document.
            if (pos != end)
                return {};

            return root;
        }

    private:
        // Next unread byte. It only moves forward and is compared with end before it is
        // dereferenced, because the parser does not rely on a terminator.
        const char* pos;
        const char* end;

        bool startsWith (const char* s) const noexcept
        {
            const auto n = std::strlen (s);
            return (size_t) (end - pos) >= n && std::memcmp (pos, s, n) == 0;
        }

        void skipSpace() noexcept
        {
            while (pos < end && isSpace (*pos))
                ++pos;
        }

        bool skipDeclaration() noexcept
        {
            // <?xml version="1.0" encoding="UTF-8"?>: only UTF-8 (or no encoding) is accepted.
            const auto* close = pos;
            // Stops with close on the '?' of "?>". Testing close + 1 keeps the look at the second
            // character inside the text.
            while (close + 1 < end && ! (close[0] == '?' && close[1] == '>'))
                ++close;

            if (close + 1 >= end)
                return false;

            const juce::String declaration { juce::CharPointer_UTF8 (pos), juce::CharPointer_UTF8 (close) };
            // For encoding="UTF-8" the two cuts leave "UTF-8" in its quotes, and unquoted() strips
            // them. Without an encoding the result is empty, which the test below accepts.
            const auto encoding = declaration.fromFirstOccurrenceOf ("encoding", false, false)
                                      .fromFirstOccurrenceOf ("=", false, false)
                                      .trim().unquoted().trim();

            if (encoding.isNotEmpty() && ! encoding.equalsIgnoreCase ("UTF-8"))
                return false;

            pos = close + 2;
            return true;
        }

        std::optional<juce::String> readName() noexcept
        {
            if (pos >= end || ! isNameStart (*pos))
                return {};

            const auto* start = pos;
            while (pos < end && isNameBody (*pos))
                ++pos;

            // Names are pooled for the life of the process: hostile input must not grow the pool much.
            if (pos - start > maxNameLength)
                return {};

            return juce::String (start, (size_t) (pos - start));
        }

        // Appends the one character that the reference stands for and leaves pos after the
        // semicolon. On false the caller gives up the whole document, so pos need not be restored.
        bool readEntity (juce::String& out)
        {
            // pos is just past '&'.
            const auto* semicolon = pos;
            // The limit of 12 ends the search early when the semicolon is missing. The longest
            // reference that can pass, "#x" with eight digits, takes 10.
            while (semicolon < end && semicolon - pos < 12
                   && (*semicolon == '#' || juce::CharacterFunctions::isLetterOrDigit ((juce::juce_wchar) (unsigned char) *semicolon))
                   && (unsigned char) *semicolon < 0x80)
                ++semicolon;

            if (semicolon >= end || *semicolon != ';')
                return false;

            const juce::String name (pos, (size_t) (semicolon - pos));
            pos = semicolon + 1;

            if (name == "amp")  { out << '&';  return true; }
            if (name == "lt")   { out << '<';  return true; }
            if (name == "gt")   { out << '>';  return true; }
            if (name == "quot") { out << '"';  return true; }
            if (name == "apos") { out << '\''; return true; }

            if (! name.startsWithChar ('#') || name.length() < 2)
                return false;

            // "#x41" gives hex digits "41" and code 65, the letter A; "#10" gives a line feed. An
            // upper-case "#X41" counts as decimal and fails the digit test on its X.
            const bool hex = name[1] == 'x';
            const auto digits = name.substring (hex ? 2 : 1);

            // Eight digits at most keep the number far inside 64 bits, so the range test below
            // sees the true value and not an overflowed one.
            if (digits.isEmpty() || digits.length() > 8
                || ! digits.containsOnly (hex ? "0123456789abcdefABCDEF" : "0123456789"))
                return false;

            const auto code = hex ? digits.getHexValue64() : digits.getLargeIntValue();

            // The writer escapes control characters as numeric references, so any code point but
            // zero and the surrogates reads back.
            if (code <= 0 || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
                return false;

            out << juce::String::charToString ((juce::juce_wchar) code);
            return true;
        }

        std::optional<juce::String> readQuoted()
        {
            if (pos >= end || (*pos != '"' && *pos != '\''))
                return {};

            const auto quote = *pos++;
            juce::String value;
            // Start of the plain bytes not yet copied to value. They are copied in runs that end
            // at an ASCII '&' or quote, bytes that never occur inside a multi-byte UTF-8
            // character, so no character is split.
            const auto* run = pos;

            auto flushRun = [&]
            {
                if (pos > run)
                    value += juce::String (juce::CharPointer_UTF8 (run), juce::CharPointer_UTF8 (pos));
            };

            while (pos < end && *pos != quote)
            {
                if (*pos == '<')
                    return {};

                if (*pos == '&')
                {
                    flushRun();
                    ++pos;
                    if (! readEntity (value))
                        return {};
                    // The next run starts after the reference; otherwise its raw text would be
                    // appended as well. For a&amp;b the pieces are "a", "&" and "b".
                    run = pos;
                    continue;
                }

                ++pos;
            }

            // Reaching the end here means that the closing quote is missing.
            if (pos >= end)
                return {};

            flushRun();
            ++pos;
            return value;
        }

        // Expects pos on '<' and, on success, leaves it just after the element's last '>'.
        // Attributes are read first, then children, each through a recursive call one level
        // deeper.
        std::optional<juce::ValueTree> readElement (int depth)
        {
            if (depth > maxDepth || pos >= end || *pos != '<')
                return {};

            ++pos;
            const auto tag = readName();
            if (! tag.has_value())
                return {};

            juce::ValueTree tree { juce::Identifier (*tag) };

            for (;;)
            {
                const auto* beforeSpace = pos;
                skipSpace();

                if (pos >= end)
                    return {};

                if (*pos == '/')
                {
                    ++pos;
                    if (pos >= end || *pos != '>')
                        return {};
                    ++pos;
                    return tree;
                }

                if (*pos == '>')
                {
                    ++pos;
                    break;
                }

                // White space must come before each attribute, so a="1"b="2" is refused. The '/'
                // and '>' cases come first because they may follow directly.
                if (pos == beforeSpace)
                    return {};

                const auto name = readName();
                if (! name.has_value())
                    return {};

                skipSpace();
                if (pos >= end || *pos != '=')
                    return {};
                ++pos;
                skipSpace();

                const auto value = readQuoted();
                if (! value.has_value())
                    return {};

                const juce::Identifier property (*name);
                // setProperty would silently replace the earlier value, so a repeated attribute
                // has to be caught before it.
                if (tree.hasProperty (property))
                    return {};

                tree.setProperty (property, *value, nullptr);
            }

            // Content: child elements and white space only, then the matching end tag.
            for (;;)
            {
                skipSpace();

                if (pos >= end || *pos != '<')
                    return {};

                if (pos + 1 < end && pos[1] == '/')
                {
                    pos += 2;
                    const auto closing = readName();
                    // The comparison is exact, including case: an element opened as A cannot be
                    // closed as a.
                    if (! closing.has_value() || *closing != *tag)
                        return {};

                    skipSpace();
                    if (pos >= end || *pos != '>')
                        return {};
                    ++pos;
                    return tree;
                }

                auto child = readElement (depth + 1);
                // A bad child fails its parent too, up to the root, so no partly filled tree gets
                // out.
                if (! child.has_value())
                    return {};

                tree.appendChild (*child, nullptr);
            }
        }
    };

    constexpr juce::uint32 magic = 0x21324356; // "VC2!" read as a little-endian 32-bit number
}

namespace StateBlob
{
    std::optional<juce::ValueTree> read (const void* data, size_t size)
    {
        // Ten bytes is the smallest frame: 4 of magic number, 4 of length, one of text and the
        // closing zero. The upper limit lets the length be cast to int further down.
        if (data == nullptr || size < 10 || size > (size_t) std::numeric_limits<juce::int32>::max())
            return {};

        const auto* bytes = static_cast<const char*> (data);

        if (juce::ByteOrder::littleEndianInt (bytes) != magic)
            return {};

        const auto length = (size_t) juce::ByteOrder::littleEndianInt (bytes + 4);

        // The 9 is the 8-byte header plus the closing zero, so 100 bytes of text need a blob of
        // exactly 109. This must hold before the text is touched, since length comes from the blob
        // itself.
        if (length + 9 != size || bytes[size - 1] != 0)
            return {};

        const auto* text = bytes + 8;

        // The zero search comes first because the UTF-8 check stops at a zero byte and would leave
        // the rest unchecked.
        if (std::memchr (text, 0, length) != nullptr
            || ! juce::CharPointer_UTF8::isValidString (text, (int) length))
            return {};

        try
        {
            return Reader (text, length).readDocument();
        }
        catch (...)
        {
            // An exception while the tree is built, such as a failed allocation, counts as an
            // unreadable blob and does not reach the caller.
            return {};
        }
    }

    juce::MemoryBlock write (const juce::ValueTree& tree)
    {
        juce::MemoryBlock block;

        // An invalid tree gives no XML, and the block stays empty; read refuses such a block for
        // its size. Otherwise copyXmlToBinary writes the same frame that read expects.
        if (auto xml = tree.createXml())
            juce::AudioProcessor::copyXmlToBinary (*xml, block);

        return block;
    }

    // Returns raw bytes without looking at their format; that is left to read.
    std::optional<juce::MemoryBlock> readFile (const juce::File& file)
    {
        if (! file.existsAsFile() || file.getSize() > maxFileSize)
            return {};

        juce::FileInputStream in (file);

        if (! in.openedOk())
            return {};

        juce::MemoryBlock block;
        const auto expected = in.getTotalLength();

        // An empty file skips the read and yields an empty block, not a failure. A read that
        // delivers fewer bytes than expected yields nothing, so a truncated block is never passed
        // on.
        if (expected > 0 && in.readIntoMemoryBlock (block, expected) != (size_t) expected)
            return {};

        return block;
    }
}
