/*
 * Implements the base GUI widget: a node in a parent-linked tree that keeps its position, depth,
 * rotation, scale, bounds and clip area in its parent's space, and that handles hit tests, drags,
 * presses, holds and sound cues for pointer and gamepad input. Init runs DefaultsSet, may build a
 * Lua table path, and then reads a JSON specification. Deinit frees the name, the script path, the
 * named transitions and any font or sounds the widget loaded itself. Each frame, Update advances
 * the active named transition, whose offsets feed PositionGet, RotationGet and ScaleGet, follows a
 * drag and drives the hold tracker. Fonts, sounds and the sprite filename fall back to the parent
 * when unset, while the visible, enabled and point-test flags are true only if every ancestor's
 * are too.
 */
#include "GUI/Widget.h"

#include "GUI/GUIManager.h"
#include "GUI/GUIMouse.h"
#include "GUI/LayerWidget.h"
#include "GUI/WidgetTransition.h"
#include "core/DebugOutput.h"
#include "core/Memory.h"
#include "core/StringUtility.h"
#include "data/FileManager.h"
#include "data/JSONValue.h"
#include "data/ScriptManager.h"
#include "graphics/FontManager.h"
#include "graphics/Screen.h"
#include "sound/Sound.h"
#include "sound/SoundManagerOpenAL.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace Ambrel
{
    namespace
    {
        const ColorRGBA8 colorWhite(255, 255, 255, 255);
        // Default fill for BoundsFilledDraw, restored by DefaultsSet and passed as the getter
        // default in SpecificationRead.
        const ColorRGBA8 boundsFilledColorDefault(58, 58, 58, 255);

        // Gives the type name with its article for KeyTypeCheck warnings; any type not listed
        // here, including null, reads as "null".
        const char* JSONTypeNameGet(int type)
        {
            switch (type)
            {
            case JSONValue::TYPE_BOOLEAN:
                return "a boolean";
            case JSONValue::TYPE_NUMBER:
                return "a number";
            case JSONValue::TYPE_STRING:
                return "a string";
            case JSONValue::TYPE_OBJECT:
                return "an object";
            case JSONValue::TYPE_ARRAY:
                return "an array";
            default:
                return "null";
            }
        }

        // The screen's game area, or the usual one before there is a screen.
        Box2F ScreenAreaGet()
        {
            // Only the size is read, and the returned area always starts at the origin.
            Point2I size = theScreen.GameSizeGet();
            if ((size.x <= 0) || (size.y <= 0))
                return Box2F(0.0f, 0.0f, 1024.0f, 768.0f);
            return Box2F(0.0f, 0.0f, (float)size.x, (float)size.y);
        }

        // An area moved into a child's space: position subtracted, divided by
        // the scale (a negative factor mirrors, a zero one leaves the axis).
        void AreaToOwnSpace(Box2F& area, const Point2F& position, const Point2F& scale)
        {
            // The position is removed first because scaling happens about the child's origin, not
            // the parent's.
            area.x -= position.x;
            area.y -= position.y;
            if (scale.x > 0.0f)
            {
                area.x /= scale.x;
                area.width /= scale.x;
            }
            else if (scale.x < 0.0f)
            {
                // Example with position (0,0) and x scale -2: an area at x 10 with width 20 covers
                // 10..30; dividing gives x -5 and width 10, then subtracting the width gives x
                // -15, so the mirrored span -15..-5 keeps a positive width.
                area.x /= scale.x;
                area.width /= -scale.x;
                area.x -= area.width;
            }
            if (scale.y > 0.0f)
            {
                area.y /= scale.y;
                area.height /= scale.y;
            }
            else if (scale.y < 0.0f)
            {
                area.y /= scale.y;
                area.height /= -scale.y;
                area.y -= area.height;
            }
        }

        // Recurses to the root first, so each level's position is multiplied by the combined scale
        // of its ancestors only. Example: a parent at (100,50) with scale 2 and a child at (10,5)
        // with scale 1 give origin (120,60) and scale (2,2). Rotation is not part of this
        // transform.
        void ScreenTransformGet(Widget* widget, Point2F* origin, Point2F* scale)
        {
            Widget* parent = widget->ParentGet();
            if (parent)
            {
                ScreenTransformGet(parent, origin, scale);
            }
            else
            {
                *origin = Point2F(0.0f, 0.0f);
                *scale = Point2F(1.0f, 1.0f);
            }
            Point2F position = widget->PositionGet();
            Point2F ownScale = widget->ScaleGet();
            // The position is scaled before the widget's own scale joins because the position is
            // expressed in the parent's space.
            origin->x += scale->x * position.x;
            origin->y += scale->y * position.y;
            scale->x *= ownScale.x;
            scale->y *= ownScale.y;
        }
    }

    // Only gives members starting values; the name, the transition map and the drag and clip areas
    // are filled in when Init runs DefaultsSet. dragBufferArea points at this object's own bounds,
    // so the drag buffer follows later bounds changes until a DragBufferArea key is read.
    Widget::Widget()
        : enabled(true), visible(true), dragging(false), canDrag(false), dragLimited(true), destroyPending(false),
          nextInDestroyQueue(nullptr), removing(false), dragAreaIsParentBounds(true), pressed(false), canHaveFocus(false),
          canChangeFocus(true), clipAreaSet(false), ancestorClippingIgnore(false), spriteResourceFilename(nullptr),
          fontOwned(false), font(nullptr), mouseOverSound(nullptr), pressSound(nullptr), invalidPressSound(nullptr),
          clickSound(nullptr), mouseOverSoundEnabled(false), pressSoundEnabled(false), invalidPressSoundEnabled(false),
          clickSoundEnabled(false), mouseOverSoundOwned(false), pressSoundOwned(false), invalidPressSoundOwned(false),
          clickSoundOwned(false), name(nullptr), scriptPath(nullptr), parent(nullptr), eventChild(nullptr),
          position(0.0f, 0.0f), depth(0.0f), rotation(0.0f), scale(1.0f, 1.0f), color(colorWhite),
          dragOffset(0.0f, 0.0f), dragBufferArea(&bounds), leftPressingMouse(nullptr), rightPressingMouse(nullptr),
          doubleClick(false), transition(nullptr), transitionCounted(false), pointTestEnabled(true),
          pointTestPerPixel(false), transitionsReady(false), mouseScrollCoefficient(1.0f), mouseScrollEnabled(true),
          boundsDraw(false), boundsColor(colorWhite), boundsFilledDraw(false), boundsFilledColor(boundsFilledColorDefault)
    {
        for (int d = 0; d < DIRECTION_COUNT; d++)
            neighbours[d] = nullptr;
    }

    // Resources are released in Deinit, not here.
    Widget::~Widget()
    {
    }

    // ---------------------------------------------------------------- life

    void Widget::DefaultsSet(const char* nameNew, Widget* parentNew)
    {
        // Resets every field to the class defaults and attaches the widget to parentNew. The
        // virtual *DefaultGet calls let a subclass choose its own focus and sound defaults.
        enabled = true;
        visible = true;
        dragging = false;
        canDrag = false;
        dragLimited = true;
        destroyPending = false;
        nextInDestroyQueue = nullptr;
        pressed = false;
        canHaveFocus = CanHaveFocusDefaultGet();
        canChangeFocus = CanChangeFocusDefaultGet();
        clipAreaSet = false;
        ancestorClippingIgnore = false;
        mouseOverSoundEnabled = MouseOverSoundEnabledDefaultGet();
        pressSoundEnabled = PressSoundEnabledDefaultGet();
        invalidPressSoundEnabled = InvalidPressSoundEnabledDefaultGet();
        clickSoundEnabled = ClickSoundEnabledDefaultGet();
        // Hold repeats start after 500 ms and then every 50 ms, the same defaults
        // SpecificationRead uses for HoldStartDelay and HoldIntervalDuration.
        holdTracker.StartDelaySet(500);
        holdTracker.IntervalSet(50);
        StringFree(&name);
        // The old name is freed first, so a repeated call does not keep it. A null or empty name
        // falls back to the type name, such as "Widget", so the script path still gets a segment.
        name = StringDuplicate(((nameNew != nullptr) && (nameNew[0] != 0)) ? nameNew : TypeNameGet(), HEAP_DEFAULT);
        eventChild = nullptr;
        position = Point2F(0.0f, 0.0f);
        depth = 0.0f;
        rotation = 0.0f;
        scale = Point2F(1.0f, 1.0f);
        color = colorWhite;
        dragOffset = Point2F(0.0f, 0.0f);
        bounds = Box2F();
        dragBufferArea = &bounds;
        leftPressingMouse = nullptr;
        rightPressingMouse = nullptr;
        doubleClick = false;
        transition = nullptr;
        transitionCounted = false;
        pointTestEnabled = true;
        pointTestPerPixel = false;
        // transitionsReady marks the map as initialised; TransitionFind, TransitionAdd,
        // TransitionsRecompute and Deinit each check it.
        transitions.Init(&StringLess, allocatorTable[HEAP_DEFAULT]);
        transitionsReady = true;
        mouseScrollCoefficient = 1.0f;
        mouseScrollEnabled = true;
        for (int d = 0; d < DIRECTION_COUNT; d++)
            neighbours[d] = nullptr;
        boundsDraw = false;
        boundsColor = colorWhite;
        boundsFilledDraw = false;
        boundsFilledColor = boundsFilledColorDefault;
        ParentSet(parentNew);
        // Limited to the parent's bounds, or to the screen at the top.
        dragAreaIsParentBounds = (parentNew != nullptr);
        // Also serves as the default that Box2FGet receives when a DragArea key is read.
        dragArea = ScreenAreaGet();
        // clipArea starts as the GUI area, but clipAreaSet stays false, so ClipAreaEffectiveGet
        // ignores it until ClipAreaSet is called.
        clipArea = theGUIManager.GUIAreaGet();
    }

    // Always returns true.
    bool Widget::Init(const char* nameNew, Widget* parentNew)
    {
        DefaultsSet(nameNew, parentNew);
        // With GUI scripting every widget gets its Lua table (GUI.Layer.Widget).
        StringFree(&scriptPath);
        if (theGUIManager.ScriptingEnabledCheck())
        {
            // The 1 reserves one byte beyond the dotted path in the buffer that
            // EventHandlerTableBuild allocates. The table is created only when the expression is
            // nil, so a table a script made earlier is kept.
            scriptPath = EventHandlerTableBuild(1);
            if (scriptPath && ScriptTableCreateCheck() && theScripts.ExpressionNilCheckf("%s", scriptPath))
                theScripts.Executef("%s = {}", scriptPath);
        }
        return true;
    }

    bool Widget::Init(const char* nameNew, Widget* parentNew, JSONValue* specification)
    {
        // Qualified, so the base Init runs even when a subclass overrides it. A specification that
        // is not an object is ignored, and the method returns true either way.
        Widget::Init(nameNew, parentNew);
        if (specification && specification->ObjectCheck())
            SpecificationRead(specification);
        return true;
    }

    // Returns true when the key is absent or null, so a missing key is accepted and the getter's
    // default decides. A present value of another type logs a warning naming the widget and both
    // types, and returns false.
    bool Widget::KeyTypeCheck(JSONValue* specification, const char* key, int expectedType)
    {
        JSONValue* value = specification->ObjectGet(key);
        if (value->NullCheck() || (value->TypeGet() == expectedType))
            return true;
        WarningPrintf("%s::Init -- In Widget \"%s\", \"%s\" is %s.  It should be %s.\n", TypeNameGet(), name,
                      key, JSONTypeNameGet(value->TypeGet()), JSONTypeNameGet(expectedType));
        return false;
    }

    Sound* Widget::SpecificationSoundLoad(JSONValue* specification, const char* key)
    {
        // Returns null without loading when the key has the wrong type or yields no string; only a
        // failed load is reported.
        if (!KeyTypeCheck(specification, key, JSONValue::TYPE_STRING))
            return nullptr;
        const char* soundName = specification->ObjectGet(key)->StringGet();
        if (!soundName)
            return nullptr;
        // When there is no file manager, the load is skipped and reported as not found.
        Sound* sound = theFileManager ? theSoundManager.Load(soundName, theFileManager) : nullptr;
        if (!sound)
            WarningPrintf("%s::Init -- In Widget \"%s\", %s not found: \"%s\"\n", TypeNameGet(), name, key, soundName);
        return sound;
    }

    // Applies each recognised key in a fixed order: flags, position and depth, rotation and
    // bounds, drag areas, hold timing, resources, sounds, clipping, scrolling, transitions and
    // bounds drawing. KeyTypeCheck reports a mistyped key and that key is skipped, so the current
    // value stays. The defaults passed to each getter decide what a missing key means.
    void Widget::SpecificationRead(JSONValue* spec)
    {
        const char* typeName = TypeNameGet();
        const int typeBoolean = JSONValue::TYPE_BOOLEAN;
        const int typeNumber = JSONValue::TYPE_NUMBER;
        const int typeString = JSONValue::TYPE_STRING;
        bool flag = false;

        // Setters run only when BooleanGet returns true, whereas fields such as pointTestEnabled
        // are written directly by the getter.
        if (KeyTypeCheck(spec, "Visible", typeBoolean) && spec->BooleanGet(&flag, "Visible", true))
            VisibleSet(flag);
        if (KeyTypeCheck(spec, "Enabled", typeBoolean) && spec->BooleanGet(&flag, "Enabled", true))
            EnabledSet(flag);
        if (KeyTypeCheck(spec, "PointTestEnabled", typeBoolean))
            spec->BooleanGet(&pointTestEnabled, "PointTestEnabled", true);
        if (KeyTypeCheck(spec, "PointTestPerPixel", typeBoolean))
            spec->BooleanGet(&pointTestPerPixel, "PointTestPerPixel", false);
        if (KeyTypeCheck(spec, "CanDrag", typeBoolean) && spec->BooleanGet(&flag, "CanDrag", false))
            CanDragSet(flag);
        if (KeyTypeCheck(spec, "CanHaveFocus", typeBoolean))
            spec->BooleanGet(&canHaveFocus, "CanHaveFocus", CanHaveFocusDefaultGet());
        if (KeyTypeCheck(spec, "CanChangeFocus", typeBoolean))
            spec->BooleanGet(&canChangeFocus, "CanChangeFocus", CanChangeFocusDefaultGet());

        Point2F point(0.0f, 0.0f);
        // An absolute Position takes priority. PositionOffset is read only when Position is
        // absent, null or of the wrong type. PositionAbsoluteSet converts into the parent's space,
        // which relies on the parent set in DefaultsSet.
        if (KeyTypeCheck(spec, "Position", typeString) && !spec->ObjectGet("Position")->NullCheck())
        {
            spec->Point2FGet(&point, "Position", PositionGet(), typeName, name, false);
            PositionAbsoluteSet(point);
        }
        else if (KeyTypeCheck(spec, "PositionOffset", typeString))
        {
            spec->Point2FGet(&point, "PositionOffset", Point2F(0.0f, 0.0f), typeName, name, false);
            PositionSet(point);
        }

        float number = 0.0f;
        // Depth follows the same rule as position: an absolute Depth wins over DepthOffset. A
        // string value gets its own warning, yet NumberGet still runs with 0 as the fallback, and
        // the depth setter is called with the number it yields.
        if (!spec->ObjectGet("Depth")->NullCheck())
        {
            if (spec->ObjectGet("Depth")->StringCheck())
                WarningPrintf("%s::Init -- In Widget \"%s\", \"Depth\" is a string.  It should be a number.\n", typeName, name);
            else
                KeyTypeCheck(spec, "Depth", typeNumber);
            spec->NumberGet(&number, "Depth", 0.0f);
            DepthAbsoluteSet(number);
        }
        else
        {
            if (spec->ObjectGet("DepthOffset")->StringCheck())
                WarningPrintf("%s::Init -- In Widget \"%s\", \"DepthOffset\" is a string.  It should be a number.\n", typeName, name);
            else
                KeyTypeCheck(spec, "DepthOffset", typeNumber);
            spec->NumberGet(&number, "DepthOffset", 0.0f);
            DepthSet(number);
        }

        if (KeyTypeCheck(spec, "Rotation", typeNumber))
            spec->NumberGet(&rotation, "Rotation", 0.0f);
        // Bounds is read before DragBufferArea because that key's default is the new bounds.
        if (KeyTypeCheck(spec, "Bounds", typeString))
            spec->Box2FGet(&bounds, "Bounds", Box2F(), typeName, name, false);

        JSONValue* dragAreaValue = spec->ObjectGet("DragArea");
        // dragAreaIsParentBounds is cleared only when the box parses, so a bad DragArea keeps the
        // parent-bounds or screen limit.
        if (!dragAreaValue->NullCheck() && KeyTypeCheck(spec, "DragArea", typeString))
        {
            if (spec->Box2FGet(&dragArea, "DragArea", dragArea, typeName, name, false))
                dragAreaIsParentBounds = false;
        }
        if (!spec->ObjectGet("DragBufferArea")->NullCheck() && KeyTypeCheck(spec, "DragBufferArea", typeString))
        {
            // Once this key is read, dragBufferArea points at ownDragBufferArea and no longer
            // follows bounds.
            if (spec->Box2FGet(&ownDragBufferArea, "DragBufferArea", bounds, typeName, name, false))
                dragBufferArea = &ownDragBufferArea;
        }

        double milliseconds = 0.0;
        // The delays arrive as doubles and are truncated to whole milliseconds.
        if (KeyTypeCheck(spec, "HoldStartDelay", typeNumber) && spec->NumberGet(&milliseconds, "HoldStartDelay", 500.0))
            HoldStartDelaySet((int)milliseconds);
        if (KeyTypeCheck(spec, "HoldIntervalDuration", typeNumber) && spec->NumberGet(&milliseconds, "HoldIntervalDuration", 50.0))
            HoldIntervalDurationSet((int)milliseconds);

        if (KeyTypeCheck(spec, "SpriteResourceFilename", typeString))
        {
            const char* filename = spec->ObjectGet("SpriteResourceFilename")->StringGet();
            if (filename)
                SpriteResourceFilenameSet(filename);
        }

        if (KeyTypeCheck(spec, "Font", typeString))
        {
            const char* fontName = spec->ObjectGet("Font")->StringGet();
            if (fontName)
            {
                // FontSet is called before fontOwned is raised because FontSet clears the
                // ownership flag. In the reverse order, Deinit would never unload the loaded font.
                Font* loaded = theFileManager ? theFontManager.Load(fontName, theFileManager) : nullptr;
                if (!loaded)
                {
                    WarningPrintf("%s::Init -- In Widget \"%s\", font not found: \"%s\"\n", typeName, name, fontName);
                }
                else
                {
                    FontSet(loaded);
                    fontOwned = true;
                }
            }
        }

        // Each loaded sound follows the same pattern as the font: the setter runs first, then the
        // owned flag is raised. As a result, Deinit or a later setter unloads only sounds the
        // widget loaded itself.
        Sound* sound = SpecificationSoundLoad(spec, "MouseOverSound");
        if (sound)
        {
            MouseOverSoundSet(sound);
            mouseOverSoundOwned = true;
        }
        sound = SpecificationSoundLoad(spec, "PressSound");
        if (sound)
        {
            PressSoundSet(sound);
            pressSoundOwned = true;
        }
        sound = SpecificationSoundLoad(spec, "InvalidPressSound");
        if (sound)
        {
            InvalidPressSoundSet(sound);
            invalidPressSoundOwned = true;
        }
        sound = SpecificationSoundLoad(spec, "ClickSound");
        if (sound)
        {
            ClickSoundSet(sound);
            clickSoundOwned = true;
        }
        // The current enabled flags, taken from the class defaults in DefaultsSet, serve as the
        // fallbacks.
        if (KeyTypeCheck(spec, "MouseOverSoundEnabled", typeBoolean))
            spec->BooleanGet(&mouseOverSoundEnabled, "MouseOverSoundEnabled", mouseOverSoundEnabled);
        if (KeyTypeCheck(spec, "PressSoundEnabled", typeBoolean))
            spec->BooleanGet(&pressSoundEnabled, "PressSoundEnabled", pressSoundEnabled);
        if (KeyTypeCheck(spec, "InvalidPressSoundEnabled", typeBoolean))
            spec->BooleanGet(&invalidPressSoundEnabled, "InvalidPressSoundEnabled", invalidPressSoundEnabled);
        if (KeyTypeCheck(spec, "ClickSoundEnabled", typeBoolean))
            spec->BooleanGet(&clickSoundEnabled, "ClickSoundEnabled", clickSoundEnabled);

        // The clip counts as set only after a successful parse. The box is in the parent's space,
        // because ClipAreaEffectiveGet intersects it with the parent's effective area.
        if (!spec->ObjectGet("ClipArea")->NullCheck() && KeyTypeCheck(spec, "ClipArea", typeString))
        {
            Box2F area;
            if (spec->Box2FGet(&area, "ClipArea", Box2F(), typeName, name, false))
                ClipAreaSet(area);
        }
        if (KeyTypeCheck(spec, "AncestorClippingIgnore", typeBoolean))
            spec->BooleanGet(&ancestorClippingIgnore, "AncestorClippingIgnore", false);
        if (KeyTypeCheck(spec, "MouseScrollCoefficient", typeNumber))
            spec->NumberGet(&mouseScrollCoefficient, "MouseScrollCoefficient", 1.0f);
        if (KeyTypeCheck(spec, "MouseScrollEnabled", typeBoolean))
            spec->BooleanGet(&mouseScrollEnabled, "MouseScrollEnabled", true);

        JSONValue* transitionsValue = spec->ObjectGet("Transitions");
        // Transitions are created after position, depth, rotation and bounds have been applied.
        if (!transitionsValue->NullCheck() && KeyTypeCheck(spec, "Transitions", JSONValue::TYPE_OBJECT))
            TransitionsRead(transitionsValue);

        if (KeyTypeCheck(spec, "BoundsDraw", typeBoolean))
            spec->BooleanGet(&boundsDraw, "BoundsDraw", false);
        // Colours are read from strings, with white and the default fill colour as the getter
        // defaults.
        if (KeyTypeCheck(spec, "BoundsColor", typeString))
            spec->ColorRGBA8Get(&boundsColor, "BoundsColor", colorWhite, typeName, name, false);
        if (KeyTypeCheck(spec, "BoundsFilledDraw", typeBoolean))
            spec->BooleanGet(&boundsFilledDraw, "BoundsFilledDraw", false);
        if (KeyTypeCheck(spec, "BoundsFilledColor", typeString))
            spec->ColorRGBA8Get(&boundsFilledColor, "BoundsFilledColor", boundsFilledColorDefault, typeName, name, false);
    }

    // Each entry maps a transition name to either a type string or an object holding "Type" and
    // the rest of its definition. The type selects a creator registered with the GUI manager. An
    // entry with a missing or unknown type, a failed creation or a rejected name is warned about
    // or discarded, and the loop moves on.
    void Widget::TransitionsRead(JSONValue* transitionsValue)
    {
        const char* typeName = TypeNameGet();
        for (JSONObjectIterator it = transitionsValue->ObjectIteratorGet(); it.ValidCheck(); it.Next())
        {
            const char* transitionName = it.KeyGet();
            JSONValue* entry = it.ValueGet();
            const char* transitionType = nullptr;
            JSONValue* definition = nullptr;
            if (entry->StringCheck())
            {
                // A bare string gives only the type, so the creator receives a null definition.
                transitionType = entry->StringGet();
            }
            else if (entry->ObjectCheck())
            {
                transitionType = entry->ObjectGet("Type")->StringGet();
                definition = entry;
                if (!transitionType)
                {
                    WarningPrintf("%s::Init -- In Widget \"%s\", type for transition \"%s\" not defined.\n", typeName, name, transitionName);
                    continue;
                }
            }
            else
            {
                WarningPrintf("%s::Init -- Definition for transition %s is neither a string nor an object.\n", typeName, transitionName);
                continue;
            }
            TransitionCreator creator = theGUIManager.TransitionCreatorGet(transitionType);
            if (!creator)
            {
                WarningPrintf("%s::Init -- Unrecognized transition type: %s\n", typeName, transitionType);
                continue;
            }
            WidgetTransition* created = creator(this, transitionType, definition);
            if (!created)
            {
                WarningPrintf("%s::Init -- Failed to create transition of type: %s\n", typeName, transitionType);
                continue;
            }
            // When TransitionAdd refuses the name, for example a duplicate, nothing else holds the
            // new transition, so it is deinitialised and deleted here.
            if (!TransitionAdd(transitionName, created))
            {
                created->Deinit();
                delete created;
            }
        }
    }

    // Unloads only the sounds this widget loaded from its specification; borrowed sounds are just
    // forgotten. Every slot and flag is cleared afterwards, so a repeated call unloads nothing.
    void Widget::OwnedSoundsRelease()
    {
        // The two arrays match index by index: mouse over, press, invalid press, click.
        Sound** sounds[4] = {&mouseOverSound, &pressSound, &invalidPressSound, &clickSound};
        bool* owned[4] = {&mouseOverSoundOwned, &pressSoundOwned, &invalidPressSoundOwned, &clickSoundOwned};
        for (int i = 0; i < 4; i++)
        {
            if (*owned[i] && *sounds[i])
                theSoundManager.Unload(*sounds[i]);
            *owned[i] = false;
            *sounds[i] = nullptr;
        }
    }

    // Drops the running transition first, so the GUI manager's transition count is lowered before
    // the map entry it points to is deleted. Then every named transition is deinitialised and
    // deleted.
    void Widget::Deinit()
    {
        TransitionDrop();
        if (transitionsReady)
        {
            for (Map<const char*, WidgetTransition*>::Iterator it = transitions.Begin(); it.ValidCheck(); it.Next())
            {
                WidgetTransition* named = it.ValueGet();
                if (named)
                {
                    named->Deinit();
                    delete named;
                }
                // The keys were duplicated in TransitionAdd, so const is cast away only to free
                // them.
                char* key = const_cast<char*>(it.KeyGet());
                StringFree(&key);
            }
            transitions.Deinit();
            transitionsReady = false;
        }
        StringFree(&name);
        StringFree(&scriptPath);
        StringFree(&spriteResourceFilename);
        // Only a font loaded by SpecificationRead is unloaded; a font handed in through FontSet is
        // just forgotten.
        if (fontOwned && font)
            theFontManager.Unload(font);
        fontOwned = false;
        font = nullptr;
        OwnedSoundsRelease();
        // Pointer, neighbour and queue links are cleared so later code finds no old links in these
        // fields.
        nextInDestroyQueue = nullptr;
        leftPressingMouse = nullptr;
        rightPressingMouse = nullptr;
        for (int d = 0; d < DIRECTION_COUNT; d++)
            neighbours[d] = nullptr;
    }

    // Forgets the running transition and, if it was counted, removes it from the GUI manager's
    // count. The transition itself stays in the map.
    void Widget::TransitionDrop()
    {
        if (transition && transitionCounted)
            theGUIManager.TransitionCountAdd(-1);
        transitionCounted = false;
        transition = nullptr;
    }

    // t is passed unchanged to the transition and to the hold tracker.
    void Widget::Update(int t)
    {
        // The running transition.
        if (transition)
        {
            // A transition that remains after finishing is not updated again, and
            // transitionCounted ensures the count is lowered only once.
            bool wasFinished = transition->FinishedCheck();
            if (!wasFinished)
                transition->Update(t);
            if (transition->FinishedCheck())
            {
                if (transitionCounted)
                {
                    theGUIManager.TransitionCountAdd(-1);
                    transitionCounted = false;
                }
                // A remaining transition keeps adding its offsets through PositionGet, RotationGet
                // and ScaleGet. Other transitions are dropped, so the widget returns to its base
                // values.
                if (!transition->RemainAfterFinishedGet())
                    transition = nullptr;
            }
        }

        // Dragging follows the pressing pointer while its button stays down.
        if (dragging)
        {
            GUIMouse* pointer = leftPressingMouse;
            // The drag ends once the pressing pointer is gone, releases the left button, or
            // dragging is switched off. It also ends when input stops being accepted, for example
            // while this widget or an ancestor runs a transition.
            if (pointer && pointer->PresentCheck() && pointer->LeftDownCheck() && CanDragGet() && InputAcceptCheck())
            {
                Point2F now(pointer->XGet(), pointer->YGet());
                // OnDrag runs only when the pointer has moved since the last call, so a still
                // pointer does not reset the position every frame.
                if (now != dragPointerLast)
                {
                    OnDrag();
                    dragPointerLast = now;
                }
            }
            else
            {
                dragging = false;
                OnDragEnd();
            }
        }

        // Hold repeat while a pointer keeps its button down on the widget.
        bool heldAndOver = false;
        // pressed stays true while at least one present pointer still has the left button down and
        // has this widget recorded as pressed. heldAndOver additionally needs that pointer to be
        // over the widget.
        if (pressed)
        {
            bool held = false;
            int count = theGUIManager.MouseCountGet();
            for (int i = 0; i < count; i++)
            {
                GUIMouse* pointer = theGUIManager.MouseGet(i);
                if (pointer->PresentCheck() && pointer->LeftDownCheck() && (pointer->pressed == this))
                {
                    held = true;
                    if (pointer->over == this)
                        heldAndOver = true;
                }
            }
            if (!held || !InputAcceptCheck())
                pressed = false;
        }
        // The tracker is updated every frame, and it receives false once the press ends or the
        // pointer leaves. Whenever it returns true, OnHold gets its current count.
        if (holdTracker.Update(t, pressed && heldAndOver))
            OnHold(holdTracker.CountGet());
    }

    // Pushes a matrix that DrawEnd pops, so each DrawBegin needs a matching DrawEnd. Position with
    // depth, then rotation, then scale are applied, each including any transition offsets. A zero
    // rotation and a unit scale are skipped.
    void Widget::DrawBegin()
    {
        theScreen.MatrixPush();
        Point2F at = PositionGet();
        theScreen.TranslateBefore(at.x, at.y, DepthGet());
        float angle = RotationGet();
        if (angle != 0.0f)
            theScreen.RotateBefore(angle);
        Point2F factor = ScaleGet();
        if ((factor.x != 1.0f) || (factor.y != 1.0f))
            theScreen.ScaleBefore(factor.x, factor.y, 1.0f);
    }

    void Widget::Draw()
    {
        // The base widget draws only its bounds, and only when its own visible flag and at least
        // one of the two bounds flags are on. The clip comes from ClipAreaEffectiveGet in the
        // widget's own space, the same space DrawBegin sets up.
        if (!visible || (!boundsFilledDraw && !boundsDraw))
            return;
        Box2F clip = ClipAreaEffectiveGet(false);
        if (boundsFilledDraw)
            theScreen.RectangleDraw(BoundsGet(), BoundsFilledColorGet(), 0.0f, &clip);
        if (boundsDraw)
            theScreen.RectangleOutlineDraw(BoundsGet(), BoundsColorGet(), 1.0f, 0.0f, &clip);
    }

    void Widget::DrawEnd()
    {
        theScreen.MatrixPop();
    }

    // Marks the widget for destruction and cuts the link to its parent.
    void Widget::DestroyPendingSet()
    {
        destroyPending = true;
        parent = nullptr;
    }

    // True when this widget or any ancestor still reachable through parent is pending. A pending
    // widget has already cleared its own parent, so the walk stops there.
    bool Widget::DestroyPendingCheck()
    {
        for (Widget* w = this; w; w = w->parent)
        {
            if (w->destroyPending)
                return true;
        }
        return false;
    }

    // ---------------------------------------------------------------- state

    bool Widget::VisibleCheck()
    {
        // Visible only if this widget and every ancestor are; EnabledCheck and
        // PointTestEnabledCheck use the same upward walk.
        if (!visible)
            return false;
        return parent ? parent->VisibleCheck() : true;
    }

    void Widget::VisibleSet(bool on)
    {
        visible = on;
    }

    bool Widget::EnabledCheck()
    {
        if (!enabled)
            return false;
        return parent ? parent->EnabledCheck() : true;
    }

    void Widget::EnabledSet(bool on)
    {
        enabled = on;
    }

    const char* Widget::NameGet()
    {
        return name;
    }

    // Serves as the fallback name in DefaultsSet and as the prefix of every warning in this class.
    const char* Widget::TypeNameGet()
    {
        return "Widget";
    }

    Widget* Widget::ParentGet()
    {
        return parent;
    }

    void Widget::ParentSet(Widget* parentNew)
    {
        parent = parentNew;
    }

    void Widget::OnLanguageChange()
    {
    }

    // ---------------------------------------------------------------- hit tests

    Widget* Widget::PointTest(const Point2F& point)
    {
        // Maps point from the parent's space into local space in the reverse order of DrawBegin:
        // subtract the position, undo the rotation, divide by the scale. Example: with position
        // (100,100), rotation 90 and point (100,110), local is (0,10); cos 0 and sin -1 turn it
        // into (10,0), which is then tested against the bounds.
        if (!VisibleCheck() || !PointTestEnabledCheck())
            return nullptr;
        Point2F at = PositionGet();
        Point2F local(point.x - at.x, point.y - at.y);
        float angle = RotationGet();
        if (angle != 0.0f)
        {
            float radians = -angle * 3.14159265358979f / 180.0f;
            float c = std::cos(radians);
            float s = std::sin(radians);
            local = Point2F(local.x * c - local.y * s, local.x * s + local.y * c);
        }
        Point2F factor = ScaleGet();
        // A zero scale on an axis leaves that coordinate undivided rather than dividing by zero.
        if (factor.x != 0.0f)
            local.x /= factor.x;
        if (factor.y != 0.0f)
            local.y /= factor.y;
        Box2F box = BoundsGet();
        if (!box.ContainsCheck(local.x, local.y))
            return nullptr;
        // Per-pixel tests defer to PointTestPixel, which the base widget answers with false, so a
        // plain Widget with per-pixel testing on never reports a hit.
        if (PointTestPerPixelGet() && !PointTestPixel(local))
            return nullptr;
        // The clip check applies only when there is no rotation; ClipAreaEffectiveGet converts
        // areas using position and scale only.
        if ((angle == 0.0f) && !ClipAreaEffectiveGet(false).ContainsCheck(local.x, local.y))
            return nullptr;
        return this;
    }

    bool Widget::PointTestEnabledCheck()
    {
        if (!pointTestEnabled)
            return false;
        return parent ? parent->PointTestEnabledCheck() : true;
    }

    void Widget::PointTestEnabledSet(bool on)
    {
        pointTestEnabled = on;
    }

    bool Widget::PointTestPerPixelGet()
    {
        return pointTestPerPixel;
    }

    void Widget::PointTestPerPixelSet(bool on)
    {
        pointTestPerPixel = on;
    }

    bool Widget::PointTestPixel(const Point2F& localPoint)
    {
        (void)localPoint;
        return false;
    }

    // The base widget has no children, so the three child methods report none.
    Widget* Widget::ChildGet(int index)
    {
        (void)index;
        return nullptr;
    }

    int Widget::ChildCountGet()
    {
        return 0;
    }

    bool Widget::ChildRemoveAt(int index)
    {
        (void)index;
        return false;
    }

    // ---------------------------------------------------------------- handlers

    void Widget::SoundPlay(Sound* sound)
    {
        // A null sound, which is what the getters return when no widget up the chain has one, is
        // ignored.
        if (sound)
            sound->Play(false, 0, 100);
    }

    void Widget::OnMouseDown()
    {
        // A press on a visible, enabled widget marks it pressed and may start a drag. A press on a
        // visible but disabled widget can only play the invalid press sound.
        if (VisibleCheck() && EnabledCheck())
        {
            pressed = true;
            GUIMouse* pointer = leftPressingMouse;
            // A drag starts only if leftPressingMouse was recorded before this handler runs.
            if (CanDragGet() && pointer && pointer->PresentCheck())
            {
                dragging = true;
                Point2F absolute = AbsolutePositionGet();
                // dragOffset keeps the grab point. With the widget at absolute (200,100) and the
                // pointer at (230,110), it is (30,10), and OnDrag then places the widget at the
                // pointer minus that offset.
                dragOffset = Point2F(pointer->XGet() - absolute.x, pointer->YGet() - absolute.y);
                dragPointerLast = Point2F(pointer->XGet(), pointer->YGet());
            }
            if (PressSoundEnabledGet())
                SoundPlay(PressSoundGet());
        }
        else if (VisibleCheck() && InvalidPressSoundEnabledGet())
        {
            SoundPlay(InvalidPressSoundGet());
        }
    }

    void Widget::OnMouseUp()
    {
    }

    void Widget::OnDoubleClick()
    {
    }

    void Widget::OnClick()
    {
        // The click sound follows the same visible and enabled rule as presses, and it may come
        // from an ancestor.
        if (VisibleCheck() && EnabledCheck() && ClickSoundEnabledGet())
            SoundPlay(ClickSoundGet());
    }

    void Widget::OnMouseOver()
    {
        if (VisibleCheck() && EnabledCheck() && MouseOverSoundEnabledGet())
            SoundPlay(MouseOverSoundGet());
    }

    void Widget::OnMouseOut()
    {
    }

    // Moves the widget so that its absolute position equals the pointer minus dragOffset, clamped
    // when dragLimited is set.
    void Widget::OnDrag()
    {
        GUIMouse* pointer = leftPressingMouse;
        if (!pointer)
            return;
        Point2F target(pointer->XGet() - dragOffset.x, pointer->YGet() - dragOffset.y);
        if (dragLimited)
        {
            // DragAreaGet is in the parent's space, so the parent's absolute position shifts it
            // into the same absolute space as target.
            Box2F limit = DragAreaGet();
            if (parent)
            {
                Point2F origin = parent->AbsolutePositionGet();
                limit.x += origin.x;
                limit.y += origin.y;
            }
            Box2F buffer = DragBufferAreaGet();
            // The clamp keeps the buffer box, which is the bounds by default, inside the limit.
            // Example: limit (0,0,800,600) with bounds (0,0,100,50) allows x 0..700 and y 0..550;
            // bounds starting at (-10,-10) shift the range to x 10..710 and y 10..560.
            float xMin = limit.x - buffer.x;
            float xMax = limit.x + limit.width - (buffer.x + buffer.width);
            float yMin = limit.y - buffer.y;
            float yMax = limit.y + limit.height - (buffer.y + buffer.height);
            // The maximum is applied before the minimum, so when the buffer box is larger than the
            // limit, the minimum wins.
            if (target.x > xMax)
                target.x = xMax;
            if (target.x < xMin)
                target.x = xMin;
            if (target.y > yMax)
                target.y = yMax;
            if (target.y < yMin)
                target.y = yMin;
        }
        PositionAbsoluteSet(target);
    }

    void Widget::OnDragEnd()
    {
    }

    void Widget::OnHold(int count)
    {
        (void)count;
    }

    void Widget::OnRightMouseDown()
    {
    }

    void Widget::OnRightMouseUp()
    {
    }

    void Widget::OnRightClick()
    {
    }

    void Widget::OnMouseScroll(int amount)
    {
        (void)amount;
    }

    void Widget::OnFocusGain()
    {
    }

    void Widget::OnFocusLose()
    {
    }

    void Widget::PointerRecordsForget()
    {
        leftPressingMouse = nullptr;
        rightPressingMouse = nullptr;
    }

    // With playSound false nothing happens; otherwise gaining gamepad focus gives the same cue as
    // a mouse over.
    void Widget::OnGamepadFocusGain(bool playSound)
    {
        if (playSound && VisibleCheck() && EnabledCheck() && MouseOverSoundEnabledGet())
            SoundPlay(MouseOverSoundGet());
    }

    // Chooses the same sound as OnMouseDown, but does not set pressed or start a drag.
    void Widget::OnGamepadPress()
    {
        if (!VisibleCheck())
            return;
        if (EnabledCheck())
        {
            if (PressSoundEnabledGet())
                SoundPlay(PressSoundGet());
        }
        else if (InvalidPressSoundEnabledGet())
        {
            SoundPlay(InvalidPressSoundGet());
        }
    }

    void Widget::OnGamepadRelease()
    {
    }

    void Widget::OnGamepadClick()
    {
        // Qualified, so the base click sound plays even if a subclass overrides OnClick.
        Widget::OnClick();
    }

    void Widget::OnRemoveBegin()
    {
    }

    void Widget::OnRemoveEnd()
    {
    }

    // ---------------------------------------------------------------- geometry

    Point2F Widget::PositionGet()
    {
        // Adds the offset of a running or remaining transition, so callers see the animated
        // position while position keeps the base value that PositionSet writes.
        if (!transition)
            return position;
        Point2F offset = transition->PositionOffsetGet();
        return Point2F(position.x + offset.x, position.y + offset.y);
    }

    void Widget::PositionSet(const Point2F& positionNew)
    {
        position = positionNew;
    }

    // Converts from absolute space by subtracting the parent's absolute position; at the top level
    // the two spaces are the same.
    void Widget::PositionAbsoluteSet(const Point2F& positionNew)
    {
        if (!parent)
        {
            PositionSet(positionNew);
            return;
        }
        Point2F origin = parent->AbsolutePositionGet();
        PositionSet(Point2F(positionNew.x - origin.x, positionNew.y - origin.y));
    }

    void Widget::BoundsSet(int x, int y, int width, int height)
    {
        BoundsSet(Box2F((float)x, (float)y, (float)width, (float)height));
    }

    void Widget::BoundsSet(const Box2F& boundsNew)
    {
        bounds = boundsNew;
    }

    Box2F Widget::BoundsGet()
    {
        return bounds;
    }

    float Widget::DepthGet()
    {
        return depth;
    }

    float Widget::DepthAbsoluteGet()
    {
        // Sums depth up the parent chain; DepthAbsoluteSet inverts this by subtracting the
        // parent's sum.
        return depth + (parent ? parent->DepthAbsoluteGet() : 0.0f);
    }

    void Widget::DepthSet(float depthNew)
    {
        depth = depthNew;
    }

    void Widget::DepthAbsoluteSet(float depthNew)
    {
        DepthSet(depthNew - (parent ? parent->DepthAbsoluteGet() : 0.0f));
    }

    // ---------------------------------------------------------------- dragging and clipping

    void Widget::CanDragSet(bool on)
    {
        canDrag = on;
    }

    bool Widget::CanDragGet()
    {
        return canDrag;
    }

    Box2F Widget::DragAreaGet()
    {
        // When following the parent, the parent's bounds are returned in the parent's space. A
        // widget with the flag still set but no parent gets an empty box.
        if (!dragAreaIsParentBounds)
            return dragArea;
        if (parent)
            return parent->BoundsGet();
        return Box2F();
    }

    Box2F Widget::DragBufferAreaGet()
    {
        // Falls back to bounds if the pointer is null.
        return dragBufferArea ? *dragBufferArea : bounds;
    }

    void Widget::ClipAreaSet(const Box2F& area)
    {
        clipArea = area;
        clipAreaSet = true;
    }

    Box2F Widget::ClipAreaGet()
    {
        // Without an explicit clip, the GUI area is reported. This is the widget's own value and
        // does not include ancestors.
        return clipAreaSet ? clipArea : theGUIManager.GUIAreaGet();
    }

    // Returns the clip area in this widget's own space. When ignoreAncestors is true, or the
    // widget has no clip of its own, the parent's effective area is used as is, skipping the
    // widget's own clip too. Otherwise the own clip, given in the parent's space, is intersected
    // with the parent's area. ancestorClippingIgnore makes every level above ignore ancestors, so
    // the parent's part becomes the converted GUI area.
    Box2F Widget::ClipAreaEffectiveGet(bool ignoreAncestors)
    {
        bool ignore = ignoreAncestors || ancestorClippingIgnore;
        Box2F area;
        if (!clipAreaSet || ignoreAncestors)
        {
            area = parent ? parent->ClipAreaEffectiveGet(ignore) : theGUIManager.GUIAreaGet();
        }
        else
        {
            area = clipArea;
            if (parent)
                area = BoxIntersectionGet(area, parent->ClipAreaEffectiveGet(ignore));
        }
        // Example: a parent-space area (0,0,800,600) for a widget at (100,50) with scale 2 becomes
        // (-50,-25,400,300) in the widget's own space.
        AreaToOwnSpace(area, PositionGet(), ScaleGet());
        return area;
    }

    void Widget::ClipAreaClear()
    {
        clipAreaSet = false;
    }

    bool Widget::ClipAreaCheck()
    {
        return clipAreaSet;
    }

    bool Widget::AncestorClippingIgnoreGet()
    {
        return ancestorClippingIgnore;
    }

    void Widget::AncestorClippingIgnoreSet(bool on)
    {
        ancestorClippingIgnore = on;
    }

    int Widget::HoldStartDelayGet()
    {
        return holdTracker.StartDelayGet();
    }

    void Widget::HoldStartDelaySet(int milliseconds)
    {
        holdTracker.StartDelaySet(milliseconds);
    }

    int Widget::HoldIntervalDurationGet()
    {
        return holdTracker.IntervalGet();
    }

    void Widget::HoldIntervalDurationSet(int milliseconds)
    {
        holdTracker.IntervalSet(milliseconds);
    }

    // ---------------------------------------------------------------- inherited resources

    const char* Widget::SpriteResourceFilenameGet()
    {
        // An unset sprite filename, font or sound comes from the nearest ancestor that has one,
        // and is null when no widget up to the root has one.
        if (spriteResourceFilename)
            return spriteResourceFilename;
        return parent ? parent->SpriteResourceFilenameGet() : nullptr;
    }

    void Widget::SpriteResourceFilenameSet(const char* filename)
    {
        StringFree(&spriteResourceFilename);
        // The string is copied, so the caller keeps ownership of its own filename.
        spriteResourceFilename = StringDuplicate(filename, HEAP_DEFAULT);
    }

    void Widget::FontSet(Font* fontNew)
    {
        // An owned font is unloaded when replaced, unless the replacement is the same font. The
        // new font is never marked as owned, so a member that loads a font itself raises fontOwned
        // after this call, as SpecificationRead does.
        if (fontOwned && font && (font != fontNew))
            theFontManager.Unload(font);
        fontOwned = false;
        font = fontNew;
    }

    Font* Widget::FontGet()
    {
        if (font)
            return font;
        return parent ? parent->FontGet() : nullptr;
    }

    void Widget::MouseOverSoundSet(Sound* sound)
    {
        // Same ownership rule as FontSet; the press, invalid press and click sound setters below
        // follow it too.
        if (mouseOverSoundOwned && mouseOverSound && (mouseOverSound != sound))
            theSoundManager.Unload(mouseOverSound);
        mouseOverSoundOwned = false;
        mouseOverSound = sound;
    }

    Sound* Widget::MouseOverSoundGet()
    {
        if (mouseOverSound)
            return mouseOverSound;
        return parent ? parent->MouseOverSoundGet() : nullptr;
    }

    bool Widget::MouseOverSoundEnabledGet()
    {
        return mouseOverSoundEnabled;
    }

    void Widget::MouseOverSoundEnabledSet(bool on)
    {
        mouseOverSoundEnabled = on;
    }

    void Widget::PressSoundSet(Sound* sound)
    {
        if (pressSoundOwned && pressSound && (pressSound != sound))
            theSoundManager.Unload(pressSound);
        pressSoundOwned = false;
        pressSound = sound;
    }

    Sound* Widget::PressSoundGet()
    {
        if (pressSound)
            return pressSound;
        return parent ? parent->PressSoundGet() : nullptr;
    }

    bool Widget::PressSoundEnabledGet()
    {
        return pressSoundEnabled;
    }

    void Widget::PressSoundEnabledSet(bool on)
    {
        pressSoundEnabled = on;
    }

    void Widget::InvalidPressSoundSet(Sound* sound)
    {
        if (invalidPressSoundOwned && invalidPressSound && (invalidPressSound != sound))
            theSoundManager.Unload(invalidPressSound);
        invalidPressSoundOwned = false;
        invalidPressSound = sound;
    }

    Sound* Widget::InvalidPressSoundGet()
    {
        if (invalidPressSound)
            return invalidPressSound;
        return parent ? parent->InvalidPressSoundGet() : nullptr;
    }

    bool Widget::InvalidPressSoundEnabledGet()
    {
        return invalidPressSoundEnabled;
    }

    void Widget::InvalidPressSoundEnabledSet(bool on)
    {
        invalidPressSoundEnabled = on;
    }

    void Widget::ClickSoundSet(Sound* sound)
    {
        if (clickSoundOwned && clickSound && (clickSound != sound))
            theSoundManager.Unload(clickSound);
        clickSoundOwned = false;
        clickSound = sound;
    }

    Sound* Widget::ClickSoundGet()
    {
        if (clickSound)
            return clickSound;
        return parent ? parent->ClickSoundGet() : nullptr;
    }

    bool Widget::ClickSoundEnabledGet()
    {
        return clickSoundEnabled;
    }

    void Widget::ClickSoundEnabledSet(bool on)
    {
        clickSoundEnabled = on;
    }

    // ---------------------------------------------------------------- script tables and focus

    char* Widget::EventHandlerTableBuild(int extra)
    {
        // Builds the dotted Lua path "GUI.<layer>...<name>" in a single heap buffer. Each level
        // asks its parent for room for ".name" plus its own extra, and the root or a LayerWidget
        // allocates the buffer and writes "GUI". Example: a layer Main holding OK, called with
        // extra 1, asks Main for 4 extra bytes; Main allocates 3+1+4+4+1 = 13 bytes and writes
        // "GUI.Main", then OK appends to give "GUI.Main.OK". A null name at any level yields null.
        if (!name)
            return nullptr;
        int nameLength = (int)strlen(name);
        char* buffer = nullptr;
        // A LayerWidget starts the path even when it has a parent, so layers sit directly under
        // GUI.
        if (!parent || dynamic_cast<LayerWidget*>(this))
        {
            int size = 3 + 1 + nameLength + extra + 1;
            buffer = (char*)MemoryAllocateLogged((size_t)size, HEAP_DEFAULT, 4, __FILE__, __LINE__);
            if (buffer)
                memcpy(buffer, "GUI", 4);
        }
        else
        {
            buffer = parent->EventHandlerTableBuild(1 + nameLength + extra);
        }
        if (buffer)
        {
            size_t length = strlen(buffer);
            buffer[length] = '.';
            memcpy(buffer + length + 1, name, (size_t)nameLength + 1);
        }
        return buffer;
    }

    const char* Widget::ScriptPathGet()
    {
        return scriptPath;
    }

    // Records the path of the latest event from the top down: each ancestor's eventChild is set to
    // its child on the way to this widget. Passing null clears this widget's own entry while still
    // updating its ancestors.
    void Widget::EventChildSet(Widget* child)
    {
        eventChild = child;
        if (parent)
            parent->EventChildSet(this);
    }

    Widget* Widget::EventChildGet()
    {
        return eventChild;
    }

    Widget* Widget::FocusableAncestorGet()
    {
        // Searches upward for the nearest widget that can take focus. It returns null at the first
        // widget that may not change focus, before checking whether that widget can have focus.
        if (!CanChangeFocusGet())
            return nullptr;
        if (CanHaveFocusGet())
            return this;
        return parent ? parent->FocusableAncestorGet() : nullptr;
    }

    bool Widget::CanHaveFocusGet()
    {
        return canHaveFocus;
    }

    void Widget::CanHaveFocusSet(bool on)
    {
        canHaveFocus = on;
    }

    bool Widget::CanChangeFocusGet()
    {
        return canChangeFocus;
    }

    void Widget::CanChangeFocusSet(bool on)
    {
        canChangeFocus = on;
    }

    bool Widget::CanHaveFocusDefaultGet()
    {
        return false;
    }

    bool Widget::CanChangeFocusDefaultGet()
    {
        return true;
    }

    bool Widget::FocusCheck()
    {
        return theGUIManager.FocusGet() == this;
    }

    bool Widget::ScrollConsumeCheck()
    {
        return false;
    }

    bool Widget::MouseOverCheck(GUIMouse* pointer)
    {
        return pointer && (pointer->over == this);
    }

    bool Widget::MouseOverSubtreeCheck(GUIMouse* pointer)
    {
        (void)pointer;
        return false;
    }

    bool Widget::DescendantCheck(Widget* widget)
    {
        (void)widget;
        return false;
    }

    bool Widget::DeleteOnDestroyCheck()
    {
        return true;
    }

    // ---------------------------------------------------------------- transitions

    void Widget::TransitionStart(const char* transitionName)
    {
        // The previous transition is dropped first, so at most one transition of this widget
        // counts toward the GUI manager's total. An unknown name leaves the widget with no
        // transition.
        TransitionDrop();
        WidgetTransition* found = TransitionFind(transitionName);
        if (!found)
            return;
        found->Start();
        transition = found;
        theGUIManager.TransitionCountAdd(1);
        transitionCounted = true;
    }

    bool Widget::TransitionActiveCheck()
    {
        return transition && !transition->FinishedCheck();
    }

    // Jumps the transition to its end and then applies the same count and keep-or-drop rule as
    // Update.
    void Widget::TransitionFinish()
    {
        if (!transition)
            return;
        transition->Finish();
        if (transitionCounted)
            theGUIManager.TransitionCountAdd(-1);
        transitionCounted = false;
        if (!transition->RemainAfterFinishedGet())
            transition = nullptr;
    }

    WidgetTransition* Widget::TransitionFind(const char* transitionName)
    {
        if (!transitionName || !transitionsReady)
            return nullptr;
        WidgetTransition** found = transitions.ValueFind(transitionName);
        return found ? *found : nullptr;
    }

    bool Widget::TransitionAdd(const char* transitionName, WidgetTransition* transitionNew)
    {
        // The map stores a duplicated key, freed in Deinit, so the caller's name does not need to
        // outlive the call. When false is returned, the caller still owns transitionNew.
        if (!transitionName || !transitionNew || !transitionsReady || transitions.ContainsCheck(transitionName))
            return false;
        char* key = StringDuplicate(transitionName, HEAP_DEFAULT);
        if (!key || !transitions.Insert(key, transitionNew))
        {
            StringFree(&key);
            return false;
        }
        return true;
    }

    void Widget::TransitionsRecompute()
    {
        if (!transitionsReady)
            return;
        // Each stored value is non-null here, because TransitionAdd rejects null transitions.
        for (Map<const char*, WidgetTransition*>::Iterator it = transitions.Begin(); it.ValidCheck(); it.Next())
            it.ValueGet()->Recompute();
    }

    // ---------------------------------------------------------------- look

    bool Widget::BoundsDrawGet()
    {
        return boundsDraw;
    }

    void Widget::BoundsDrawSet(bool on)
    {
        boundsDraw = on;
    }

    ColorRGBA8 Widget::BoundsColorGet()
    {
        return boundsColor;
    }

    void Widget::BoundsColorSet(const ColorRGBA8& colorNew)
    {
        boundsColor = colorNew;
    }

    bool Widget::BoundsFilledDrawGet()
    {
        return boundsFilledDraw;
    }

    void Widget::BoundsFilledDrawSet(bool on)
    {
        boundsFilledDraw = on;
    }

    ColorRGBA8 Widget::BoundsFilledColorGet()
    {
        return boundsFilledColor;
    }

    void Widget::BoundsFilledColorSet(const ColorRGBA8& colorNew)
    {
        boundsFilledColor = colorNew;
    }

    float Widget::RotationGet()
    {
        // Like position and scale, rotation includes the active transition's offset.
        return transition ? rotation + transition->RotationOffsetGet() : rotation;
    }

    void Widget::RotationSet(float rotationNew)
    {
        rotation = rotationNew;
    }

    Point2F Widget::ScaleGet()
    {
        // The transition's scale factor multiplies the base scale component by component.
        if (!transition)
            return scale;
        Point2F factor = transition->ScaleFactorGet();
        return Point2F(scale.x * factor.x, scale.y * factor.y);
    }

    void Widget::ScaleSet(const Point2F& scaleNew)
    {
        scale = scaleNew;
    }

    ColorRGBA8 Widget::ColorGet()
    {
        return color;
    }

    void Widget::ColorSet(const ColorRGBA8& colorNew)
    {
        color = colorNew;
    }

    void Widget::MouseScrollCoefficientSet(float coefficient)
    {
        mouseScrollCoefficient = coefficient;
    }

    float Widget::MouseScrollCoefficientGet()
    {
        return mouseScrollCoefficient;
    }

    void Widget::MouseScrollEnabledSet(bool on)
    {
        mouseScrollEnabled = on;
    }

    bool Widget::MouseScrollEnabledGet()
    {
        return mouseScrollEnabled;
    }

    bool Widget::PressedCheck()
    {
        return pressed;
    }

    Widget* Widget::NeighbourGet(int direction)
    {
        // Out-of-range directions read as no neighbour, and NeighbourSet ignores them.
        if ((direction < 0) || (direction >= DIRECTION_COUNT))
            return nullptr;
        return neighbours[direction];
    }

    void Widget::NeighbourSet(int direction, Widget* widget)
    {
        if ((direction >= 0) && (direction < DIRECTION_COUNT))
            neighbours[direction] = widget;
    }

    Point2F Widget::DragOffsetGet()
    {
        return dragOffset;
    }

    // ---------------------------------------------------------------- scripting and class defaults

    bool Widget::ScriptTableCreateCheck()
    {
        // Class defaults read by Init and DefaultsSet: the base widget creates a script table,
        // sends no script events and has every sound cue switched off.
        return true;
    }

    bool Widget::ScriptEventsCheck()
    {
        return false;
    }

    bool Widget::MouseOverSoundEnabledDefaultGet()
    {
        return false;
    }

    bool Widget::PressSoundEnabledDefaultGet()
    {
        return false;
    }

    bool Widget::InvalidPressSoundEnabledDefaultGet()
    {
        return false;
    }

    bool Widget::ClickSoundEnabledDefaultGet()
    {
        return false;
    }

    bool Widget::EventScriptCall(const char* event, const char* argumentFormat, ...)
    {
        // Returns before touching the va_list unless the class sends script events.
        if (!ScriptEventsCheck())
            return false;
        va_list arguments;
        va_start(arguments, argumentFormat);
        bool called = VEventScriptCallF(event, argumentFormat, arguments);
        va_end(arguments);
        return called;
    }

    bool Widget::VEventScriptCallF(const char* event, const char* argumentFormat, va_list arguments)
    {
        // No call is made when scripting is off, the widget or an ancestor is being destroyed,
        // there is no path, or the handler is nil in Lua.
        if (!theGUIManager.ScriptingEnabledCheck() || DestroyPendingCheck() || !ScriptPathGet() || !event)
            return false;
        if (theScripts.ExpressionNilCheckf("%s.%s", scriptPath, event))
            return false;
        // The call is run as a format with the caller's arguments, so a "%"
        // in a widget or event name is written as "%%" and stays text.
        char call[SCRIPT_MANAGER_SCRIPT_STRING_SIZE];
        // This first pass only measures the call so a warning can be given when it will be cut.
        // Example: path GUI.Main.OK, event OnClick and format "%d" need 11+1+7+1+2+1 = 23
        // characters for GUI.Main.OK.OnClick(%d).
        int length = 0;
        const char* parts[2] = {scriptPath, event};
        for (int part = 0; part < 2; part++)
        {
            for (const char* c = parts[part]; *c; c++)
            {
                length += (*c == '%') ? 2 : 1;
            }
            length += 1;  // "." or "("
        }
        // argumentFormat is counted and later copied without escaping, because its conversions
        // must reach Vexecutef.
        length += (int)strlen(argumentFormat ? argumentFormat : "") + 1;
        if (length > (int)sizeof(call) - 1)
            WarningPrintf("Widget::VEventScriptCallF -- callback length is %d, which is over the maximum %d\n", length, (int)sizeof(call) - 1);
        int used = 0;
        // Copies until the buffer is full. An escaped percent is written as a complete pair or not
        // at all, so a cut never splits one.
        auto append = [&](const char* text, bool escape) {
            for (const char* c = text; *c && (used < (int)sizeof(call) - 1); c++)
            {
                if (escape && (*c == '%'))
                {
                    if (used + 2 > (int)sizeof(call) - 1)
                        break;
                    call[used++] = '%';
                }
                call[used++] = *c;
            }
        };
        append(scriptPath, true);
        append(".", false);
        append(event, true);
        append("(", false);
        append(argumentFormat ? argumentFormat : "", false);
        append(")", false);
        call[used] = 0;
        // A cut that ends in a lone "%" would leave a broken conversion.
        int percents = 0;
        // Example: a cut that leaves "...(%" ends in a run of one percent, which is odd, so that
        // percent is removed; a trailing "%%" is an even run and is kept.
        for (int i = used - 1; (i >= 0) && (call[i] == '%'); i--)
            percents++;
        if (percents % 2)
            call[--used] = 0;
        // Clearing eventChild first makes this widget the end of the recorded event path for the
        // handler that runs next.
        EventChildSet(nullptr);
        theScripts.Vexecutef(call, arguments);
        return true;
    }

    // ---------------------------------------------------------------- non-virtual

    Point2F Widget::AbsolutePositionGet()
    {
        // Sums positions, including transition offsets, up the chain; unlike ScreenBoundsGet, it
        // applies no scale or rotation.
        Point2F sum(0.0f, 0.0f);
        for (Widget* w = this; w; w = w->ParentGet())
        {
            Point2F at = w->PositionGet();
            sum.x += at.x;
            sum.y += at.y;
        }
        return sum;
    }

    bool Widget::TransitionRunningCheck()
    {
        // An unfinished transition on this widget or any ancestor counts, which is how
        // InputAcceptCheck blocks input during animation.
        for (Widget* w = this; w; w = w->parent)
        {
            if (w->transition && !w->transition->FinishedCheck())
                return true;
        }
        return false;
    }

    bool Widget::InputAcceptCheck()
    {
        // Every condition must hold, and the GUI manager's check can block input for all widgets
        // at once.
        return !DestroyPendingCheck() && VisibleCheck() && EnabledCheck() && !TransitionRunningCheck() &&
               theGUIManager.InputAllowedCheck();
    }

    Box2F Widget::ScreenBoundsGet()
    {
        // Uses the scaled transform from ScreenTransformGet. Example: origin (120,60), scale (2,2)
        // and bounds (0,0,50,20) give the screen box (120,60,100,40).
        Point2F origin;
        Point2F factor;
        ScreenTransformGet(this, &origin, &factor);
        Box2F box = BoundsGet();
        return Box2F(origin.x + box.x * factor.x, origin.y + box.y * factor.y, box.width * factor.x, box.height * factor.y);
    }

    Box2F Widget::BoxIntersectionGet(const Box2F& a, const Box2F& b)
    {
        // Example: (0,0,100,100) and (50,50,100,100) give (50,50,50,50). Boxes that do not overlap
        // give a zero-size box at (x0,y0) rather than a negative size.
        float x0 = std::fmax(a.x, b.x);
        float y0 = std::fmax(a.y, b.y);
        float x1 = std::fmin(a.x + a.width, b.x + b.width);
        float y1 = std::fmin(a.y + a.height, b.y + b.height);
        if ((x1 <= x0) || (y1 <= y0))
            return Box2F(x0, y0, 0.0f, 0.0f);
        return Box2F(x0, y0, x1 - x0, y1 - y0);
    }

    // ---------------------------------------------------------------- reports

    bool Widget::ValueTextGet(char* buffer, int bufferSize)
    {
        (void)buffer;
        (void)bufferSize;
        // The base widget has no value text to report.
        return false;
    }

    void Widget::ValueTextQuote(const char* text, char* buffer, int bufferSize)
    {
        // Writes text in double quotes, escaping quotes, backslashes, newlines, tabs and other
        // control bytes. Null text becomes a dash, and a buffer under 3 bytes becomes an empty
        // string.
        if (!buffer || (bufferSize <= 0))
            return;
        if (!text)
        {
            snprintf(buffer, (size_t)bufferSize, "-");
            return;
        }
        if (bufferSize < 3)
        {
            buffer[0] = 0;
            return;
        }
        // Room for the closing quote and the terminator is kept back.
        int at = 0;
        buffer[at++] = '"';
        for (const unsigned char* c = (const unsigned char*)text; *c; c++)
        {
            char escaped[8];
            int length;
            if ((*c == '"') || (*c == '\\'))
                length = snprintf(escaped, sizeof(escaped), "\\%c", (char)*c);
            else if (*c == '\n')
                length = snprintf(escaped, sizeof(escaped), "\\n");
            else if (*c == '\t')
                length = snprintf(escaped, sizeof(escaped), "\\t");
            else if (*c < 32)
                length = snprintf(escaped, sizeof(escaped), "\\x%02X", (unsigned int)*c);
            else
            {
                escaped[0] = (char)*c;
                length = 1;
            }
            // Stops before any escape sequence that would not fit whole. Example: bufferSize 6 and
            // text "abcdef" copy abc, stop with at equal to 4, and finish with "abc" in quotes
            // plus the terminator in exactly 6 bytes.
            if (at + length > bufferSize - 2)
                break;
            memcpy(buffer + at, escaped, (size_t)length);
            at += length;
        }
        buffer[at++] = '"';
        buffer[at] = 0;
    }
}
