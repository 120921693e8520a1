#include "editor/PluginEditor.h"

#include "ui/EmbeddedImages.h"
#include "engine/help/HelpText.h"
#include "ui/FallbackTypeface.h"
#include "ui/SliderLAF.h"

#include "engine/PluginProcessor.h"

#include <BinaryData.h>

#include <cmath>

std::atomic<float> helpVisible { 1.0f };

namespace
{
    constexpr float designHeight = 689.0f;
    constexpr float narrowWidth = 372.0f, wideWidth = 1092.0f, analyserWidth = 720.0f;

    // The embedded face is installed once for as long as JUCE's GUI runs in this module: JUCE
    // deletes this holder when it shuts down (the last plug-in instance of the module going),
    // before it drops its default look-and-feel, so a later first window installs it again.
    class EmbeddedFaceHolder : private juce::DeletedAtShutdown
    {
    public:
        EmbeddedFaceHolder()
            : typeface (FallbackTypeface::getShared())
        {
            juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypeface (typeface);
        }

        ~EmbeddedFaceHolder() override { clearSingletonInstance(); }

        juce::Typeface::Ptr typeface;

        JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (EmbeddedFaceHolder)
    };

    JUCE_IMPLEMENT_SINGLETON (EmbeddedFaceHolder)

    int extraInt (PluginProcessor& p, const char* key)
    {
        return (int) p.getExtraValue (key, extraType);
    }

    float extraFloat (PluginProcessor& p, const char* key)
    {
        return (float) (double) p.getExtraValue (key, extraType);
    }
}

void PluginEditor::installEmbeddedTypeface()
{
    EmbeddedFaceHolder::getInstance();
}

bool PluginEditor::isEmbeddedTypefaceInstalled()
{
    return EmbeddedFaceHolder::getInstanceWithoutCreating() != nullptr;
}

bool PluginEditor::preloadArtwork (PluginProcessor& p)
{
    // What the first paint shows: the panel, its glows, every lit strip and every button strip,
    // the large ones at the resolution the window will draw them (its stored height on the main
    // display; a guess the first paint corrects). A window opened later finds all of it decoded.
    const float storedHeight = extraFloat (p, ExtraKeys::windowHeight);
    const float height = std::isfinite (storedHeight) && storedHeight > 1.0f ? storedHeight : designHeight;
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    const float scale = (display != nullptr ? (float) display->scale : 1.0f) * juce::Desktop::getInstance().getGlobalScaleFactor();
    const int reduction = EmbeddedImages::reductionForWindow (height, scale);

    std::vector<EmbeddedImages::Source> sources {
        { BinaryData::_K580_background_png, BinaryData::_K580_background_pngSize, 1, reduction },
        { BinaryData::xOVER1_png, BinaryData::xOVER1_pngSize, 1, reduction },
        { BinaryData::xOVER2_png, BinaryData::xOVER2_pngSize, 1, reduction },
        { BinaryData::xOVER3_png, BinaryData::xOVER3_pngSize, 1, reduction },
        { BinaryData::xOVER4_png, BinaryData::xOVER4_pngSize, 1, reduction },
        { BinaryData::PCT_hpf_hammer_mode_hold_png, BinaryData::PCT_hpf_hammer_mode_hold_pngSize },
    };
    for (int style = 1; style <= 19; ++style)
        if (const auto s = LAFs::SliderLAF::stripFor (style, true); s.data != nullptr)
            sources.push_back ({ s.data, s.size, s.frames, reduction });
    for (int style : { 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 24, 25, 26, 27 })
        if (const auto s = LAFs::ButtonLAF::stripFor (style); s.data != nullptr)
            sources.push_back ({ s.data, s.size });

    EmbeddedImages::preload (sources);
    return true;
}

const std::array<PluginEditor::ButtonRow, 3>& PluginEditor::buttonTable()
{
    static const std::array<ButtonRow, 3> rows { {
        { &PluginEditor::menuButton, &PluginEditor::menuLookAndFeel, 684, 7, 46, 38 },
        { &PluginEditor::hpfPositionButton, &PluginEditor::hpfPositionLookAndFeel, 168, 791, 56, 84 },
        { &PluginEditor::plotterButton, &PluginEditor::plotterLookAndFeel, 692, 607, 26, 82 },
    } };
    return rows;
}

//==============================================================================
PluginEditor::PluginEditor (PluginProcessor& p)
    : juce::AudioProcessorEditor (p),
      artworkPreloaded (preloadArtwork (p)),
      stateHadNoSettings (! PluginProcessor::stateHasExtra (p.getValueTreeState())),
      panel (p),
      aboutWindow (p),
      pluginProcessor (&p),
      graph (p, makeResponseProvider())
{
    hpfPositionButton.setName (ControlIds::hpfPosition);
    plotterButton.setName (ExtraKeys::plotter);

    auto& state = p.getValueTreeState();
    if (auto* hpfPosition = state.getParameter (ControlIds::hpfPosition))
        hpfPositionAttachment = std::make_unique<ButtonControlAttachment> (*hpfPosition, hpfPositionButton, state.undoManager);

    // Other wrappers applied the Default preset in the processor's constructor.
    if (p.wrapperTypeName.equalsIgnoreCase ("AAX") && stateHadNoSettings)
    {
        p.presetFolder.setValueTreeState (&p.getValueTreeState());
        p.presetFolder.setUndoManager (&p.getUndoManager());
        p.presetFolder.loadDefaultPreset (p);
        panel.presetManager.refreshPresetName();
    }

    installEmbeddedTypeface();
    getLookAndFeel().setDefaultSansSerifTypeface (EmbeddedFaceHolder::getInstance()->typeface);

    guidePaths = MainMenu::buildGuidePaths();

    relayout (true);

    setUpButton (plotterButton, plotterLookAndFeel);
    addAndMakeVisible (graph);
    graph.followSampleRate();
    startTimer (helpTimer, 30);
    setUpButton (menuButton, menuLookAndFeel);
    setUpButton (hpfPositionButton, hpfPositionLookAndFeel);
    addAndMakeVisible (aboutWindow);
    aboutWindow.setVisible (false);
    startTimer (controlsTimer, 100);
    stampVersion();

    addMouseListener (&pressWatcher, true);
    setOpaque (true);   // paint fills the window black first

    // The help flag of the Default preset: stored 1 is off; missing or anything else is on.
    const auto stored = p.getDefaultPresetValue (ExtraKeys::tooltip, extraType);
    helpVisible.exchange ((int) stored - 1 == 0 ? 0.0f : 1.0f);
    repaint (helpBoxArea.toNearestInt());

    removeButtonKeyboardFocus (*this);
    storeHeightAndRelayout();

    // A host sizes its window, and Ardour sets its minimum for good, from the size the view has
    // when it is attached. The wide shape opens at the narrow shape's size and widens once the
    // window is on screen, so that the window can later be narrowed again.
    if (plotterButton.getToggleState() && p.wrapperType != juce::AudioProcessor::wrapperType_Undefined
        && p.wrapperType != juce::AudioProcessor::wrapperType_Standalone)
    {
        widenAfterAttach = true;
        const juce::ScopedValueSetter<bool> internal (sizingInternally, true);
        setSize (juce::roundToInt ((float) getHeight() * narrowWidth / designHeight), getHeight());
    }
}

PluginEditor::~PluginEditor()
{
    juce::PopupMenu::dismissAllActiveMenus();
    // Closed before it widened, the state still holds the wide size it opened with.
    if (! widenAfterAttach)
        storeShownSize();
    removeMouseListener (&pressWatcher);
    styleCornerResizer (false);
}

juce::Colour PluginEditor::groundColour()
{
    return juce::Colour (0xff30343a);
}

void PluginEditor::storeShownSize()
{
    // The drawn panel's size rather than the window's: a host may impose a window of another
    // ratio, and the stored ratio decides the shape the next window opens in.
    auto& p = *pluginProcessor;
    p.setExtraValue (contentArea.getWidth(), ExtraKeys::windowWidth, extraType);
    p.setExtraValue (contentArea.getHeight(), ExtraKeys::windowHeight, extraType);
    p.setExtraValue ((int) plotterButton.getToggleState() + 1, ExtraKeys::plotter, extraType);
}

float PluginEditor::designWidth() const noexcept
{
    return plotterButton.getToggleState() ? wideWidth : wideWidth - analyserWidth;
}

//==============================================================================
void PluginEditor::applyEditorSize (bool fromStoredSize)
{
    auto& p = *pluginProcessor;

    float plotter = (float) (extraInt (p, ExtraKeys::plotter) - 1);
    if (plotter < 0.0f || plotter > 1.0f)
        plotter = plotterButton.getToggleState() ? 1.0f : 0.0f;

    if (fromStoredSize)
    {
        const float w = extraFloat (p, ExtraKeys::windowWidth), h = extraFloat (p, ExtraKeys::windowHeight);
        if (std::isfinite (w) && std::isfinite (h) && w > 1.0f && h > 1.0f)
        {
            const float r = w / h;
            plotter = std::abs (r - narrowWidth / designHeight) > std::abs (r - wideWidth / designHeight) ? 1.0f : 0.0f;
        }
    }

    p.setExtraValue ((int) plotter + 1, ExtraKeys::plotter, extraType);
    plotterButton.setToggleState (plotter != 0.0f, juce::dontSendNotification);

    const float d = designWidth();
    p.editorDesignWidth = d;

    const auto area = getDisplayUserArea();
    const float ratio = d / designHeight;
    const int fit = (int) juce::jmin (0.9f * (float) area.getWidth() / ratio, 0.9f * (float) area.getHeight());
    const int lo = juce::jmin (689, fit);

    // A stored height that is not a finite number counts as none; any other is brought into the
    // fitting range before it becomes an int.
    const float storedHeight = extraFloat (p, ExtraKeys::windowHeight);
    int height = lo;
    if (std::isfinite (storedHeight) && storedHeight > 1.0f)
        height = (int) juce::jlimit ((float) lo, (float) juce::jmax (lo, fit), storedHeight);

    const int width = (int) std::round ((float) height * ratio);

    p.setExtraValue (width, ExtraKeys::windowWidth, extraType);
    p.setExtraValue (height, ExtraKeys::windowHeight, extraType);

    if (auto* sizeConstrainer = getConstrainer())
        sizeConstrainer->setFixedAspectRatio ((double) juce::jmax (ratio, 0.0f));

    setBounds (getX(), getY(), width, height);
    repaint();
}

PluginEditor::SizeLimits PluginEditor::limitsFor (float d, juce::Rectangle<int> userArea)
{
    // The same fit as the window's size: on a display too short for the design height the lower
    // limits shrink together, so that both hold at the fixed ratio.
    const float ratio = d / designHeight;
    const int fit = (int) juce::jmin (0.9f * (float) userArea.getWidth() / ratio, 0.9f * (float) userArea.getHeight());
    SizeLimits l;
    l.maxH = juce::jmax (1, fit);
    l.minH = juce::jmin (689, l.maxH);
    l.maxW = juce::jmax (1, juce::roundToInt ((float) l.maxH * ratio));
    l.minW = juce::jlimit (1, l.maxW, juce::roundToInt ((float) l.minH * ratio));
    return l;
}

void PluginEditor::updateResizeLimits()
{
    setResizable (true, true);
    const auto area = getDisplayUserArea();
    lastDisplayArea = area;

    const auto l = limitsFor (designWidth(), area);
    setResizeLimits (l.minW, l.minH, l.maxW, l.maxH);

    if (panel.getParentComponent() != this)
        addAndMakeVisible (panel);
    else
        panel.setVisible (true);
}

juce::Rectangle<int> PluginEditor::getDisplayUserArea() const
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    if (const auto* display = displays.getDisplayForRect (localAreaToGlobal (getLocalBounds())))
        return display->userArea;
    if (const auto* primary = displays.getPrimaryDisplay())
        return primary->userArea;
    return { 0, 0, 1920, 1080 };
}

void PluginEditor::relayout (bool fromStoredSize)
{
    const juce::ScopedValueSetter<bool> internal (sizingInternally, true);
    applyEditorSize (fromStoredSize);
    updateResizeLimits();
    // The one-pixel nudge makes resized run even when the size comes out unchanged.
    setBounds (getX(), getY(), getWidth() + 1, getHeight() + 1);
    applyEditorSize (fromStoredSize);
}

void PluginEditor::storeHeightAndRelayout()
{
    pluginProcessor->setExtraValue (getHeight(), ExtraKeys::windowHeight, extraType);
    relayout (false);
    repaint();
}

void PluginEditor::parentHierarchyChanged()
{
    if (widenAfterAttach && getPeer() != nullptr && ! isTimerRunning (widenTimer))
        startTimer (widenTimer, 50);
}

void PluginEditor::moved()
{
    const auto area = getDisplayUserArea();
    if (area != lastDisplayArea)
        updateResizeLimits();
}

//==============================================================================
void PluginEditor::placeButton (int x, int y, int w, int h, juce::Button& button, LAFs::ButtonLAF& laf,
                                float imageX, float imageY, float imageW, float imageH)
{
    const auto c = contentArea;
    const float sx = 0.5f * (float) c.getWidth() / designWidth(), sy = 0.5f * (float) c.getHeight() / designHeight;
    button.setBounds (c.getX() + (int) ((float) x * sx), c.getY() + (int) ((float) y * sy),
                      (int) ((float) w * sx), (int) ((float) h * sy));
    laf.setImageGeometry ((float) button.getWidth(), (float) button.getHeight(),
                                  imageW * sx, imageH * sy, imageX * sx, imageY * sy);
}

void PluginEditor::setUpButton (juce::Button& button, LAFs::ButtonLAF& laf)
{
    button.setClickingTogglesState (true);
    button.setLookAndFeel (&laf);
    button.addListener (this);
    addAndMakeVisible (button);
}

void PluginEditor::setMainControlsVisible (bool visible)
{
    for (auto* c : std::initializer_list<juce::Component*> { &menuButton, &panel, &graph, &plotterButton, &hpfPositionButton })
        c->setVisible (visible);
}

void PluginEditor::removeButtonKeyboardFocus (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* button = dynamic_cast<juce::Button*> (child))
            button->setWantsKeyboardFocus (false);
        removeButtonKeyboardFocus (*child);
    }
}

void PluginEditor::stampVersion()
{
    pluginProcessor->setExtraValue ("2.1.0", ExtraKeys::version, extraType);
}

std::function<std::vector<double>()> PluginEditor::makeResponseProvider()
{
    return IRGraph::responseProviderFor (*pluginProcessor);
}

void PluginEditor::resized()
{
    const float d = designWidth();
    pluginProcessor->editorDesignWidth = d;

    // One scale for both axes: the largest area of the design ratio that fits, centred. A size of
    // the ratio fills the window; one a host imposes leaves strips beside the panel.
    const int windowW = getWidth(), windowH = getHeight();
    const float scale = juce::jmin ((float) windowW / d, (float) windowH / designHeight);
    const int cw = juce::jlimit (0, windowW, juce::roundToInt (d * scale));
    const int ch = juce::jlimit (0, windowH, juce::roundToInt (designHeight * scale));
    // Within a pixel of the ratio (the rounding of a size of the ratio) the window is filled.
    contentArea = (windowW - cw <= 1 && windowH - ch <= 1) ? getLocalBounds()
                                                           : juce::Rectangle<int> ((windowW - cw) / 2, (windowH - ch) / 2, cw, ch);
    const int x0 = contentArea.getX(), y0 = contentArea.getY(), w = contentArea.getWidth(), h = contentArea.getHeight();

    panel.setBounds (x0, y0, (int) ((float) w * narrowWidth / d), h);

    if (w > h)
        aboutWindow.setBounds (x0 + (int) (0.25f * (float) w), y0 + (int) (0.25f * (float) h), (int) (0.5f * (float) w), (int) (0.5f * (float) h));
    else
        aboutWindow.setBounds (x0, y0 + (int) (0.25f * (float) h), w, (int) (0.5f * (float) h));

    for (const auto& row : buttonTable())
        placeButton (row.x, row.y, row.w, row.h, this->*row.button, this->*row.lookAndFeel, 0.0f, 0.0f, 0.0f, 0.0f);

    // In the narrow shape this lies just outside the window, beyond any strip.
    const int graphX = x0 + (int) ((float) w * narrowWidth / d);
    graph.setBounds (plotterButton.getToggleState() ? graphX : juce::jmax (graphX, windowW), y0,
                     (int) ((float) w * analyserWidth / d), h);

    // A resize by the user (the corner, the host's window) is kept at once: the host may save the
    // session while the window is hidden rather than closed.
    if (! sizingInternally && ! widenAfterAttach)
        storeShownSize();

    styleCornerResizer (true);
}

void PluginEditor::styleCornerResizer (bool attach)
{
    // JUCE places its 18-pixel corner over the bottom-right of the window, where the narrow shape's
    // help box reaches; the grip draws only in the part the box leaves free.
    const auto c = contentArea.toFloat();
    const float w = c.getWidth(), h = c.getHeight(), d = designWidth();
    const juce::Rectangle<float> box { c.getX() + w * 32.5f / d + 2.0f, c.getY() + h * 648.0f / designHeight + 2.0f,
                                       juce::jmax (w * 335.0f / d - 4.0f, 0.0f), juce::jmax (h * 38.0f / designHeight - 4.0f, 0.0f) };
    cornerGrip.setFreeCorner (CornerGrip::freeCornerFor (getLocalBounds(), 18.0f, box, 2.0f));

    for (auto* child : getChildren())
        if (auto* corner = dynamic_cast<juce::ResizableCornerComponent*> (child))
        {
            corner->setLookAndFeel (attach ? &cornerGrip : nullptr);
            corner->repaint();
        }
}

//==============================================================================
void PluginEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);

    if (aboutWindow.showRequest != 0)
    {
        if (backdrop.isValid() && ! g.isClipEmpty())
            g.drawImage (backdrop, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
        g.setColour (veilColour.withAlpha (0.2f));
        g.fillAll();
    }

    // The strips a window of another ratio leaves beside the panel.
    juce::RectangleList<int> strips (getLocalBounds());
    strips.subtract (contentArea);
    if (! strips.isEmpty())
    {
        g.setColour (groundColour());
        g.fillRectList (strips);
    }

    const auto c = contentArea.toFloat();
    const float w = c.getWidth(), h = c.getHeight(), d = designWidth();
    helpBoxArea = { c.getX() + w * 32.5f / d, c.getY() + h * 648.0f / designHeight, w * 335.0f / d, h * 38.0f / designHeight };
}

void PluginEditor::drawMessageBox (juce::Graphics& g, const juce::String& text, float textOpacity)
{
    const auto box = helpBoxArea;
    const juce::Rectangle<float> r { box.getX() + 2.0f, box.getY() + 2.0f,
                                     juce::jmax (box.getWidth() - 4.0f, 0.0f), juce::jmax (box.getHeight() - 4.0f, 0.0f) };
    const float shownHeight = (float) contentArea.getHeight();
    const float corner = shownHeight * 0.003f;

    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (r, corner);
    g.setColour (juce::Colour (0xff555555));
    g.setOpacity (0.7f);
    g.drawRoundedRectangle (r, corner, 1.0f);
    g.setOpacity (1.0f);

    g.setColour (juce::Colours::white);
    g.setOpacity (textOpacity);
    g.setFont (juce::Font (shownHeight * 15.0f / designHeight, juce::Font::plain));
    g.drawFittedText (text, helpTextArea (box), juce::Justification::centred, 2, HelpText::boxMinimumHorizontalScale);
    g.setOpacity (1.0f);
}

juce::Rectangle<int> PluginEditor::helpTextArea (juce::Rectangle<float> box)
{
    // The text used to start at 1.1 times the box's x, which put it against the left border once a
    // long text was squeezed to the full width.
    return juce::Rectangle<float> (box.getX() + 0.025f * box.getWidth(), box.getY(), 0.95f * box.getWidth(), box.getHeight()).toNearestInt();
}

void PluginEditor::paintOverChildren (juce::Graphics& g)
{
    helpBoxDrawnVisible = helpVisible.load();
    // While the about window is up the controls the box explains are hidden, and so is the box.
    if (helpBoxDrawnVisible != 0.0f && ! aboutWindow.isVisible())
        drawMessageBox (g, helpText, 1.0f);

    if (panel.huntingActive)
        drawMessageBox (g, "FREQUENCY HUNTING MODE", panel.huntingBlinkAlpha);

    // The boxes are drawn over every child, the fade included: they fade with the rest.
    if (const auto fade = transition.getFadeAlpha(); fade > 0.0f && transition.isVisible())
    {
        g.setColour (juce::Colours::black.withAlpha (fade));
        g.fillRect (helpBoxArea);
    }
}

void PluginEditor::updateHelpText (juce::String name)
{
    using namespace ControlIds;
    const std::pair<const char*, const char*> selectors[] = {
        { eq1StepFreq, eq1Freq }, { eq2StepFreq, eq2Freq }, { eq3StepFreq, eq3Freq }, { eq4StepFreq, eq4Freq },
    };
    for (const auto& [selector, knob] : selectors)
        if (name == selector)
            name = knob;

    if (name.isEmpty())
        return;
    helpSubject = name;

    // This runs every 30 ms: the box is repainted only when its text changes (a knob being turned
    // changes it, the mouse resting on the knob does not).
    auto text = pluginProcessor->getHelpText (name);
    if (text == helpText)
        return;
    helpText = std::move (text);
    repaint (helpBoxArea.toNearestInt());
}

//==============================================================================
void PluginEditor::mouseDown (const juce::MouseEvent& e)
{
    aboutWindow.handleWindowPress();

    if (e.originalComponent != nullptr)
        lastPressedName = e.originalComponent->getName();

    focusKeeper.userActed();
}

void PluginEditor::mouseUp (const juce::MouseEvent&)
{
    // A click may have opened a text field.
    focusKeeper.userActed();
}

void PluginEditor::mouseDoubleClick (const juce::MouseEvent&)
{
    focusKeeper.userActed();
}

// Events on the editor itself reach its handlers directly.
void PluginEditor::PressWatcher::mouseDown (const juce::MouseEvent& e)
{
    if (e.eventComponent != &editor)
        editor.mouseDown (e);
}

void PluginEditor::PressWatcher::mouseUp (const juce::MouseEvent& e)
{
    if (e.eventComponent != &editor)
        editor.mouseUp (e);
}

void PluginEditor::PressWatcher::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (e.eventComponent != &editor)
        editor.mouseDoubleClick (e);
}

int PluginEditor::getControlParameterIndex (juce::Component& component)
{
    if (auto* parameter = pluginProcessor->getValueTreeState().getParameter (component.getName()))
        return parameter->getParameterIndex();
    return -1;
}

void PluginEditor::buttonClicked (juce::Button* button)
{
    if (button == &menuButton)
    {
        showMenu();
    }
    else if (button == &plotterButton)
    {
        // The window changes shape behind the fade's black moment; the overlay is wide enough for
        // either shape.
        transition.setAlwaysOnTop (true);   // over JUCE's corner resizer too
        addAndMakeVisible (transition);
        transition.setBounds (0, 0, 4 * getWidth(), getHeight());
        transition.start ([this] { onTransitionMidpoint(); });
        pluginProcessor->setExtraValue ((int) plotterButton.getToggleState() + 1, ExtraKeys::plotter, extraType);
    }
}

void PluginEditor::onTransitionMidpoint()
{
    // The height stays and the width follows the new ratio.
    pluginProcessor->setExtraValue (getHeight(), ExtraKeys::windowHeight, extraType);
    relayout (false);
    // Setting the resize limits gave JUCE's corner resizer a new component on top; the fade stays over it.
    transition.toFront (false);
    startTimer (settleTimer, 100);
}

//==============================================================================
void PluginEditor::showMenu()
{
    MainMenu::showAsync (*this, popupMenuLookAndFeel, panel.isLabelOptionOn(), helpVisible.load() != 0.0f,
                         [this] (int id) { handleMenuResult (id); });
}

void PluginEditor::handleMenuResult (int id)
{
    MainMenu::EditorHooks hooks;
    hooks.showAbout = [this] { showAbout(); };
    hooks.storeEditorSize = [this] { panel.storeEditorSize (contentArea.getWidth(), contentArea.getHeight()); };
    hooks.showLabelOption = [this] (int option) { panel.setLabelOption (option); };
    hooks.labelsOn = panel.isLabelOptionOn();
    hooks.repaintHelpBox = [this] { repaint (helpBoxArea.toNearestInt()); };
    // The panel as drawn, not the window: a host may impose a window of another ratio, and the
    // stored ratio decides the shape the next window opens in.
    hooks.width = (float) contentArea.getWidth();
    hooks.height = (float) contentArea.getHeight();
    hooks.plotterOn = plotterButton.getToggleState();

    MainMenu::handleResult (id, *pluginProcessor, guidePaths, helpVisible, hooks);
}

void PluginEditor::showAbout()
{
    // The snapshot is taken while the controls are still shown; timer 0 then swaps them for the
    // about window.
    backdrop = VersionWindowGui::makeBlurredBackdrop (*this);
    aboutWindow.setVisible (false);
    setMainControlsVisible (aboutWindow.showRequest == 0);
    aboutWindow.showRequest = 1;
}

void PluginEditor::timerCallback (int timerId)
{
    if (timerId == controlsTimer)
    {
        // After a preset load or an A/B swap the panel follows the loaded state.
        auto& browser = panel.presetManager;
        if (browser.presetLoaded != 0)
        {
            panel.syncSteppedSliders();
            browser.presetLoaded = 0;
            panel.followMeterMode (extraInt (*pluginProcessor, ExtraKeys::ioMeterMode) == 2);
            browser.resetModifiedState();
            graph.applyStoredRange();
            storeHeightAndRelayout();
        }

        if (aboutWindow.showRequest != aboutWindow.shownState)
        {
            aboutWindow.setVisible (aboutWindow.showRequest != 0);
            setMainControlsVisible (aboutWindow.showRequest == 0);
            aboutWindow.shownState = aboutWindow.showRequest;
            repaint();
        }

        const float hammer = pluginProcessor->getMainChain().hammerMirror.get();
        if (hammer != (float) lastHammerMirror)
        {
            hpfPositionLookAndFeel.setHoldOverlay (hammer == 0.0f);
            hpfPositionButton.repaint();
            lastHammerMirror = (int) hammer;
        }
    }
    else if (timerId == helpTimer)
    {
        graph.followSampleRate();

        // Another window of the process may have switched the help box.
        if (helpVisible.load() != helpBoxDrawnVisible)
            repaint (helpBoxArea.toNearestInt());

        const auto mouse = getMouseXYRelative();
        const bool buttonHeld = juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown();
        auto* under = getComponentAt (mouse);

        if (under != nullptr && ! buttonHeld)
            updateHelpText (under->getName());
        else
            updateHelpText ({});

        // While a knob is dragged the box keeps describing it.
        if (buttonHeld)
            updateHelpText (lastPressedName);
    }
    else if (timerId == widenTimer)
    {
        stopTimer (widenTimer);
        widenAfterAttach = false;
        relayout (false);
    }
    else if (timerId == settleTimer)
    {
        repaint();
        const int interval = getTimerInterval (settleTimer);
        stopTimer (settleTimer);
        if (interval <= 125)
            startTimer (settleTimer, interval + 1);
    }
}
