#pragma once

#include <cstdarg>

#include "core/Map.h"
#include "data/Box2F.h"
#include "data/ColorRGBA8.h"
#include "data/Point2F.h"
#include "GUI/HoldTracker.h"

// The base of every GUI element: geometry relative to the parent (position,
// depth, rotation, scale, bounds), the shared look (colour, optional outline
// and fill of the bounds, font, sprite resource file, four interface
// sounds), the interaction flags, the named transitions and the handlers the
// GUI manager calls. Widgets are made by the GUI manager's factory and
// initialised by the container that reads their specification:
//     Widget* widget = creator();             // uninitialised
//     widget->Init(name, container, spec);    // reads the keys below
// and are destroyed only through the GUI manager's destroy queue.
//
// Specification keys (all optional): "Visible", "Enabled",
// "PointTestEnabled", "PointTestPerPixel", "CanDrag", "CanHaveFocus",
// "CanChangeFocus", "Position" (absolute) or "PositionOffset" (relative),
// "Depth" or "DepthOffset", "Rotation", "Bounds", "DragArea",
// "DragBufferArea", "HoldStartDelay", "HoldIntervalDuration",
// "SpriteResourceFilename", "Font", "MouseOverSound", "PressSound",
// "InvalidPressSound", "ClickSound" and their "...Enabled" flags,
// "ClipArea", "AncestorClippingIgnore", "MouseScrollCoefficient",
// "MouseScrollEnabled", "Transitions", "BoundsDraw", "BoundsColor",
// "BoundsFilledDraw", "BoundsFilledColor".

namespace Ambrel
{
    class Font;
    class JSONValue;
    class Sound;
    class WidgetTransition;
    struct GUIMouse;

    class Widget
    {
    public:
        enum Direction
        {
            DIRECTION_UP = 0,
            DIRECTION_DOWN = 1,
            DIRECTION_LEFT = 2,
            DIRECTION_RIGHT = 3,
            DIRECTION_COUNT = 4
        };

        Widget();

        // Group 1: life and drawing.
        virtual ~Widget();
        virtual bool Init(const char* name, Widget* parent, JSONValue* specification);
        virtual bool Init(const char* name, Widget* parent);
        virtual void Deinit();
        virtual void Update(int t);
        virtual void DrawBegin();
        virtual void Draw();
        virtual void DrawEnd();
        virtual void DestroyPendingSet();
        virtual bool DestroyPendingCheck();

        // Group 2: state and names.
        virtual bool VisibleCheck();
        virtual void VisibleSet(bool on);
        virtual bool EnabledCheck();
        virtual void EnabledSet(bool on);
        virtual const char* NameGet();
        virtual const char* TypeNameGet();

        // Group 3.
        virtual Widget* ParentGet();
        virtual void ParentSet(Widget* parentNew);
        virtual void OnLanguageChange();

        // Group 4: hit tests (point in the parent's space; local point in own space).
        virtual Widget* PointTest(const Point2F& point);
        virtual bool PointTestEnabledCheck();
        virtual void PointTestEnabledSet(bool on);
        virtual bool PointTestPerPixelGet();
        virtual void PointTestPerPixelSet(bool on);
        virtual bool PointTestPixel(const Point2F& localPoint);

        // Group 5: children (none here).
        virtual Widget* ChildGet(int index);
        virtual int ChildCountGet();
        virtual bool ChildRemoveAt(int index);

        // Group 6: handlers called by the GUI manager.
        virtual void OnMouseDown();
        virtual void OnMouseUp();
        virtual void OnDoubleClick();
        virtual void OnClick();
        virtual void OnMouseOver();
        virtual void OnMouseOut();
        virtual void OnDrag();
        virtual void OnDragEnd();
        virtual void OnHold(int count);
        virtual void OnRightMouseDown();
        virtual void OnRightMouseUp();
        virtual void OnRightClick();
        virtual void OnMouseScroll(int amount);
        virtual void OnFocusGain();
        virtual void OnFocusLose();
        virtual void PointerRecordsForget();
        virtual void OnGamepadFocusGain(bool playSound);
        virtual void OnGamepadPress();
        virtual void OnGamepadRelease();
        virtual void OnGamepadClick();
        virtual void OnRemoveBegin();
        virtual void OnRemoveEnd();

        // Group 7: geometry.
        virtual Point2F PositionGet();
        virtual void PositionSet(const Point2F& positionNew);
        virtual void PositionAbsoluteSet(const Point2F& positionNew);
        virtual void BoundsSet(int x, int y, int width, int height);
        virtual void BoundsSet(const Box2F& boundsNew);
        virtual Box2F BoundsGet();
        virtual float DepthGet();
        virtual float DepthAbsoluteGet();
        virtual void DepthSet(float depthNew);
        virtual void DepthAbsoluteSet(float depthNew);

        // Group 8: dragging and clipping.
        virtual void CanDragSet(bool on);
        virtual bool CanDragGet();
        virtual Box2F DragAreaGet();
        virtual Box2F DragBufferAreaGet();
        virtual void ClipAreaSet(const Box2F& area);
        virtual Box2F ClipAreaGet();
        virtual Box2F ClipAreaEffectiveGet(bool ignoreAncestors);
        virtual void ClipAreaClear();
        virtual bool ClipAreaCheck();
        virtual bool AncestorClippingIgnoreGet();
        virtual void AncestorClippingIgnoreSet(bool on);

        // Group 9: hold repeat.
        virtual int HoldStartDelayGet();
        virtual void HoldStartDelaySet(int milliseconds);
        virtual int HoldIntervalDurationGet();
        virtual void HoldIntervalDurationSet(int milliseconds);

        // Group 10: inherited resources (own value, else the parent's).
        virtual const char* SpriteResourceFilenameGet();
        virtual void SpriteResourceFilenameSet(const char* filename);
        virtual void FontSet(Font* fontNew);
        virtual Font* FontGet();
        virtual void MouseOverSoundSet(Sound* sound);
        virtual Sound* MouseOverSoundGet();
        virtual bool MouseOverSoundEnabledGet();
        virtual void MouseOverSoundEnabledSet(bool on);
        virtual void PressSoundSet(Sound* sound);
        virtual Sound* PressSoundGet();
        virtual bool PressSoundEnabledGet();
        virtual void PressSoundEnabledSet(bool on);
        virtual void InvalidPressSoundSet(Sound* sound);
        virtual Sound* InvalidPressSoundGet();
        virtual bool InvalidPressSoundEnabledGet();
        virtual void InvalidPressSoundEnabledSet(bool on);
        virtual void ClickSoundSet(Sound* sound);
        virtual Sound* ClickSoundGet();
        virtual bool ClickSoundEnabledGet();
        virtual void ClickSoundEnabledSet(bool on);

        // Group 11: script tables and focus.
        // A new buffer holding this widget's Lua table path with room for
        // extra more bytes (the caller frees it), or null without a name.
        virtual char* EventHandlerTableBuild(int extra);
        virtual const char* ScriptPathGet();
        virtual void EventChildSet(Widget* child);
        virtual Widget* EventChildGet();
        virtual Widget* FocusableAncestorGet();

        // Group 12: focus.
        virtual bool CanHaveFocusGet();
        virtual void CanHaveFocusSet(bool on);
        virtual bool CanChangeFocusGet();
        virtual void CanChangeFocusSet(bool on);
        virtual bool CanHaveFocusDefaultGet();
        virtual bool CanChangeFocusDefaultGet();
        virtual bool FocusCheck();

        // Group 13.
        virtual bool ScrollConsumeCheck();
        virtual bool MouseOverCheck(GUIMouse* pointer);
        virtual bool MouseOverSubtreeCheck(GUIMouse* pointer);
        virtual bool DescendantCheck(Widget* widget);
        virtual bool DeleteOnDestroyCheck();

        // Group 14: named transitions.
        virtual void TransitionStart(const char* transitionName);
        virtual bool TransitionActiveCheck();
        virtual void TransitionFinish();

        // Group 15: look.
        virtual bool BoundsDrawGet();
        virtual void BoundsDrawSet(bool on);
        virtual ColorRGBA8 BoundsColorGet();
        virtual void BoundsColorSet(const ColorRGBA8& colorNew);
        virtual bool BoundsFilledDrawGet();
        virtual void BoundsFilledDrawSet(bool on);
        virtual ColorRGBA8 BoundsFilledColorGet();
        virtual void BoundsFilledColorSet(const ColorRGBA8& colorNew);
        virtual float RotationGet();
        virtual void RotationSet(float rotationNew);
        virtual Point2F ScaleGet();
        virtual void ScaleSet(const Point2F& scaleNew);
        virtual ColorRGBA8 ColorGet();
        virtual void ColorSet(const ColorRGBA8& colorNew);

        // Group 16.
        virtual void MouseScrollCoefficientSet(float coefficient);
        virtual float MouseScrollCoefficientGet();
        virtual void MouseScrollEnabledSet(bool on);
        virtual bool MouseScrollEnabledGet();
        virtual bool PressedCheck();
        virtual void TransitionsRecompute();
        virtual Widget* NeighbourGet(int direction);
        virtual void NeighbourSet(int direction, Widget* widget);
        virtual Point2F DragOffsetGet();

        // Group 17: scripting and class defaults.
        virtual bool ScriptTableCreateCheck();
        virtual bool ScriptEventsCheck();
        virtual bool MouseOverSoundEnabledDefaultGet();
        virtual bool PressSoundEnabledDefaultGet();
        virtual bool InvalidPressSoundEnabledDefaultGet();
        virtual bool ClickSoundEnabledDefaultGet();
        // Calls the Lua function <script path>.<event>(arguments) when GUI
        // scripting is on and the function exists; true when it was called.
        virtual bool EventScriptCall(const char* event, const char* argumentFormat, ...);
        virtual bool VEventScriptCallF(const char* event, const char* argumentFormat, va_list arguments);

        // Reports (the layer viewer's "state" line): writes the widget's
        // value as one text without blanks outside quotes, for example a
        // number "25.00", a point "0.50,-0.25", "on" or a quoted name or text
        // made with ValueTextQuote; false (and nothing written) when the
        // widget carries no value. Widget classes that hold a value override it.
        virtual bool ValueTextGet(char* buffer, int bufferSize);

        // Non-virtual.
        // The text in double quotes, with double quotes, backslashes and
        // control characters escaped (\n, \t, \xHH), cut to fit; "-" for null.
        static void ValueTextQuote(const char* text, char* buffer, int bufferSize);
        // Sum of the positions (with transition offsets) of this widget and
        // its ancestors.
        Point2F AbsolutePositionGet();
        // Own flag only.
        bool DestroyPendingGet() const { return destroyPending; }
        // The name without a virtual call (for look-ups by path, which
        // scripts make on every call).
        const char* NameOwnGet() const { return name; }
        // Adds a named transition (owned); an existing name is kept and the
        // new transition is refused (false, the caller still owns it).
        bool TransitionAdd(const char* transitionName, WidgetTransition* transitionNew);
        // Takes input now: alive, visible and enabled with its ancestors, no
        // blocking transition on it or an ancestor, and the GUI allows input.
        bool InputAcceptCheck();
        // A transition runs on this widget or one of its ancestors.
        bool TransitionRunningCheck();
        // The running transition (null when none applies).
        WidgetTransition* TransitionGet() const { return transition; }
        WidgetTransition* TransitionFind(const char* transitionName);
        // The bounds in GUI-area coordinates (positions and scales of the
        // ancestors applied, rotation ignored).
        Box2F ScreenBoundsGet();
        bool DoubleClickCheck() const { return doubleClick; }
        void DoubleClickSet(bool on) { doubleClick = on; }
        GUIMouse* LeftPressingMouseGet() const { return leftPressingMouse; }
        void LeftPressingMouseSet(GUIMouse* pointer) { leftPressingMouse = pointer; }
        GUIMouse* RightPressingMouseGet() const { return rightPressingMouse; }
        void RightPressingMouseSet(GUIMouse* pointer) { rightPressingMouse = pointer; }
        bool DraggingCheck() const { return dragging; }
        Widget* NextInDestroyQueueGet() const { return nextInDestroyQueue; }
        void NextInDestroyQueueSet(Widget* next) { nextInDestroyQueue = next; }
        // Its container is taking it out (its own children go, its leave
        // handlers and "OnDeinit" run); a second removal meanwhile is refused.
        bool RemovingCheck() const { return removing; }
        void RemovingSet(bool on) { removing = on; }
        // The own sound, without inheritance (null when inherited).
        Sound* OwnClickSoundGet() const { return clickSound; }

        // The overlap of two boxes (width and height 0 when they do not meet).
        static Box2F BoxIntersectionGet(const Box2F& a, const Box2F& b);

    protected:
        // Reads the common keys; called by Init(name, parent, spec).
        void SpecificationRead(JSONValue* specification);
        void TransitionsRead(JSONValue* transitionsValue);
        // Loads a sound named in the specification; null with the message.
        Sound* SpecificationSoundLoad(JSONValue* specification, const char* key);
        void SoundPlay(Sound* sound);
        // The defaults of the field table (no keys).
        void DefaultsSet(const char* nameNew, Widget* parentNew);
        // Drops the running transition, uncounting it.
        void TransitionDrop();
        // Reports a key that holds the wrong kind of JSON value; true when the
        // key is absent or of the expected type.
        bool KeyTypeCheck(JSONValue* specification, const char* key, int expectedType);
        void OwnedSoundsRelease();

        bool enabled;
        bool visible;
        bool dragging;
        bool canDrag;
        bool dragLimited;
        bool destroyPending;
        Widget* nextInDestroyQueue;
        bool removing;
        bool dragAreaIsParentBounds;
        bool pressed;
        bool canHaveFocus;
        bool canChangeFocus;
        bool clipAreaSet;
        bool ancestorClippingIgnore;
        char* spriteResourceFilename;
        bool fontOwned;
        Font* font;
        Sound* mouseOverSound;
        Sound* pressSound;
        Sound* invalidPressSound;
        Sound* clickSound;
        bool mouseOverSoundEnabled;
        bool pressSoundEnabled;
        bool invalidPressSoundEnabled;
        bool clickSoundEnabled;
        // The sounds this widget loaded itself (each released at Deinit).
        bool mouseOverSoundOwned;
        bool pressSoundOwned;
        bool invalidPressSoundOwned;
        bool clickSoundOwned;
        HoldTracker holdTracker;
        char* name;
        char* scriptPath;
        Widget* parent;
        Widget* eventChild;
        Point2F position;
        float depth;
        float rotation;
        Point2F scale;
        ColorRGBA8 color;
        Point2F dragOffset;
        Box2F bounds;
        Box2F dragArea;
        Box2F* dragBufferArea;
        Box2F ownDragBufferArea;
        Box2F clipArea;
        GUIMouse* leftPressingMouse;
        GUIMouse* rightPressingMouse;
        bool doubleClick;
        WidgetTransition* transition;
        bool transitionCounted;
        bool pointTestEnabled;
        bool pointTestPerPixel;
        Map<const char*, WidgetTransition*> transitions;
        bool transitionsReady;
        float mouseScrollCoefficient;
        bool mouseScrollEnabled;
        Widget* neighbours[DIRECTION_COUNT];
        bool boundsDraw;
        ColorRGBA8 boundsColor;
        bool boundsFilledDraw;
        ColorRGBA8 boundsFilledColor;
        // The pointer position at the last drag step.
        Point2F dragPointerLast;

    private:
        Widget(const Widget&);
        Widget& operator=(const Widget&);
    };

    // Makes an uninitialised widget of one registered type.
    typedef Widget* (*WidgetCreator)();
}
