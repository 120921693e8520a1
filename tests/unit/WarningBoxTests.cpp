/*
 * Renders the alert window off screen for several messages and judges the picture by its pixels.
 * Each snapshot is scanned once, sorting pixels by exact colour into mark, text and background.
 * The bounds and counts are then checked, followed by the frame colour in the corners, and the
 * picture is saved as a PNG.
 */
#include "support/WindowTools.h"
#include "ui/FallbackTypeface.h"
#include "ui/PanelAlertWindow.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

TEST (WarningBox, DrawsItsMarkWholeOnThePanelColours)
{
    // The default look and feel is shared by the whole process, so the typeface is set before any
    // window is built and cleared again at the end.
    juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypeface (FallbackTypeface::getShared());

    struct Case { const char* title; const char* message; };
    const Case cases[] = {
        { "Save Preset", "Please enter a name." },
        { "Delete Folder", "Could not move the folder to the trash. Nothing was deleted." },
        { "Rename Preset", "A file with that name already exists. \xe4\xb8\xad\xe6\x96\x87" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.title);
        PanelAlertWindow window (c.title, juce::String (juce::CharPointer_UTF8 (c.message)));
        const auto image = window.createComponentSnapshot (window.getLocalBounds(), true, 1.0f);
        ASSERT_GT (image.getWidth(), 100);

        // The mark: every pixel of its colour lies inside the window with a margin, and on the
        // left of the text; some of it reaches the area it was given on every side.
        juce::Rectangle<int> markPixels;
        int textPixels = 0, panelPixels = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto pixel = image.getPixelAt (x, y);

                // The rectangle starts at the first mark pixel and grows to enclose each later
                // one. Blended edge pixels match none of the colours and are not counted.
                if (pixel == PanelAlertLookAndFeel::mark)
                    markPixels = markPixels.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                                      : markPixels.getUnion ({ x, y, 1, 1 });
                else if (pixel == PanelAlertLookAndFeel::text && x >= 80)
                    ++textPixels;
                else if (pixel == PanelAlertLookAndFeel::background)
                    ++panelPixels;
            }

        // If no mark were drawn, the rectangle would stay empty at 0, 0 and fail here.
        EXPECT_GE (markPixels.getX(), 4);
        EXPECT_GE (markPixels.getY(), 4);
        // getRight is one past the last column, so the mark may reach column 79 and the text is
        // counted from column 80.
        EXPECT_LE (markPixels.getRight(), 80);
        EXPECT_LE (markPixels.getBottom(), image.getHeight() - 4);
        EXPECT_GT (markPixels.getWidth(), 30);
        EXPECT_GT (markPixels.getHeight(), 30);
        EXPECT_GT (textPixels, 100);
        EXPECT_GT (panelPixels, image.getWidth() * image.getHeight() / 2);

        // The frame all round.
        for (auto corner : { juce::Point<int> (0, 0), { image.getWidth() - 1, 0 }, { 0, image.getHeight() - 1 },
                             { image.getWidth() - 1, image.getHeight() - 1 } })
            EXPECT_EQ (image.getPixelAt (corner.x, corner.y), PanelAlertLookAndFeel::frame);

        EXPECT_TRUE (WindowTools::writeScreenshot (image, "warning-box-" + juce::String (c.title).replaceCharacter (' ', '-') + ".png")
                         .existsAsFile());
    }

    juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypeface (nullptr);
}
