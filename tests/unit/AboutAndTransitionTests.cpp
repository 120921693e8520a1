// The about window in both shapes of the editor, its dismissal by presses, and the black fade of the
// analyser-panel switch, with its timers driven by hand.

#include "editor/TransitionComponent.h"
#include "editor/VersionWindowGui.h"
#include "engine/PluginProcessor.h"
#include "platform/DocumentLauncher.h"
#include "support/TempDocuments.h"
#include "support/WindowTools.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

namespace
{
    /** Paints like the editor while the about window is wanted: the blurred snapshot under a veil. */
    class EditorStandIn : public juce::Component
    {
    public:
        // setSize() runs resized() at once, which already places the about window although it is
        // added as a child only afterwards. addChildComponent() leaves it hidden until
        // showAbout().
        EditorStandIn (PluginProcessor& p, int w, int h)
            : about (p)
        {
            const auto* data = w > h ? BinaryData::_K580_background_long_png : BinaryData::_K580_background_png;
            const auto size = w > h ? BinaryData::_K580_background_long_pngSize : BinaryData::_K580_background_pngSize;
            panel = juce::ImageFileFormat::loadFrom (data, (size_t) size);
            setSize (w, h);
            addChildComponent (about);
            // Listening to nested children too makes presses on the about window and on its link
            // reach mouseDown(), not just those on bare background.
            addMouseListener (this, true);
        }

        void showAbout()
        {
            // The blur has to be taken while showRequest is still 0: paint() then draws the panel.
            // With the flag set, a second call would blur the previous backdrop instead of the
            // panel.
            backdrop = VersionWindowGui::makeBlurredBackdrop (*this);
            about.showRequest = 1;
            about.setVisible (true);
            repaint();
        }

        void resized() override
        {
            const auto w = getWidth(), h = getHeight();
            // The casts cut fractions off: at 1092 x 689 this gives (273, 172, 546, 344), from
            // 172.25 and 344.5. The tall shape keeps the full width and takes the same middle half
            // of the height.
            about.setBounds (w > h ? juce::Rectangle<int> ((int) (0.25f * w), (int) (0.25f * h), (int) (0.5f * w), (int) (0.5f * h))
                                   : juce::Rectangle<int> (0, (int) (0.25f * h), w, (int) (0.5f * h)));
        }

        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colours::black);
            // Without a valid backdrop the plain panel is drawn even while the about window is
            // wanted.
            if (about.showRequest != 0 && backdrop.isValid())
            {
                g.drawImage (backdrop, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
                g.fillAll (juce::Colour (0xff232323).withAlpha (0.2f));
            }
            else
            {
                g.drawImage (panel, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
            }
        }

        void mouseDown (const juce::MouseEvent&) override  { about.handleWindowPress(); }

        juce::Image panel, backdrop;
        VersionWindowGui about;
    };

    // Gives each test a processor and records the addresses that would be opened, in place of
    // starting a browser.
    class AboutWindow : public TempDocuments
    {
    protected:
        void SetUp() override
        {
            TempDocuments::SetUp();
            // Returning true reports the launch as done. The lambda holds this, so TearDown() has
            // to take the override away before the fixture is destroyed.
            DocumentLauncher::setLauncherOverride ([this] (const juce::String& url) { launched.add (url); return true; });
            processor = std::make_unique<PluginProcessor>();
            // The about window's format line is built from this field; no plug-in wrapper is there
            // to fill it in, so the test does.
            processor->wrapperTypeName = "VST3";
        }

        void TearDown() override
        {
            // The processor goes first, while the launcher override and the temporary documents it
            // may use are still in place.
            processor.reset();
            DocumentLauncher::setLauncherOverride ({});
            TempDocuments::TearDown();
        }

        std::unique_ptr<PluginProcessor> processor;
        juce::StringArray launched;
    };

    // Compares with a tolerance, since sizes such as 0.3 * 546 = 163.8 have no exact float value.
    void expectRect (juce::Rectangle<float> actual, juce::Rectangle<float> expected)
    {
        EXPECT_NEAR (actual.getX(), expected.getX(), 1.0e-3f);
        EXPECT_NEAR (actual.getY(), expected.getY(), 1.0e-3f);
        EXPECT_NEAR (actual.getWidth(), expected.getWidth(), 1.0e-3f);
        EXPECT_NEAR (actual.getHeight(), expected.getHeight(), 1.0e-3f);
    }
}

TEST_F (AboutWindow, LandscapeAndPortraitLayouts)
{
    struct Case
    {
        int w, h;
        bool landscape;
        juce::Rectangle<int> bounds, link;
        juce::Rectangle<float> logo, text;
        const char* screenshot;
    };
    // The logo's side is 0.3 of the width, and its corner is the centre less half that side. The
    // link takes about nine tenths of the width (491 of 546, 334 of 372) and ends 8 pixels above
    // the lower edge: 316 + 20 = 336 of 344. In the narrow shape the text starts at 0.2 * 344 =
    // 68.8, rounded to 69, and fills the remaining 275.
    const Case cases[] {
        // 546 x 344 in a wide window: s = 163.8, logo centred at (136.5, 172), text in the right half.
        { 1092, 689, true, { 273, 172, 546, 344 }, { 28, 316, 491, 20 },
          { 136.5f - 81.9f, 172.0f - 81.9f, 163.8f, 163.8f }, { 273, 0, 273, 344 }, "about-landscape.png" },
        // 372 x 344 in a narrow window: s = 111.6, logo centred at (186, 51.6), text in the lower 80 %.
        { 372, 689, false, { 0, 172, 372, 344 }, { 19, 316, 334, 20 },
          { 186.0f - 55.8f, 51.6f - 55.8f, 111.6f, 111.6f }, { 0, 69, 372, 275 }, "about-portrait.png" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.screenshot);
        EditorStandIn editor (*processor, c.w, c.h);
        editor.showAbout();

        EXPECT_EQ (editor.about.getBounds(), c.bounds);
        EXPECT_EQ (editor.about.isLandscape(), c.landscape);
        EXPECT_EQ (editor.about.linkButton.getBounds(), c.link);
        expectRect (editor.about.getLogoArea(), c.logo);
        expectRect (editor.about.getTextArea(), c.text);

        const auto lines = editor.about.getTextLines();
        EXPECT_EQ (lines[0], "K580 Morvid");
        EXPECT_EQ (lines[1], "Version 2.1.0");
        // __DATE__ pads a one-digit day with a second space, which the about text shows as a
        // single one.
        EXPECT_EQ (lines[2], "Built " + juce::String (__DATE__).replace ("  ", " "));
        EXPECT_EQ (lines[3], "Format: VST3");
        EXPECT_EQ (lines[4], "System: " + juce::SystemStats::getOperatingSystemName());
        EXPECT_TRUE (lines[5].endsWith (editor.about.buildYear + " Veltronic"));
        EXPECT_EQ (editor.about.buildYear.length(), 4);

        const auto shot = editor.createComponentSnapshot (editor.getLocalBounds());
        WindowTools::writeScreenshot (shot, c.screenshot);

        // The about window darkens what lies under it, away from its logo and text.
        const auto origin = editor.about.getPosition();
        // Eight pixels in from the left at half height, so in the wide shape well short of the
        // logo, which starts at x = 54.6.
        const auto inside = shot.getPixelAt (origin.x + 8, origin.y + editor.about.getHeight() / 2);
        EXPECT_LT (inside.getBrightness(), 0.25f);
    }
}

TEST_F (AboutWindow, PressOnTheLinkKeepsItOpenAnyOtherPressClosesIt)
{
    EditorStandIn editor (*processor, 1092, 689);
    // Puts the editor in a native window of its own, so that the clicks go to a component that is
    // really on screen.
    editor.addToDesktop (0);
    editor.setVisible (true);
    editor.showAbout();

    const auto linkCentre = editor.getLocalPoint (&editor.about.linkButton, editor.about.linkButton.getLocalBounds().getCentre());
    WindowTools::clickAt (editor, linkCentre);
    // The editor's listener passes this press to handleWindowPress() as well, so the request has
    // to survive that call when the press is on the link.
    EXPECT_EQ (editor.about.showRequest, 1);
    EXPECT_EQ (launched, juce::StringArray { "https://veltronic.example.com/" });
    EXPECT_EQ (editor.about.linkButton.getTooltip(), "https://veltronic.example.com/");

    // A press on the about window itself, away from the link, closes it.
    WindowTools::clickAt (editor, editor.about.getBounds().getTopLeft() + juce::Point<int> (40, 40));
    EXPECT_EQ (editor.about.showRequest, 0);

    // So does a press anywhere else in the window.
    editor.showAbout();
    WindowTools::clickAt (editor, { 10, 10 });
    EXPECT_EQ (editor.about.showRequest, 0);
    // Still the one launch from the link: neither of the closing presses opened the page again.
    EXPECT_EQ (launched.size(), 1);
}

TEST_F (AboutWindow, BackdropIsABlurOfTheWindow)
{
    // Black up to x = 49 and white from x = 50, a hard edge whose blur is easy to predict.
    struct Half : juce::Component
    {
        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colours::black);
            g.setColour (juce::Colours::white);
            g.fillRect (getLocalBounds().withTrimmedLeft (getWidth() / 2));
        }
    } half;
    half.setSize (100, 40);

    const auto backdrop = VersionWindowGui::makeBlurredBackdrop (half);
    ASSERT_TRUE (backdrop.isValid());
    EXPECT_EQ (backdrop.getBounds(), half.getLocalBounds());
    // Far from the edge nothing changes; next to it the two sides mix.
    EXPECT_LT (backdrop.getPixelAt (10, 20).getBrightness(), 0.02f);
    // This pixel is 40 away from the black half but 10 from the image's rim, so a blur that pulled
    // in darkness from outside the image would show here.
    EXPECT_GT (backdrop.getPixelAt (90, 20).getBrightness(), 0.98f);
    const auto left = backdrop.getPixelAt (49, 20).getBrightness();
    // The two pixels on either side of the edge: each must have taken on some of the other's
    // brightness, by at least a tenth.
    const auto right = backdrop.getPixelAt (50, 20).getBrightness();
    EXPECT_GT (left, 0.1f);
    EXPECT_LT (right, 0.9f);
}

//==============================================================================
TEST (TransitionComponent, TimelineTenStepsToBlackOneMidpointTenStepsBack)
{
    // The two flags start out as the opposite of what is expected, so a call that left them
    // untouched would fail the test.
    TransitionComponent t;
    bool clicksOnSelf = true, clicksOnChildren = false;
    t.getInterceptsMouseClicks (clicksOnSelf, clicksOnChildren);
    EXPECT_FALSE (clicksOnSelf);
    EXPECT_TRUE (clicksOnChildren);
    EXPECT_FALSE (t.isOpaque());
    EXPECT_EQ (t.getFadeAlpha(), 0.0f);

    int midpoints = 0;
    float alphaAtMidpoint = -1.0f;
    // Records the opacity at the moment the callback runs, which proves later that the switch
    // happened under full black and not just at about the right time.
    t.start ([&] { ++midpoints; alphaAtMidpoint = t.getFadeAlpha(); });
    EXPECT_TRUE (t.isTimerRunning (TransitionComponent::darkenTimer));
    EXPECT_EQ (t.getTimerInterval (TransitionComponent::darkenTimer), 10);

    int elapsedMs = 0;
    int blackAtMs = -1, midpointAtMs = -1, lighterAtMs = -1;

    // Each callback stands for one expiry of the timer and adds a tenth. The component has to stop
    // the timer itself on the tenth step, or the fade would run on.
    for (int step = 1; step <= 10; ++step)
    {
        elapsedMs += t.getTimerInterval (TransitionComponent::darkenTimer);
        t.timerCallback (TransitionComponent::darkenTimer);
        EXPECT_NEAR (t.getFadeAlpha(), step / 10.0f, 1.0e-6f) << step;
        EXPECT_EQ (t.isTimerRunning (TransitionComponent::darkenTimer), step < 10) << step;
    }
    blackAtMs = elapsedMs;
    // Compared exactly, unlike the steps before: adding 0.1f ten times ends slightly above 1, so
    // the last step has to land on full black itself.
    EXPECT_EQ (t.getFadeAlpha(), 1.0f);
    EXPECT_TRUE (t.isTimerRunning (TransitionComponent::holdTimer));
    EXPECT_EQ (midpoints, 0);

    // The interval is read from the running timer rather than assumed; the totals below pin it to
    // 110 - 100 = 10 ms.
    elapsedMs += t.getTimerInterval (TransitionComponent::holdTimer);
    t.timerCallback (TransitionComponent::holdTimer);
    midpointAtMs = elapsedMs;
    EXPECT_EQ (midpoints, 1);
    EXPECT_EQ (alphaAtMidpoint, 1.0f);
    EXPECT_FALSE (t.isTimerRunning (TransitionComponent::holdTimer));
    // Lightening begins in the same callback that ran the midpoint, so the window's change is
    // finished before any of it shows.
    EXPECT_TRUE (t.isTimerRunning (TransitionComponent::lightenTimer));
    EXPECT_EQ (t.getTimerInterval (TransitionComponent::lightenTimer), 20);

    for (int step = 1; step <= 10; ++step)
    {
        elapsedMs += t.getTimerInterval (TransitionComponent::lightenTimer);
        t.timerCallback (TransitionComponent::lightenTimer);
        if (step == 1)
            lighterAtMs = elapsedMs;
        EXPECT_NEAR (t.getFadeAlpha(), (10 - step) / 10.0f, 1.0e-6f) << step;
        EXPECT_EQ (t.isTimerRunning (TransitionComponent::lightenTimer), step < 10) << step;
    }

    // Fully black from 100 ms to 130 ms after the click; the window changes inside, at 110 ms.
    EXPECT_EQ (blackAtMs, 100);
    EXPECT_EQ (midpointAtMs, 110);
    // The first lighter picture comes one 20 ms step after the midpoint: 110 + 20.
    EXPECT_EQ (lighterAtMs, 130);
    // Ten steps of 10 ms, one hold of 10 ms and ten steps of 20 ms: 100 + 10 + 200.
    EXPECT_EQ (elapsedMs, 310);
    EXPECT_EQ (midpoints, 1);

    t.timerCallback (7);   // no such timer: nothing happens
    EXPECT_EQ (t.getFadeAlpha(), 0.0f);
}

TEST (TransitionComponent, BlackOverlayAtItsOpacityAndClicksPassThrough)
{
    juce::Component window;
    window.setSize (200, 100);
    window.setVisible (true);
    struct Probe : juce::Component
    {
        void mouseDown (const juce::MouseEvent&) override { ++presses; }
        int presses = 0;
    } underneath;
    underneath.setBounds (window.getLocalBounds());
    window.addAndMakeVisible (underneath);

    TransitionComponent t;
    window.addAndMakeVisible (t);
    // The overlay is the topmost child and covers the tested point, yet the hit test has to find
    // the component below it.
    t.setBounds (0, 0, 4 * window.getWidth(), window.getHeight());
    EXPECT_EQ (window.getComponentAt (50, 50), &underneath);

    auto paintedPixel = [&]
    {
        // The image starts out transparent and neither the window nor the probe paints anything,
        // so the alpha read back is the overlay's alone.
        juce::Image image (juce::Image::ARGB, 200, 100, true);
        juce::Graphics g (image);
        window.paintEntireComponent (g, false);
        return image.getPixelAt (100, 50);
    };

    EXPECT_EQ (paintedPixel().getAlpha(), 0);
    // An empty callback will do here, as the hold timer that would run it is not fired.
    t.start ({});
    for (int i = 0; i < 5; ++i)
        t.timerCallback (TransitionComponent::darkenTimer);
    // Five steps give 0.5. The tolerance allows for 8-bit alpha, whose levels lie about 0.004
    // apart.
    EXPECT_NEAR (paintedPixel().getFloatAlpha(), 0.5f, 0.01f);
    for (int i = 0; i < 5; ++i)
        t.timerCallback (TransitionComponent::darkenTimer);
    EXPECT_EQ (paintedPixel(), juce::Colours::black);
}

TEST (TransitionComponent, SecondSwitchDuringTheFadeGetsItsOwnBlackMidpoint)
{
    TransitionComponent t;
    int midpoints = 0;
    t.start ([&] { ++midpoints; });
    for (int i = 0; i < 10; ++i)
        t.timerCallback (TransitionComponent::darkenTimer);
    t.timerCallback (TransitionComponent::holdTimer);
    for (int i = 0; i < 4; ++i)
        t.timerCallback (TransitionComponent::lightenTimer);
    // Ten steps to black, the first midpoint, then four steps back: 1 - 0.4 = 0.6.
    EXPECT_NEAR (t.getFadeAlpha(), 0.6f, 1.0e-6f);

    // Switched again while lightening: darkens from where it is, never lightening at the same time.
    t.start ([&] { ++midpoints; });
    EXPECT_FALSE (t.isTimerRunning (TransitionComponent::lightenTimer));
    // Four steps are enough because the fade goes on from 0.6; had it begun again at 0, it would
    // stand at 0.4 here.
    for (int i = 0; i < 4; ++i)
        t.timerCallback (TransitionComponent::darkenTimer);
    EXPECT_EQ (t.getFadeAlpha(), 1.0f);
    t.timerCallback (TransitionComponent::holdTimer);
    // One midpoint for each start(): the first callback is not run again, and the second is not
    // lost.
    EXPECT_EQ (midpoints, 2);
}
