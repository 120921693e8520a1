#include "ui/EmbeddedImages.h"

#include "platform/HeapTrim.h"

#include <juce_events/juce_events.h>

#include <csetjmp>
#include <cstring>
#include <setjmp.h>

// Declared where juce_graphics declares the system libpng it links, so that a link-time-optimised
// build sees one set of libpng types.
namespace juce::pnglibNamespace
{
    extern "C"
    {
        #include <png.h>
    }
}

#include <atomic>
#include <map>
#include <optional>
#include <thread>
#include <vector>

namespace EmbeddedImages
{
    namespace
    {
        using namespace juce::pnglibNamespace;

        class Store : private juce::DeletedAtShutdown
        {
        public:
            ~Store() override { clearSingletonInstance(); }

            // What is held for data if it serves `reduction` (and, when reduced, has those frames).
            std::optional<Picture> find (const void* data, int frames, int reduction)
            {
                const juce::ScopedLock sl (lock);
                const auto it = pictures.find (data);
                if (it == pictures.end() || ! serves (it->second.picture, frames, reduction))
                    return std::nullopt;
                return it->second.picture;
            }

            bool holdsReduced (const void* data)
            {
                const juce::ScopedLock sl (lock);
                const auto it = pictures.find (data);
                return it != pictures.end() && it->second.picture.reduction > 1;
            }

            // Every picture held at half resolution, as sources asking for it in full.
            std::vector<Source> reducedInFull()
            {
                const juce::ScopedLock sl (lock);
                std::vector<Source> sources;
                for (const auto& [data, held] : pictures)
                    if (held.picture.reduction > 1)
                        sources.push_back ({ data, held.size, held.picture.frames, 1 });
                return sources;
            }

            // Keeps the finer of what is held and the new picture; returns what is kept.
            Picture add (const void* data, int size, const Picture& picture)
            {
                const juce::ScopedLock sl (lock);
                auto [it, inserted] = pictures.emplace (data, Held { picture, size });
                auto& held = it->second.picture;
                if (! inserted && picture.isValid() && (! held.isValid() || picture.reduction < held.reduction))
                    held = picture;
                return held;
            }

            int size()
            {
                const juce::ScopedLock sl (lock);
                return (int) pictures.size();
            }

            juce::int64 bytes()
            {
                const juce::ScopedLock sl (lock);
                juce::int64 total = 0;
                for (const auto& [data, held] : pictures)
                    if (held.picture.isValid())
                        total += (juce::int64) held.picture.image.getWidth() * held.picture.image.getHeight() * 4;
                return total;
            }

            static bool serves (const Picture& held, int frames, int reduction)
            {
                // A failed decode is remembered too, so it is not retried at every paint.
                if (! held.isValid())
                    return true;
                return held.reduction == 1 || (held.reduction <= reduction && held.frames == frames);
            }

            JUCE_DECLARE_SINGLETON (Store, false)

        private:
            struct Held { Picture picture; int size; };
            juce::CriticalSection lock;
            std::map<const void*, Held> pictures;
        };

        JUCE_IMPLEMENT_SINGLETON (Store)

        struct MemoryInput { const juce::uint8* data; size_t size, position; };

        void readFromMemory (png_structp png, png_bytep out, png_size_t count)
        {
            auto& in = *static_cast<MemoryInput*> (png_get_io_ptr (png));
            const auto n = juce::jmin (count, in.size - in.position);
            std::memcpy (out, in.data + in.position, n);
            in.position += n;
            if (n < count)
                png_error (png, "truncated");
        }

        [[noreturn]] void jumpOnError (png_structp png, png_const_charp)
        {
            std::longjmp (*static_cast<std::jmp_buf*> (png_get_error_ptr (png)), 1);
        }

        void ignoreWarning (png_structp, png_const_charp) {}

        // Adds one row of straight RGBA pixels, premultiplied, into a row of sums of 2x2 blocks.
        void addRow (unsigned* sums, const juce::uint8* rgba, int width) noexcept
        {
            for (int x = 0; x < width; ++x, rgba += 4)
            {
                juce::PixelARGB p;
                p.setARGB (rgba[3], rgba[0], rgba[1], rgba[2]);
                p.premultiply();
                auto* s = sums + 4 * (x / 2);
                s[juce::PixelARGB::indexA] += p.getAlpha();
                s[juce::PixelARGB::indexR] += p.getRed();
                s[juce::PixelARGB::indexG] += p.getGreen();
                s[juce::PixelARGB::indexB] += p.getBlue();
            }
        }

        // Only plain values live in this frame: libpng leaves it by longjmp on a damaged file.
        bool readHalved (png_structp png, png_infop info, juce::uint8* rowBuffer, unsigned* sums,
                         const juce::Image::BitmapData& out, int width, int frameHeight, int frames)
        {
            std::jmp_buf jump;
            png_set_error_fn (png, &jump, jumpOnError, ignoreWarning);
            if (setjmp (jump) != 0)
                return false;

            png_read_update_info (png, info);
            const int halfWidth = (width + 1) / 2, halfFrame = (frameHeight + 1) / 2;
            for (int f = 0; f < frames; ++f)
            {
                for (int y = 0; y < halfFrame; ++y)
                {
                    std::memset (sums, 0, sizeof (unsigned) * 4 * (size_t) halfWidth);
                    for (int r = 2 * y; r < juce::jmin (2 * y + 2, frameHeight); ++r)
                    {
                        png_read_row (png, rowBuffer, nullptr);
                        addRow (sums, rowBuffer, width);
                    }
                    auto* dest = out.getLinePointer (f * halfFrame + y);
                    for (int i = 0; i < 4 * halfWidth; ++i)
                        dest[i] = (juce::uint8) ((sums[i] + 2) >> 2);
                }
            }
            return true;
        }

        // Decodes an 8-bit RGBA, non-interlaced PNG straight into its halved form two rows at a
        // time, so no full-size buffer is ever allocated (a worker thread's malloc arena keeps its
        // top, which the C library does not trim, so a decoder's freed full-size buffers stay
        // resident). `handled` is false for any other kind of picture, which the caller then
        // decodes in full; a damaged one gives an invalid image with `handled` true, as JUCE's
        // decoder, given a PNG cut short, fails inside the system libpng instead of returning.
        juce::Image decodeHalved (const void* data, int size, int frames, int& fullWidth, int& fullHeight, bool& handled)
        {
            handled = false;
            const auto* bytes = static_cast<const juce::uint8*> (data);
            if (size < 8 || png_sig_cmp (bytes, 0, 8) != 0)
                return {};
            handled = true;

            auto* png = png_create_read_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
            auto* info = png != nullptr ? png_create_info_struct (png) : nullptr;
            if (info == nullptr)
            {
                png_destroy_read_struct (&png, nullptr, nullptr);
                return {};
            }

            MemoryInput in { bytes, (size_t) size, 0 };
            png_set_read_fn (png, &in, readFromMemory);
            juce::Image result;
            std::vector<juce::uint8> rowBuffer;
            std::vector<unsigned> sums;
            png_uint_32 w = 0, h = 0;
            int depth = 0, colourType = 0, interlace = 0;
            const auto readHeader = [&]
            {
                std::jmp_buf jump;
                png_set_error_fn (png, &jump, jumpOnError, ignoreWarning);
                if (setjmp (jump) != 0)
                    return false;
                png_read_info (png, info);
                png_get_IHDR (png, info, &w, &h, &depth, &colourType, &interlace, nullptr, nullptr);
                return true;
            };

            const bool headerRead = readHeader();
            handled = ! headerRead
                   || (depth == 8 && colourType == PNG_COLOR_TYPE_RGB_ALPHA && interlace == PNG_INTERLACE_NONE
                       && w > 0 && h > 0 && w < 65536 && h < 65536 && frames > 0 && (int) h % frames == 0);
            if (headerRead && handled)
            {
                const int width = (int) w, frameHeight = (int) h / frames;
                result = juce::Image (juce::Image::ARGB, (width + 1) / 2, (frameHeight + 1) / 2 * frames, false,
                                      juce::SoftwareImageType());
                rowBuffer.resize (4 * (size_t) width);
                sums.resize (4 * (size_t) ((width + 1) / 2));
                bool complete = false;
                {
                    const juce::Image::BitmapData out (result, juce::Image::BitmapData::writeOnly);
                    complete = readHalved (png, info, rowBuffer.data(), sums.data(), out, width, frameHeight, frames);
                }
                if (complete)
                {
                    fullWidth = width;
                    fullHeight = (int) h;
                }
                else
                {
                    result = {};
                }
            }

            png_destroy_read_struct (&png, &info, nullptr);
            return result;
        }
    }

    Picture decode (const void* data, int size, int frames, int reduction)
    {
        Picture picture;
        if (data == nullptr || size <= 0)
            return picture;
        picture.frames = juce::jmax (1, frames);
        if (reduction >= 2)
        {
            bool handled = false;
            picture.image = decodeHalved (data, size, picture.frames, picture.fullWidth, picture.fullHeight, handled);
            if (picture.isValid())
                picture.reduction = 2;
            if (handled)
                return picture;
        }

        picture.image = juce::ImageFileFormat::loadFrom (data, (size_t) size);
        picture.fullWidth = picture.image.getWidth();
        picture.fullHeight = picture.image.getHeight();
        // A strip whose height does not divide into its frames stays whole: halving would
        // blend neighbouring frames.
        if (reduction >= 2 && picture.isValid() && picture.fullHeight % picture.frames == 0)
        {
            picture.image = halve (picture.image, picture.frames);
            picture.reduction = 2;
        }
        return picture;
    }

    juce::Image Picture::frame (int index) const
    {
        if (! image.isValid() || ! juce::isPositiveAndBelow (index, frames))
            return {};
        const int h = image.getHeight() / frames;
        return h > 0 ? image.getClippedImage ({ 0, index * h, image.getWidth(), h }) : juce::Image();
    }

    void Picture::drawFrame (juce::Graphics& g, const juce::Image& frameImage, juce::Rectangle<float> area) const
    {
        if (! frameImage.isValid() || fullWidth <= 0 || frameHeight() <= 0)
            return;

        const float sx = area.getWidth() / (float) fullWidth, sy = area.getHeight() / (float) frameHeight();
        // The reduced frame covers the full one's area (plus up to one painted pixel of
        // transparency where a side was odd), so it lands where the full frame would.
        const auto fit = juce::AffineTransform::scale (sx, sy).translated (area.getX(), area.getY());
        g.drawImageTransformed (frameImage, juce::AffineTransform::scale ((float) reduction).followedBy (fit));
    }

    int reductionFor (float scale) noexcept
    {
        // A hair above half still counts as half: a knob laid out at a rounded size is drawn at
        // 0.497 or 0.503 of its painted size, and enlarging by one part in a hundred loses nothing
        // a user could see.
        return scale > 0.0f && scale <= 0.51f ? 2 : 1;
    }

    int reductionForWindow (float height, float displayScale) noexcept
    {
        return reductionFor (height * juce::jmax (displayScale, 0.0f) / 1378.0f);
    }

    float drawScale (juce::Graphics& g, const Picture& picture, juce::Rectangle<float> area)
    {
        if (picture.fullWidth <= 0 || picture.frameHeight() <= 0)
            return 1.0f;
        return g.getInternalContext().getPhysicalPixelScaleFactor()
             * juce::jmax (area.getWidth() / (float) picture.fullWidth, area.getHeight() / (float) picture.frameHeight());
    }

    StretchedPicture::StretchedPicture (const void* d, int s)
        : data (d), size (s), held (get (d, s, 1, 2))
    {
    }

    void StretchedPicture::draw (juce::Graphics& g, juce::Rectangle<float> area)
    {
        if (held.reduction > 1 && reductionFor (drawScale (g, held, area)) < held.reduction)
            held = get (data, size, 1, 1);
        held.drawFrame (g, held.image, area);
    }

    juce::Image halve (const juce::Image& strip, int frames)
    {
        if (! strip.isValid() || frames <= 0 || strip.getHeight() % frames != 0)
            return strip;

        const auto source = strip.convertedToFormat (juce::Image::ARGB);
        const int w = source.getWidth(), fh = source.getHeight() / frames;
        const int hw = (w + 1) / 2, hh = (fh + 1) / 2;
        juce::Image result (juce::Image::ARGB, hw, hh * frames, false, juce::SoftwareImageType());

        const juce::Image::BitmapData in (source, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData out (result, juce::Image::BitmapData::writeOnly);
        for (int f = 0; f < frames; ++f)
        {
            for (int y = 0; y < hh; ++y)
            {
                const int y0 = f * fh + 2 * y;
                const bool secondRow = 2 * y + 1 < fh;
                const auto* row0 = reinterpret_cast<const juce::uint8*> (in.getLinePointer (y0));
                const auto* row1 = secondRow ? reinterpret_cast<const juce::uint8*> (in.getLinePointer (y0 + 1)) : nullptr;
                auto* dest = reinterpret_cast<juce::uint8*> (out.getLinePointer (f * hh + y));
                for (int x = 0; x < hw; ++x)
                {
                    const bool secondColumn = 2 * x + 1 < w;
                    for (int c = 0; c < 4; ++c)
                    {
                        // Premultiplied channels; what lies beyond an odd edge is transparent.
                        // Rounded as JUCE's renderer rounds a sample taken midway between four pixels.
                        const int i = 2 * x * in.pixelStride + c;
                        unsigned sum = row0[i] + (secondColumn ? row0[i + in.pixelStride] : 0u);
                        if (row1 != nullptr)
                            sum += row1[i] + (secondColumn ? row1[i + in.pixelStride] : 0u);
                        dest[x * out.pixelStride + c] = (juce::uint8) ((sum + 2) >> 2);
                    }
                }
            }
        }
        return result;
    }

    Picture get (const void* data, int size, int frames, int reduction)
    {
        if (data == nullptr || size <= 0)
            return {};

        auto& store = *Store::getInstance();
        if (auto held = store.find (data, frames, reduction))
            return *held;

        // The first paint that needs a picture in full is a window grown past half the painted
        // size: it will ask for the rest too, so all of it is decoded now, several at a time.
        if (reduction == 1 && store.holdsReduced (data))
        {
            preload (store.reducedInFull());
            if (auto held = store.find (data, frames, reduction))
                return *held;
        }
        return store.add (data, size, decode (data, size, frames, reduction));
    }

    juce::Image get (const void* data, int size)
    {
        return get (data, size, 1, 1).image;
    }

    void preload (const std::vector<Source>& sources)
    {
        auto& store = *Store::getInstance();
        std::vector<Source> wanted;
        for (const auto& s : sources)
            if (s.data != nullptr && s.size > 0 && ! store.find (s.data, s.frames, s.reduction).has_value())
                wanted.push_back (s);

        std::vector<Picture> decoded (wanted.size());

        std::atomic<size_t> next { 0 };
        const auto work = [&]
        {
            for (size_t i = next++; i < wanted.size(); i = next++)
                decoded[i] = decode (wanted[i].data, wanted[i].size, wanted[i].frames, wanted[i].reduction);
        };

        const auto workers = (size_t) juce::jlimit (1, 8, juce::SystemStats::getNumCpus() - 1);
        std::vector<std::thread> threads;
        for (size_t i = 1; i < juce::jmin (workers, wanted.size()); ++i)
            threads.emplace_back (work);
        work();
        for (auto& t : threads)
            t.join();

        for (size_t i = 0; i < wanted.size(); ++i)
            store.add (wanted[i].data, wanted[i].size, decoded[i]);

        if (! wanted.empty())
            HeapTrim::releaseUnusedHeap();
    }

    int numDecoded()
    {
        auto* store = Store::getInstanceWithoutCreating();
        return store != nullptr ? store->size() : 0;
    }

    juce::int64 decodedBytes()
    {
        auto* store = Store::getInstanceWithoutCreating();
        return store != nullptr ? store->bytes() : 0;
    }
}
