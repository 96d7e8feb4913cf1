#pragma once

// The GUI without a window: the event manager, a data folder of layer files
// written by the test, the sprite manager and the GUI manager, with the
// combined mouse driven frame by frame. Widgets of the test type "Recorder"
// write every handler call to the event log ("Name:Event").

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../data/FileTestFolder.h"
#include "GUI/ContainerWidget.h"
#include "GUI/GUIManager.h"
#include "GUI/LayerWidget.h"
#include "GUI/Widget.h"
#include "core/EventManager.h"
#include "core/Memory.h"
#include "data/FileManager.h"
#include "data/FileManagerStdio.h"
#include "graphics/Font.h"
#include "graphics/SpriteManager.h"
#include "input/Mouse.h"
#include "input/MouseManager.h"

namespace GUITest
{
    inline std::vector<std::string>& EventLog()
    {
        static std::vector<std::string> log;
        return log;
    }

    inline std::string EventLogJoined()
    {
        std::string joined;
        for (const std::string& entry : EventLog())
            joined += (joined.empty() ? "" : " ") + entry;
        return joined;
    }

    // Hold repeats are logged only where a test asks for them.
    inline bool& HoldLogCheck()
    {
        static bool on = false;
        return on;
    }

    // Logs every handler; a click can run an action given by the test.
    class RecorderWidget : public Ambrel::Widget
    {
    public:
        const char* TypeNameGet() override { return "RecorderWidget"; }
        void OnMouseDown() override { Log("Down"); Widget::OnMouseDown(); }
        void OnMouseUp() override { Log("Up"); }
        void OnDoubleClick() override { Log("DoubleClick"); }
        void OnClick() override
        {
            Log("Click");
            if (clickAction)
                clickAction(this);
        }
        void OnMouseOver() override { Log("Over"); }
        void OnMouseOut() override { Log("Out"); }
        void OnHold(int count) override
        {
            if (HoldLogCheck())
                Log("Hold" + std::to_string(count));
        }
        void OnRightMouseDown() override { Log("RightDown"); }
        void OnRightMouseUp() override { Log("RightUp"); }
        void OnRightClick() override { Log("RightClick"); }
        void OnFocusGain() override { Log("FocusGain"); }
        void OnFocusLose() override { Log("FocusLose"); }
        void OnDrag() override { Log("Drag"); Widget::OnDrag(); }
        void OnDragEnd() override { Log("DragEnd"); }
        void OnGamepadFocusGain(bool playSound) override { Log(playSound ? "PadFocus" : "PadFocusQuiet"); }
        void OnGamepadPress() override { Log("PadPress"); }
        void OnGamepadClick() override { Log("PadClick"); }

        void (*clickAction)(RecorderWidget* self) = nullptr;

    private:
        void Log(const std::string& event) { EventLog().push_back(std::string(NameGet() ? NameGet() : "?") + ":" + event); }
    };

    inline Ambrel::Widget* RecorderCreate()
    {
        return AMBREL_NEW(Ambrel::HEAP_DEFAULT) RecorderWidget();
    }

    class GUIFixture : public testing::Test
    {
    protected:
        void SetUp() override
        {
            EventLog().clear();
            HoldLogCheck() = false;
            Ambrel::theEventManager.Init(Ambrel::HEAP_DEFAULT);
            fileManager.Init((folder.Get() + "/").c_str());
            previousFileManager = Ambrel::theFileManager;
            Ambrel::theFileManager = &fileManager;
            Ambrel::theSpriteManager.Init();
            MouseReset(Ambrel::theMouseCombined);
            for (Ambrel::Mouse& mouse : Ambrel::theMice)
                MouseReset(mouse);
        }

        void TearDown() override
        {
            Ambrel::theGUIManager.Deinit();
            Ambrel::theSpriteManager.Deinit();
            Ambrel::theFileManager = previousFileManager;
            fileManager.Deinit();
            Ambrel::theEventManager.Deinit();
            EventLog().clear();
        }

        // The GUI with the "Recorder" type registered as well.
        void GUIStart(bool touchMode = false)
        {
            Ambrel::theGUIManager.Init(touchMode, 5, false);
            Ambrel::theGUIManager.WidgetCreatorRegister("Recorder", &RecorderCreate);
        }

        // Writes GUI/<layer>/Widgets.json (and an empty sprite file).
        void LayerWrite(const std::string& layer, const std::string& json)
        {
            folder.Write("Graphics/GUI/" + layer + "/Widgets.json", json);
            folder.Write("Graphics/GUI/" + layer + "/Sprites.json", "{}");
        }

        static void MouseReset(Ambrel::Mouse& mouse)
        {
            Ambrel::Mouse::Area area = {0, 0, 1024, 768};
            mouse.Init(Ambrel::Point2I(0, 0), area, true);
        }

        // One frame of the combined mouse at (x, y) with these buttons, then
        // the GUI update.
        void Frame(int x, int y, bool left, bool right = false, int t = 16)
        {
            PointerSet(Ambrel::theMouseCombined, x, y, left, right, false);
            Ambrel::theGUIManager.Update(t);
        }

        // One frame of the combined mouse at (x, y), buttons up, turning the
        // wheel by notches (positive away from the user, that is up).
        void WheelFrame(int x, int y, int notches, int t = 16)
        {
            Ambrel::Mouse& mouse = Ambrel::theMouseCombined;
            mouse.FrameStart();
            mouse.MotionTargetSet((float)x, (float)y);
            mouse.ButtonRawSet(Ambrel::Mouse::BUTTON_LEFT, false);
            mouse.ButtonRawSet(Ambrel::Mouse::BUTTON_RIGHT, false);
            mouse.touchPending = false;
            mouse.wheelPending += (float)notches;
            mouse.Update(true);
            Ambrel::theGUIManager.Update(t);
        }

        // A press and release at (x, y) over two frames.
        void Click(int x, int y, int t = 16)
        {
            Frame(x, y, true, false, t);
            Frame(x, y, false, false, t);
        }

        static void PointerSet(Ambrel::Mouse& mouse, int x, int y, bool left, bool right, bool touch)
        {
            mouse.FrameStart();
            mouse.MotionTargetSet((float)x, (float)y);
            mouse.ButtonRawSet(Ambrel::Mouse::BUTTON_LEFT, left);
            mouse.ButtonRawSet(Ambrel::Mouse::BUTTON_RIGHT, right);
            mouse.touchPending = touch;
            mouse.Update(true);
        }

        Ambrel::Widget* WidgetGet(const char* path) { return Ambrel::theGUIManager.WidgetGetByPath(path); }

        FileTestFolder folder;
        Ambrel::FileManagerStdio fileManager;
        Ambrel::FileManager* previousFileManager = nullptr;
    };

    // A font without images for layout tests: every character is a box
    // advance units wide from ascent above to descent below the baseline;
    // a blank advances blankWidth (a tab four times that) and, measured with
    // includeBlanks, adds a strip one unit high above the baseline. Drawing
    // counts the calls and remembers the last text.
    class MonoFont : public Ambrel::Font
    {
    public:
        explicit MonoFont(float advanceNew = 10.0f, float ascentNew = 8.0f, float descentNew = 2.0f, float lineSpacingNew = 12.0f,
                          float blankWidthNew = 5.0f)
            : advance(advanceNew), blankWidth(blankWidthNew)
        {
            ascent = ascentNew;
            descent = descentNew;
            lineSpacing = lineSpacingNew;
        }

        Ambrel::Box2F BoundsGet(const char* text, int byteCount, bool includeBlanks) override
        {
            float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f, pen = 0.0f;
            bool any = false;
            for (int i = 0; text && text[i] && i < byteCount; ++i)
            {
                unsigned char c = (unsigned char)text[i];
                if ((c & 0xC0) == 0x80)
                    continue;
                bool blank = (c == ' ') || (c == '\t');
                float step = blank ? (c == '\t' ? 4.0f * blankWidth : blankWidth) : advance;
                if (!blank || includeBlanks)
                {
                    float boxTop = blank ? -1.0f : -ascent;
                    float boxBottom = blank ? 0.0f : descent;
                    if (!any)
                    {
                        left = pen;
                        top = boxTop;
                        right = pen + step;
                        bottom = boxBottom;
                    }
                    left = std::min(left, pen);
                    top = std::min(top, boxTop);
                    right = std::max(right, pen + step);
                    bottom = std::max(bottom, boxBottom);
                    any = true;
                }
                pen += step;
            }
            return any ? Ambrel::Box2F(left, top, right - left, bottom - top) : Ambrel::Box2F();
        }
        Ambrel::Box2F BoundsGet(const char* text, bool includeBlanks) override { return BoundsGet(text, 0x7FFFFFFF, includeBlanks); }
        void Draw(const char* text, int, const Ambrel::Point2F&, const Ambrel::ColorRGBA8&, const Ambrel::Point2F&, float, float) override { Drawn(text); }
        void Draw(const char* text, const Ambrel::Point2F&, const Ambrel::Box2F&, const Ambrel::ColorRGBA8&, const Ambrel::Point2F&, float, float) override { Drawn(text); }
        void Draw(const char* text, const Ambrel::Point2F&, const Ambrel::ColorRGBA8&, const Ambrel::Point2F&, float, float) override { Drawn(text); }

        int drawCount = 0;
        std::string lastDrawn;

    private:
        void Drawn(const char* text)
        {
            ++drawCount;
            lastDrawn = text ? text : "";
        }

        float advance;
        float blankWidth;
    };
}
