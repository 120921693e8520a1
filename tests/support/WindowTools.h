#pragma once

// Helpers for tests that meet windows as a user does: screenshots under the build folder, the
// warning boxes the plug-in opens, and mouse presses synthesised through a window's peer.

#include <juce_gui_basics/juce_gui_basics.h>

namespace WindowTools
{
    /** Writes image as a PNG into the screenshots folder of the working directory (the build's test
        folder under ctest); returns the file. */
    inline juce::File writeScreenshot (const juce::Image& image, const juce::String& name)
    {
        const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile ("screenshots");
        folder.createDirectory();
        auto file = folder.getChildFile (name);
        file.deleteFile();
        juce::FileOutputStream out (file);
        if (out.openedOk())
            juce::PNGImageFormat().writeImageToStream (image, out);
        return file;
    }

    /** True when a and b have the same size and every pixel alike. */
    inline bool samePixels (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds())
            return false;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;

        return true;
    }

    /** The texts of every open "WARNING" box, in desktop order. */
    inline juce::StringArray openWarningTexts()
    {
        juce::StringArray texts;
        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* dialog = dynamic_cast<juce::DialogWindow*> (desktop.getComponent (i)))
                if (dialog->getName() == "WARNING")
                    if (auto* label = dynamic_cast<juce::Label*> (dialog->getContentComponent()))
                        texts.add (label->getText());

        return texts;
    }

    /** Closes every open "WARNING" box and waits until they are gone. */
    inline void closeWarningBoxes()
    {
        auto& desktop = juce::Desktop::getInstance();
        juce::Array<juce::Component::SafePointer<juce::Component>> open;

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* dialog = dynamic_cast<juce::DialogWindow*> (desktop.getComponent (i)))
                if (dialog->getName() == "WARNING")
                    open.add (dialog);

        for (auto& dialog : open)
            if (dialog != nullptr)
                dialog->exitModalState (0);

        for (int i = 0; i < 200; ++i)
        {
            bool anyLeft = false;
            for (auto& dialog : open)
                anyLeft = anyLeft || dialog != nullptr;

            if (! anyLeft)
                break;

            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        }
    }

    /** A left press and release at a point of a component on the desktop, through its peer. The
        pointer itself moves there too, since hover tests read the live pointer position. */
    inline void clickAt (juce::Component& onDesktop, juce::Point<int> position)
    {
        juce::Desktop::setMousePosition (onDesktop.localPointToGlobal (position));

        auto* peer = onDesktop.getPeer();
        jassert (peer != nullptr);

        const auto p = position.toFloat();
        const auto time = juce::Time::currentTimeMillis();
        const auto none = juce::ModifierKeys();
        const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        constexpr auto pressure = juce::MouseInputSource::defaultPressure;
        constexpr auto orientation = juce::MouseInputSource::defaultOrientation;
        const auto mouse = juce::MouseInputSource::InputSourceType::mouse;

        peer->handleMouseEvent (mouse, p, none, pressure, orientation, time);
        peer->handleMouseEvent (mouse, p, left, pressure, orientation, time + 1);
        peer->handleMouseEvent (mouse, p, none, pressure, orientation, time + 2);
    }
}
