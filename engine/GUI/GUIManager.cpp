/*
 * Runs the GUI: a root container whose children are layers built from GUI/<layer>/Widgets files, a
 * per-frame input pass, and a deferred destroy queue. The input pass turns pointer and gamepad
 * state into widget events. Update reads gamepads, passes each pointer record through hover,
 * wheel, click, double-click and right-click handling, moves gamepad focus and updates the tree.
 * It flushes the destroy queue last, so widgets queued by any handler stay alive until the end of
 * the frame. Layer specifications can be preloaded with a reference count. On OS focus gain,
 * changed files are parsed again and open layers are rebuilt in place. Init must run first; most
 * methods do nothing until it has.
 */
#include "GUI/GUIManager.h"

#include "GUI/ContainerWidget.h"
#include "GUI/DropDownListWidget.h"
#include "GUI/TableColumnTitleButtonWidget.h"
#include "GUI/TableWidget.h"
#include "GUI/IncrementalNumberLabelWidget.h"
#include "GUI/LabelWidget.h"
#include "GUI/NumberLabelWidget.h"
#include "GUI/PressButtonWidget.h"
#include "GUI/RadioButtonContainerWidget.h"
#include "GUI/RadioButtonWidget.h"
#include "GUI/ScrollBoxWidget.h"
#include "GUI/SliderWidget.h"
#include "GUI/ToggleButtonWidget.h"
#include "GUI/SpriteWidget.h"
#include "GUI/StateContainerWidget.h"
#include "GUI/ScreenFillSpriteWidget.h"
#include "GUI/ProgressBarWidget.h"
#include "GUI/ParticleEffectWidget.h"
#include "GUI/JoystickWidget.h"
#include "GUI/RingSelectorWidget.h"
#include "GUI/ItemListSelectorWidget.h"
#include "GUI/LinearSelectorWidget.h"
#include "GUI/TextDocumentWidget.h"
#include "GUI/TextEntryWidget.h"
#include "GUI/KeyboardWidget.h"
#include "GUI/JSONEditorWidget.h"
#include "GUI/GUIGamepad.h"
#include "GUI/GUIGamepadFocus.h"
#include "GUI/GUIScriptInterface.h"
#include "GUI/LayerWidget.h"
#include "GUI/WidgetTransitionLinear.h"
#include "GUI/WidgetTransitionTranslate.h"
#include "core/DebugOutput.h"
#include "core/EventManager.h"
#include "core/GameStateManager.h"
#include "core/Memory.h"
#include "core/ProgressionManager.h"
#include "core/StringUtility.h"
#include "data/FileManager.h"
#include "data/JSONParser.h"
#include "data/JSONValue.h"
#include "data/ScriptManager.h"
#include "graphics/FadeManager.h"
#include "graphics/FontManager.h"
#include "graphics/ParticleManager2D.h"
#include "graphics/Screen.h"
#include "graphics/SpriteManager.h"
#include "input/MouseManager.h"

#include <cstdio>
#include <cstring>

namespace Ambrel
{
    // Construction only sets flags and null pointers; maps, lists and the root exist only after
    // Init.
    GUIManager theGUIManager;

    namespace
    {
        // Caps the neighbour chain walked per gamepad move, so a cycle of disabled widgets that
        // never returns to the start cannot loop forever.
        const int neighbourStepsMax = 256;

        template <class T>
        Widget* WidgetCreate()
        {
            // The factory entry registered per type name: the widget is allocated on the default
            // heap, and its Init is left to the caller.
            return AMBREL_NEW(HEAP_DEFAULT) T();
        }

        // The game area of the screen, or the usual one before there is a screen.
        Point2I ScreenSizeGet()
        {
            // A non-positive size means no game area yet; the root bounds and the GUI area then
            // fall back to 1024 by 768.
            Point2I size = theScreen.GameSizeGet();
            if ((size.x <= 0) || (size.y <= 0))
                return Point2I(1024, 768);
            return size;
        }

        template <class V>
        void KeysFree(Map<const char*, V>& map)
        {
            for (typename Map<const char*, V>::Iterator it = map.Begin(); it.ValidCheck(); it.Next())
            {
                // Keys were duplicated by CopiedKeySet, so each one is freed before the map is
                // released; the values are left alone.
                char* key = const_cast<char*>(it.KeyGet());
                StringFree(&key);
            }
            map.Deinit();
        }

        // Inserts or replaces; the key is copied on first insertion.
        template <class V>
        void CopiedKeySet(Map<const char*, V>& map, const char* key, const V& value)
        {
            // An existing key keeps its stored copy and only the value is replaced, so registering
            // a name again allocates nothing.
            V* found = map.ValueFind(key);
            if (found)
            {
                *found = value;
                return;
            }
            char* copy = StringDuplicate(key, HEAP_DEFAULT);
            // A failed duplicate inserts nothing; a refused insert frees the copy rather than
            // losing it.
            if (copy && !map.Insert(copy, value))
                StringFree(&copy);
        }

        void LayerPathMake(char* buffer, int size, const char* layerName, const char* file)
        {
            std::snprintf(buffer, (size_t)size, "GUI/%s/%s", layerName, file);
        }
    }

    int64_t GUILayerFileTimeGet(const char* layerName)
    {
        // Returns 0 for no layer, no file manager or no file; stored file times are compared
        // against this, so 0 acts as the oldest time.
        if (!layerName || !theFileManager)
            return 0;
        char path[GUIManager::PATH_SIZE];
        char found[GUIManager::PATH_SIZE];
        LayerPathMake(path, sizeof(path), layerName, "Widgets");
        if (!JSONParser::GraphicsPathExistsCheck(path, found, sizeof(found)))
            return 0;
        // The time is taken from the path that GraphicsPathExistsCheck resolved into found.
        return theFileManager->ModificationTimeGet(found);
    }

    GUIManager::GUIManager()
        : initialized(false), flushing(false), ownsProgressionManager(false), ownsParticleManager(false), touchMode(false),
          scriptingEnabled(false), GUIAreaFixed(false), transitionCount(0), doubleClickTime(DOUBLE_CLICK_TIME),
          focus(nullptr), currentOver(nullptr), root(nullptr), destroyQueue(nullptr)
    {
    }

    GUIManager::~GUIManager()
    {
    }

    // ---------------------------------------------------------------- life

    void GUIManager::Init(bool touchModeNew, int gamepadFocusCount, bool scriptingEnabledNew)
    {
        // A second Init is ignored, so maps and slots are never initialized twice.
        if (initialized)
            return;
        scriptingEnabled = scriptingEnabledNew;
        doubleClickTime = DOUBLE_CLICK_TIME;

        // Room for the largest pointer count is reserved up front; MiceSet then fills in either
        // one combined-mouse record or one record per touch point.
        mice.Init(allocatorTable[HEAP_DEFAULT]);
        mice.Reserve(MouseManager::MOUSE_COUNT_MAX);
        MiceSet(touchModeNew);

        gamepads.Init(allocatorTable[HEAP_DEFAULT]);
        gamepadFocus.Init(allocatorTable[HEAP_DEFAULT]);
        // The slot count is clamped to 0..GAMEPAD_FOCUS_COUNT_MAX. Each slot's index is its
        // position, which GamepadRead tests against every gamepad's mask through DrivesCheck.
        int slots = gamepadFocusCount < 0 ? 0 : (gamepadFocusCount > GAMEPAD_FOCUS_COUNT_MAX ? GAMEPAD_FOCUS_COUNT_MAX : gamepadFocusCount);
        for (int i = 0; i < slots; i++)
        {
            GUIGamepadFocus* slot = AMBREL_NEW(HEAP_DEFAULT) GUIGamepadFocus();
            slot->Init(i);
            gamepadFocus.Add(slot);
        }

        transitionCreators.Init(&StringLess, allocatorTable[HEAP_DEFAULT]);
        widgetCreators.Init(&StringLess, allocatorTable[HEAP_DEFAULT]);
        preloads.Init(&StringLess, allocatorTable[HEAP_DEFAULT]);
        focus = nullptr;
        currentOver = nullptr;
        destroyQueue = nullptr;
        flushing = false;
        transitionCount = 0;
        // Root is still null here, so GUIAreaCompute skips its TransitionsRecompute call.
        GUIAreaCompute();
        layerNames.Init(&StringLess, allocatorTable[HEAP_DEFAULT]);

        if (scriptingEnabled)
            theScripts.Execute(" \n-- Initialize the table of tables of callback functions sorted by layer name \nGUI = {}");

        // Layers become children of this root: Push appends, LayerInsert places by index and Pop
        // removes the last child.
        root = AMBREL_NEW(HEAP_DEFAULT) ContainerWidget();
        root->Init("RootWidget", nullptr);
        Point2I size = ScreenSizeGet();
        root->BoundsSet(0, 0, size.x, size.y);
        root->CanHaveFocusSet(true);

        ownsProgressionManager = false;
        // Shared managers are started only if not already running; the owns flags make Deinit shut
        // down just the ones started here.
        if (!theProgressionManager.InitializedCheck())
        {
            theProgressionManager.Init();
            ownsProgressionManager = true;
        }
        ownsParticleManager = false;
        if (!theParticleManager2D.InitializedCheck())
        {
            theParticleManager2D.Init(HEAP_DEFAULT, HEAP_TEMP);
            ownsParticleManager = true;
        }

        // Transition types first, then the widget types in their table order.
        static const char* const movementNames[] = {"FromLeft", "FromRight", "FromTop", "FromBottom",
                                                    "ToLeft", "ToRight", "ToTop", "ToBottom"};
        // All eight movement names map to the same translate creator.
        for (const char* movement : movementNames)
            TransitionCreatorRegister(movement, &WidgetTransitionTranslate::Create);
        TransitionCreatorRegister("Linear", &WidgetTransitionLinear::Create);

        // The other types of the factory (lists, sliders, tables, text
        // entry, selectors, sprites and the rest) come with their classes.
        WidgetCreatorRegister("Container", &WidgetCreate<ContainerWidget>);
        WidgetCreatorRegister("Label", &WidgetCreate<LabelWidget>);
        WidgetCreatorRegister("NumberLabel", &WidgetCreate<NumberLabelWidget>);
        WidgetCreatorRegister("PressButton", &WidgetCreate<PressButtonWidget>);
        WidgetCreatorRegister("RadioButtonContainer", &WidgetCreate<RadioButtonContainerWidget>);
        WidgetCreatorRegister("RadioButton", &WidgetCreate<RadioButtonWidget>);
        WidgetCreatorRegister("ToggleButton", &WidgetCreate<ToggleButtonWidget>);
        WidgetCreatorRegister("IncrementalNumberLabel", &WidgetCreate<IncrementalNumberLabelWidget>);
        // Sliders, scrollbars and scroll boxes.
        WidgetCreatorRegister("ScrollBox", &WidgetCreate<ScrollBoxWidget>);
        WidgetCreatorRegister("Slider", &WidgetCreate<SliderWidget>);
        // Tables and drop-down lists.
        WidgetCreatorRegister("DropDownList", &WidgetCreate<DropDownListWidget>);
        WidgetCreatorRegister("TableColumnTitleButton", &WidgetCreate<TableColumnTitleButtonWidget>);
        WidgetCreatorRegister("Table", &WidgetCreate<TableWidget>);
        // Sprites, screen fills, progress bars, state containers, particle
        // effects and joysticks.
        WidgetCreatorRegister("Sprite", &WidgetCreate<SpriteWidget>);
        WidgetCreatorRegister("StateContainer", &WidgetCreate<StateContainerWidget>);
        WidgetCreatorRegister("ScreenFillSprite", &WidgetCreate<ScreenFillSpriteWidget>);
        WidgetCreatorRegister("ProgressBar", &WidgetCreate<ProgressBarWidget>);
        WidgetCreatorRegister("ParticleEffect", &WidgetCreate<ParticleEffectWidget>);
        WidgetCreatorRegister("Joystick", &WidgetCreate<JoystickWidget>);
        // Selectors.
        WidgetCreatorRegister("RingSelector", &WidgetCreate<RingSelectorWidget>);
        WidgetCreatorRegister("ItemListSelector", &WidgetCreate<ItemListSelectorWidget>);
        WidgetCreatorRegister("LinearSelector", &WidgetCreate<LinearSelectorWidget>);
        // Text documents, text entry and the on-screen keyboard.
        WidgetCreatorRegister("TextDocument", &WidgetCreate<TextDocumentWidget>);
        WidgetCreatorRegister("TextEntry", &WidgetCreate<TextEntryWidget>);
        WidgetCreatorRegister("Keyboard", &WidgetCreate<KeyboardWidget>);
        // The JSON editor.
        WidgetCreatorRegister("JSONEditor", &WidgetCreate<JSONEditorWidget>);

        // Deinit removes all of these handlers at once with UnregisterAll.
        theEventManager.Register("OnLanguageChange", this, &GUIManager::OnLanguageChange, 0);
        theEventManager.Register("GameStatePostDeinit", this, &GUIManager::OnGameStatePostDeinit, 0);
        theEventManager.Register("OnWindowChange", this, &GUIManager::OnWindowChange, 0);
        // The script functions of the GUI (GUIPush, GUILabelTextSet, ...).
        if (scriptingEnabled)
            GUIScriptInterface::FunctionsRegister();
        theEventManager.Register("OnOSFocusGain", this, &GUIManager::OnOSFocusGain, 0);
        // Characters a font has no glyph for are drawn as '?' and noted; a
        // font lists its notes when it is unloaded.
        theFontManager.UndefinedCharactersRecordSet(true);
        // Set last; Push, WidgetCreatorGet and the other methods guarded by this flag refuse until
        // here.
        initialized = true;
    }

    void GUIManager::Deinit()
    {
        if (!initialized)
            return;
        // Event handlers go first, so none of them runs on a manager that is being torn down.
        theEventManager.UnregisterAll(this);
        // The root is destroyed through the queue like any widget, so DestroyQueueAdd clears
        // pointer, focus and gamepad references to it before the flush deinitializes it;
        // initialized is still true here, which that call needs.
        DestroyQueueAdd(root);
        root = nullptr;
        DestroyQueueFlush();
        theFontManager.UndefinedCharactersRecordSet(false);
        transitionCount = 0;
        focus = nullptr;
        currentOver = nullptr;
        KeysFree(layerNames);
        mice.Deinit();
        // Gamepad sources added by GamepadAdd are owned here, so each is deinitialized and
        // deleted.
        for (int i = 0; i < gamepads.SizeGet(); i++)
        {
            gamepads[i]->Deinit();
            delete gamepads[i];
        }
        gamepads.Deinit();
        for (int i = 0; i < gamepadFocus.SizeGet(); i++)
        {
            gamepadFocus[i]->Deinit();
            delete gamepadFocus[i];
        }
        gamepadFocus.Deinit();
        while (!preloads.EmptyCheck())
        {
            Map<const char*, PreloadEntry>::Iterator it = preloads.Begin();
            // The name goes with the entry: keep a copy for the calls.
            char* layerName = StringDuplicate(it.KeyGet(), HEAP_TEMP);
            // UndoPreload runs as many times as the reference count, and at least once, so the
            // entry is removed. Begin is read again on each pass because the removal ends the
            // iterator's use.
            int count = it.ValueGet().referenceCount;
            for (int i = 0; i < count || i == 0; i++)
                UndoPreload(layerName);
            StringFree(&layerName);
        }
        if (ownsProgressionManager)
            theProgressionManager.Deinit();
        ownsProgressionManager = false;
        if (ownsParticleManager)
            theParticleManager2D.Deinit();
        ownsParticleManager = false;
        // The creator maps and the now-empty preload map free their copied keys last.
        KeysFree(transitionCreators);
        KeysFree(widgetCreators);
        KeysFree(preloads);
        initialized = false;
    }

    void GUIManager::MiceSet(bool touchModeNew)
    {
        touchMode = touchModeNew;
        mice.Clear();
        // Touch mode keeps one record per touch point up to the mouse manager's maximum; otherwise
        // a single record follows the combined mouse.
        int count = touchMode ? MouseManager::MOUSE_COUNT_MAX : 1;
        for (int i = 0; i < count; i++)
        {
            GUIMouse record;
            record.mouse = touchMode ? theMouseManager.MouseGet(i) : theMouseManager.CombinedMouseGet();
            record.touchPoint = touchMode;
            record.Clear();
            mice.Add(record);
        }
        // The records were cleared and rebuilt, and PointerUpdate hands record addresses to
        // widgets, so the tree is told to forget its pointer records.
        if (root)
            root->PointerRecordsForget();
    }

    GUIMouse* GUIManager::MouseGet(int index)
    {
        // Out-of-range indices give null rather than a record.
        if ((index < 0) || (index >= mice.SizeGet()))
            return nullptr;
        return &mice[index];
    }

    // ---------------------------------------------------------------- frame

    void GUIManager::Update(int t)
    {
        if (!initialized)
            return;
        // Gamepad state is read before GamepadNavigate uses it, and pointers are handled before
        // the tree's own Update.
        GamepadRead(t);
        // Asked per pointer: a handler of one pointer may start a state change.
        for (int i = 0; i < mice.SizeGet(); i++)
            PointerUpdate(mice[i], t, InputAllowedCheck());
        GamepadNavigate();
        // currentOver only holds the widget under a pointer while the pointer pass runs; the tree
        // update sees null.
        currentOver = nullptr;
        if (root)
            root->Update(t);
        DestroyQueueFlush();
    }

    void GUIManager::PointerWidgetsValidate(GUIMouse& pointer)
    {
        // Remembered widgets that no longer accept input are dropped, so a later release cannot
        // click a widget that stopped accepting input while it was held.
        if (pointer.pressed && !pointer.pressed->InputAcceptCheck())
            pointer.pressed = nullptr;
        if (pointer.clicked && !pointer.clicked->InputAcceptCheck())
            pointer.clicked = nullptr;
        if (pointer.rightPressed && !pointer.rightPressed->InputAcceptCheck())
            pointer.rightPressed = nullptr;
    }

    void GUIManager::PointerUpdate(GUIMouse& pointer, int t, bool inputAllowed)
    {
        bool present = pointer.PresentCheck();
        // The double-click window counts down by the frame time and stops at 0 rather than
        // wrapping: 300 left with t 16 gives 284; 10 left gives 0.
        pointer.doubleClickTimer = (t >= pointer.doubleClickTimer) ? 0 : pointer.doubleClickTimer - t;
        PointerWidgetsValidate(pointer);

        Widget* over = nullptr;
        // Hit testing needs the pointer present, input allowed and a root; otherwise over stays
        // null and hover is cleared below.
        if (present && inputAllowed && root)
            over = root->PointTest(Point2F(pointer.XGet(), pointer.YGet()));
        // A widget in a running transition counts as nothing under the pointer.
        if (over && over->TransitionRunningCheck())
            over = nullptr;
        currentOver = over;

        // Mouse-out is sent before mouse-over. The handlers may queue widgets for destruction,
        // which nulls pointer.over, so over is read back from the record afterwards.
        if (over != pointer.over)
        {
            Widget* old = pointer.over;
            pointer.over = over;
            if (old)
                old->OnMouseOut();
            if (over && !over->DestroyPendingCheck())
                over->OnMouseOver();
            over = pointer.over;
        }

        // The wheel passes up through parents from the hovered widget to the first one that
        // consumes scrolls. A widget with mouse scrolling disabled stops the walk, and nothing
        // scrolls then.
        int wheel = pointer.WheelGet();
        if ((wheel != 0) && pointer.over)
        {
            Widget* w = pointer.over;
            while (w && !w->ScrollConsumeCheck() && w->MouseScrollEnabledGet())
                w = w->ParentGet();
            if (w && w->ScrollConsumeCheck() && w->MouseScrollEnabledGet())
                w->OnMouseScroll(wheel);
        }

        if (over)
        {
            // Release is handled before press, so a release and a new press in the same frame
            // finish the old click first.
            if (pointer.LeftReleasedCheck() && !over->DestroyPendingCheck())
            {
                over->OnMouseUp();
                // A click needs the press to have started on this widget. pressed survives moving
                // off and back, because only a new press or absence clears it, so that still
                // clicks.
                if ((pointer.pressed == over) && !over->DestroyPendingCheck())
                {
                    pointer.clicked = over;
                    over->OnClick();
                }
            }
            if (pointer.LeftPressedCheck() && !over->DestroyPendingCheck())
            {
                // A double click is a press on the widget that took the last click while the timer
                // runs. The timer is then reset to 0 so a third press starts over; any other press
                // restarts it at doubleClickTime.
                bool doubleClickNow = (pointer.doubleClickTimer != 0) && (pointer.clicked == over);
                pointer.doubleClickTimer = doubleClickNow ? 0 : doubleClickTime;
                pointer.pressed = over;
                over->DoubleClickSet(doubleClickNow);
                // Focus moves before OnMouseDown runs, so the handler already sees it.
                FocusSet(over);
                over->LeftPressingMouseSet(&pointer);
                over->OnMouseDown();
                // Checked again because OnMouseDown may have queued the widget for destruction or
                // made it stop accepting input.
                if (doubleClickNow && !over->DestroyPendingCheck() && over->InputAcceptCheck())
                    over->OnDoubleClick();
            }
            if (pointer.RightReleasedCheck() && !over->DestroyPendingCheck())
            {
                over->OnRightMouseUp();
                if ((pointer.rightPressed == over) && !over->DestroyPendingCheck())
                    over->OnRightClick();
            }
            if (pointer.RightPressedCheck() && !over->DestroyPendingCheck())
            {
                pointer.rightPressed = over;
                FocusSet(over);
                over->RightPressingMouseSet(&pointer);
                over->OnRightMouseDown();
            }
        }
        else if (present)
        {
            // A press on empty space forgets the pressed and clicked widgets. A later release over
            // a widget then does not click it, and the double-click chain breaks.
            if (pointer.LeftPressedCheck())
            {
                pointer.pressed = nullptr;
                pointer.clicked = nullptr;
            }
            if (pointer.RightPressedCheck())
                pointer.rightPressed = nullptr;
        }
        // A pointer that is not present drops every widget it remembered.
        if (!present)
        {
            pointer.pressed = nullptr;
            pointer.over = nullptr;
            pointer.clicked = nullptr;
            pointer.rightPressed = nullptr;
        }
        // Validated again because the handlers above may have stopped widgets from accepting
        // input. Hover is dropped too, so next frame no mouse-out goes to such a widget.
        PointerWidgetsValidate(pointer);
        if (pointer.over && !pointer.over->InputAcceptCheck())
            pointer.over = nullptr;
    }

    void GUIManager::Draw()
    {
        if (!initialized || !root)
            return;
        // Drawing is one pass over the tree from the root, bracketed by DrawBegin and DrawEnd.
        root->DrawBegin();
        root->Draw();
        root->DrawEnd();
    }

    // ---------------------------------------------------------------- gamepad

    void GUIManager::GamepadRead(int t)
    {
        for (int s = 0; s < gamepadFocus.SizeGet(); s++)
        {
            GUIGamepadFocus* slot = gamepadFocus[s];
            // Last frame's select and direction states are saved first, for the press and release
            // edges in GamepadNavigate.
            slot->selectDownBefore = slot->selectDown;
            bool down[4] = {false, false, false, false};
            for (int d = 0; d < 4; d++)
                slot->directionDownBefore[d] = slot->directionDown[d];
            slot->selectDown = false;
            // Each slot ORs together the buttons of every gamepad whose mask includes the slot's
            // index; with no such gamepad, every button reads up.
            for (int g = 0; g < gamepads.SizeGet(); g++)
            {
                GUIGamepad* source = gamepads[g];
                if (!source->DrivesCheck(slot->index))
                    continue;
                slot->selectDown = slot->selectDown || source->SelectDownCheck();
                down[Widget::DIRECTION_UP] = down[Widget::DIRECTION_UP] || source->UpDownCheck();
                down[Widget::DIRECTION_DOWN] = down[Widget::DIRECTION_DOWN] || source->DownDownCheck();
                down[Widget::DIRECTION_LEFT] = down[Widget::DIRECTION_LEFT] || source->LeftDownCheck();
                down[Widget::DIRECTION_RIGHT] = down[Widget::DIRECTION_RIGHT] || source->RightDownCheck();
            }
            // Opposite directions cancel each other.
            if (down[Widget::DIRECTION_UP] && down[Widget::DIRECTION_DOWN])
                down[Widget::DIRECTION_UP] = down[Widget::DIRECTION_DOWN] = false;
            if (down[Widget::DIRECTION_LEFT] && down[Widget::DIRECTION_RIGHT])
                down[Widget::DIRECTION_LEFT] = down[Widget::DIRECTION_RIGHT] = false;
            for (int d = 0; d < 4; d++)
            {
                slot->directionDown[d] = down[d];
                // directionFired is the repeat tracker's answer for this frame, and
                // GamepadNavigate treats it like a fresh press.
                slot->directionFired[d] = slot->repeat[d].Update(t, down[d]);
            }
        }
    }

    void GUIManager::GamepadNavigate()
    {
        // Nothing moves or clicks during a fade or while a game-state change is pending.
        if (!InputAllowedCheck())
            return;
        for (int s = 0; s < gamepadFocus.SizeGet(); s++)
        {
            GUIGamepadFocus* slot = gamepadFocus[s];
            // A held widget that stopped accepting input is forgotten, so the coming release does
            // not click it.
            if (slot->pressed && !slot->pressed->InputAcceptCheck())
                slot->pressed = nullptr;
            Widget* f = slot->TopGet();
            bool selectPressed = slot->selectDown && !slot->selectDownBefore;
            bool selectReleased = !slot->selectDown && slot->selectDownBefore;
            // The focused widget must exist, not be queued for destruction, be enabled and
            // visible, and have no running transition.
            bool valid = f && !f->DestroyPendingCheck() && f->EnabledCheck() && f->VisibleCheck() && !f->TransitionRunningCheck();
            if (!valid)
            {
                // With no usable focus, a fresh select press clears pressed, so a later release
                // cannot click an older widget.
                if (selectPressed)
                    slot->pressed = nullptr;
                continue;
            }
            // A select press or release this frame takes the place of any direction move.
            if (selectPressed)
            {
                slot->pressed = f;
                f->OnGamepadPress();
            }
            else if (selectReleased)
            {
                f->OnGamepadRelease();
                // Clicks only if focus stayed put since the press, the press began on this widget
                // and the release handler left it accepting input.
                if ((slot->TopGet() == f) && (slot->pressed == f) && f->InputAcceptCheck())
                    f->OnGamepadClick();
            }
            else
            {
                int direction = -1;
                // The first direction, in index order, that was pressed this frame or fired by
                // repeat wins; only one move happens per frame.
                for (int d = 0; d < 4; d++)
                {
                    bool pressedNow = slot->directionDown[d] && !slot->directionDownBefore[d];
                    if (pressedNow || slot->directionFired[d])
                    {
                        direction = d;
                        break;
                    }
                }
                if ((direction < 0) || !f->InputAcceptCheck())
                    continue;
                Widget* next = f->NeighbourGet(direction);
                // Walks the neighbour chain past disabled widgets. It stops without moving focus
                // at a null neighbour, on coming back to the start, or after neighbourStepsMax
                // steps.
                for (int step = 0; next && (next != f) && (step < neighbourStepsMax); step++)
                {
                    if (next->EnabledCheck())
                    {
                        GamepadFocusSet(next, s, true);
                        break;
                    }
                    next = next->NeighbourGet(direction);
                }
            }
        }
    }

    void GUIManager::GamepadAdd(GUIGamepad* gamepad)
    {
        // Ignored before Init. Added sources are deleted by Deinit, so they must be allocated with
        // new.
        if (initialized && gamepad)
            gamepads.Add(gamepad);
    }

    GUIGamepad* GUIManager::GamepadGet(int index)
    {
        if ((index < 0) || (index >= gamepads.SizeGet()))
            return nullptr;
        return gamepads[index];
    }

    GUIGamepadFocus* GUIManager::GamepadFocusSlotGet(int index)
    {
        if ((index < 0) || (index >= gamepadFocus.SizeGet()))
            return nullptr;
        return gamepadFocus[index];
    }

    Widget* GUIManager::GamepadFocusGet(int index)
    {
        GUIGamepadFocus* slot = GamepadFocusSlotGet(index);
        return slot ? slot->TopGet() : nullptr;
    }

    void GUIManager::GamepadFocusSet(Widget* widget, int index, bool playSound)
    {
        GUIGamepadFocus* slot = GamepadFocusSlotGet(index);
        // A slot's stack starts empty, so until GamepadFocusPush adds an entry this sets nothing
        // and sends no focus gain.
        if (!slot || !slot->TopSet(widget))
            return;
        if (widget)
            widget->OnGamepadFocusGain(playSound);
    }

    void GUIManager::GamepadFocusPush()
    {
        for (int s = 0; s < gamepadFocus.SizeGet(); s++)
        {
            GUIGamepadFocus* slot = gamepadFocus[s];
            // Pushes a copy of the current top, or null on an empty stack, so focus stays where it
            // is and a pop brings back the entry below.
            slot->focusStack.AddLast(slot->TopGet());
        }
    }

    void GUIManager::GamepadFocusPop()
    {
        for (int s = 0; s < gamepadFocus.SizeGet(); s++)
        {
            GUIGamepadFocus* slot = gamepadFocus[s];
            // The bottom entry is never popped, so a pushed slot always keeps one entry.
            if (slot->focusStack.SizeGet() < 2)
                continue;
            slot->focusStack.Remove(slot->focusStack.LastNodeGet());
            Widget* top = slot->TopGet();
            // The restored widget gets its focus-gain call without sound.
            if (top)
                top->OnGamepadFocusGain(false);
        }
    }

    void GUIManager::FocusGridBuild(const char* const* paths, int columns, int rows, bool wrapVertical, bool wrapHorizontal)
    {
        // paths holds columns * rows entries in row-major order. Null or unresolved paths leave
        // holes that the neighbour search steps over.
        if (!paths || (columns <= 0) || (rows <= 0))
            return;
        Table<Widget*> cells;
        cells.Init(allocatorTable[HEAP_TEMP]);
        for (int i = 0; i < columns * rows; i++)
            cells.Add(paths[i] ? WidgetGetByPath(paths[i]) : nullptr);
        for (int r = 0; r < rows; r++)
        {
            for (int c = 0; c < columns; c++)
            {
                Widget* cell = cells[r * columns + c];
                if (!cell)
                    continue;
                // Nearest non-null cell in each direction, wrapping when asked.
                const int steps[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
                // Directions 0 and 1 move by rows (dy -1, +1) and 2 and 3 by columns (dx -1, +1);
                // d is also the index passed to NeighbourSet.
                for (int d = 0; d < 4; d++)
                {
                    bool vertical = (d < 2);
                    bool wrap = vertical ? wrapVertical : wrapHorizontal;
                    int limit = vertical ? rows : columns;
                    Widget* found = nullptr;
                    int rr = r;
                    int cc = c;
                    // At most limit - 1 steps, so the search never returns to its own cell. In 3
                    // rows, wrapping up from row 0 checks row 2 and then row 1.
                    for (int k = 1; k < limit; k++)
                    {
                        rr += steps[d][1];
                        cc += steps[d][0];
                        if ((rr < 0) || (rr >= rows) || (cc < 0) || (cc >= columns))
                        {
                            if (!wrap)
                                break;
                            // Only one coordinate moves, and by one, so adding the size once maps
                            // -1 to the last index and rows or columns to 0.
                            rr = (rr + rows) % rows;
                            cc = (cc + columns) % columns;
                        }
                        Widget* candidate = cells[rr * columns + cc];
                        if (candidate)
                        {
                            found = candidate;
                            break;
                        }
                    }
                    // A null found clears any neighbour set earlier in that direction.
                    cell->NeighbourSet(d, found);
                }
            }
        }
        cells.Deinit();
    }

    // ---------------------------------------------------------------- layers

    LayerWidget* GUIManager::LayerCreate(const char* layerName)
    {
        if (!initialized || !layerName || !root)
            return nullptr;
        // A preloaded entry lets the layer be built from its parsed specification without the file
        // check; otherwise the Widgets file must exist.
        PreloadEntry* entry = preloads.ValueFind(layerName);
        char path[PATH_SIZE];
        LayerPathMake(path, sizeof(path), layerName, "Widgets");
        if (!entry && !JSONParser::GraphicsPathExistsCheck(path))
            return nullptr;
        char folder[PATH_SIZE];
        std::snprintf(folder, sizeof(folder), "GUI/%s", layerName);
        LayerWidget* layer = AMBREL_NEW(HEAP_DEFAULT) LayerWidget();
        // The layer is built but not placed; callers add or insert it in root's children and then
        // call OnInit.
        layer->InitFromFolder(layerName, root, folder, entry ? entry->specification : nullptr);
        // The file time is kept so OnOSFocusGain can tell when the file has changed.
        layer->FileTimeSet(GUILayerFileTimeGet(layerName));
        return layer;
    }

    void GUIManager::LayerDestroy(LayerWidget* layer)
    {
        if (!layer)
            return;
        layer->Deinit();
        delete layer;
    }

    bool GUIManager::Push(const char* layerName, LayerInitCallback callback, void* callbackData)
    {
        if (!initialized)
            return false;
        LayerWidget* layer = LayerCreate(layerName);
        if (!layer)
        {
            WarningPrintf("GUIManager::Push -- GUI layer not found: \"%s\"\n", layerName ? layerName : "");
            return false;
        }
        root->ChildAdd(layer);
        // The callback is stored before OnInit, which runs with the layer already among root's
        // children.
        layer->InitCallbackSet(callback, callbackData);
        layer->OnInit();
        return true;
    }

    bool GUIManager::LayerInsert(const char* existingLayerName, const char* layerName, LayerInitCallback callback, void* callbackData, bool above)
    {
        if (!initialized)
            return false;
        LayerWidget* layer = LayerCreate(layerName);
        if (!layer)
        {
            if (above)
                WarningPrintf("GUIManager::InsertAbove -- GUI layer not found: \"%s\"\n", layerName ? layerName : "");
            else
                WarningPrintf("GUIManager::InsertBelow -- GUI layer not found: \"%s\"\n", layerName ? layerName : "");
            return false;
        }
        // If the existing layer is missing, the new one is destroyed directly, never having been a
        // child.
        int index = root->ChildIndexGetByName(existingLayerName);
        if (index < 0)
        {
            LayerDestroy(layer);
            return false;
        }
        // Above puts it at index + 1, after the existing layer; below takes the existing layer's
        // index, moving that layer up by one.
        root->ChildInsert(above ? index + 1 : index, layer);
        layer->InitCallbackSet(callback, callbackData);
        layer->OnInit();
        return true;
    }

    bool GUIManager::InsertAbove(const char* existingLayerName, const char* layerName, LayerInitCallback callback, void* callbackData)
    {
        return LayerInsert(existingLayerName, layerName, callback, callbackData, true);
    }

    bool GUIManager::InsertBelow(const char* existingLayerName, const char* layerName, LayerInitCallback callback, void* callbackData)
    {
        return LayerInsert(existingLayerName, layerName, callback, callbackData, false);
    }

    void GUIManager::Pop()
    {
        // Removes only the last child; with no layers it does nothing.
        if (initialized && root && (root->ChildCountGet() > 0))
            root->ChildRemoveLast();
    }

    bool GUIManager::Remove(const char* layerName)
    {
        if (!initialized || !root || !layerName)
            return false;
        return root->ChildRemoveByName(layerName);
    }

    int GUIManager::LayerCountGet()
    {
        return root ? root->ChildCountGet() : 0;
    }

    void GUIManager::LayerNameRegister(const char* layerName)
    {
        if (!initialized || !layerName)
            return;
        // Registrations are counted per name. The name is copied on the first one and freed when
        // LayerNameUnregister takes the count to 0.
        int32_t* count = layerNames.ValueFind(layerName);
        if (count)
        {
            ++*count;
            return;
        }
        CopiedKeySet(layerNames, layerName, (int32_t)1);
    }

    bool GUIManager::LayerNameUnregister(const char* layerName)
    {
        if (!initialized || !layerName)
            return false;
        Map<const char*, int32_t>::Iterator it = layerNames.Find(layerName);
        if (!it.ValidCheck())
            return false;
        // Returns true only for the call that takes the count to 0 and removes the name; earlier
        // calls only decrement.
        if (--it.ValueGet() > 0)
            return false;
        char* key = const_cast<char*>(it.KeyGet());
        layerNames.Remove(it);
        StringFree(&key);
        return true;
    }

    int GUIManager::LayerNameCountGet(const char* layerName)
    {
        if (!initialized || !layerName)
            return 0;
        int32_t* count = layerNames.ValueFind(layerName);
        return count ? *count : 0;
    }

    void GUIManager::Preload(const char* layerName)
    {
        if (!initialized || !layerName)
            return;
        PreloadEntry* entry = preloads.ValueFind(layerName);
        if (entry)
        {
            // A repeated preload only raises the count; each one needs a matching UndoPreload.
            entry->referenceCount++;
            return;
        }
        char path[PATH_SIZE];
        LayerPathMake(path, sizeof(path), layerName, "Widgets");
        if (!JSONParser::GraphicsPathExistsCheck(path))
        {
            WarningPrintf("GUIManager::Preload -- GUI layer specification file not found: \"%s\"\n", path);
            return;
        }
        // The entry is inserted with count 1, no specification and time 0 before the file is
        // parsed. If the parse fails, the entry and its key are removed again.
        PreloadEntry created = {1, nullptr, 0};
        CopiedKeySet(preloads, layerName, created);
        JSONValue* specification = JSONParser::GraphicsPathLoad(path, theFileManager, HEAP_DEFAULT, HEAP_TEMP);
        // Looked up again because CopiedKeySet returns nothing and may have failed to insert.
        entry = preloads.ValueFind(layerName);
        if (!specification || !entry)
        {
            WarningPrintf("GUIManager::Preload -- failed to load GUI layer specification file: \"%s\"\n", path);
            delete specification;
            Map<const char*, PreloadEntry>::Iterator it = preloads.Find(layerName);
            if (it.ValidCheck())
            {
                char* key = const_cast<char*>(it.KeyGet());
                preloads.Remove(it);
                StringFree(&key);
            }
            return;
        }
        entry->specification = specification;
        entry->fileTime = GUILayerFileTimeGet(layerName);
        char sprites[PATH_SIZE];
        LayerPathMake(sprites, sizeof(sprites), layerName, "Sprites");
        // The layer's Sprites file is preloaded only when the sprite manager is running;
        // UndoPreload unloads it on the same condition.
        if (theSpriteManager.InitializedCheck())
            theSpriteManager.ResourceFilePreload(sprites);
    }

    void GUIManager::UndoPreload(const char* layerName)
    {
        if (!initialized || !layerName)
            return;
        Map<const char*, PreloadEntry>::Iterator it = preloads.Find(layerName);
        if (!it.ValidCheck())
            return;
        PreloadEntry& entry = it.ValueGet();
        // Only the last UndoPreload frees the specification, removes the entry and unloads the
        // sprites.
        if (--entry.referenceCount > 0)
            return;
        char sprites[PATH_SIZE];
        LayerPathMake(sprites, sizeof(sprites), layerName, "Sprites");
        delete entry.specification;
        entry.specification = nullptr;
        // The key is taken before Remove and freed only at the end, after the sprites path was
        // built and the unload ran.
        char* key = const_cast<char*>(it.KeyGet());
        preloads.Remove(it);
        if (theSpriteManager.InitializedCheck())
            theSpriteManager.ResourceFileUnload(sprites);
        StringFree(&key);
    }

    int GUIManager::PreloadCountGet(const char* layerName)
    {
        if (!initialized || !layerName)
            return 0;
        PreloadEntry* entry = preloads.ValueFind(layerName);
        return entry ? entry->referenceCount : 0;
    }

    Widget* GUIManager::WidgetGetByPath(const char* path)
    {
        if (!initialized || !root)
            return nullptr;
        return root->DescendantGetByPath(path);
    }

    bool GUIManager::LayerUpdateCallbackSet(const char* layerPath, LayerUpdateCallback callback, void* data)
    {
        // False both for a missing path and for a widget that is not a layer.
        LayerWidget* layer = dynamic_cast<LayerWidget*>(WidgetGetByPath(layerPath));
        if (!layer)
            return false;
        layer->UpdateCallbackSet(callback, data);
        return true;
    }

    // ---------------------------------------------------------------- focus and factories

    void GUIManager::FocusSet(Widget* widget)
    {
        // Focus goes to what FocusableAncestorGet returns; if that is already focused, no lose or
        // gain events fire.
        Widget* target = widget ? widget->FocusableAncestorGet() : nullptr;
        if (target == focus)
            return;
        Widget* old = focus;
        // focus is updated before OnFocusLose, so the old widget's handler already sees the new
        // focus.
        focus = target;
        if (old)
            old->OnFocusLose();
        if (target)
            target->OnFocusGain();
    }

    void GUIManager::WidgetCreatorRegister(const char* typeName, WidgetCreator creator)
    {
        // Registering a known name replaces its creator.
        if (typeName)
            CopiedKeySet(widgetCreators, typeName, creator);
    }

    void GUIManager::TransitionCreatorRegister(const char* typeName, TransitionCreator creator)
    {
        if (typeName)
            CopiedKeySet(transitionCreators, typeName, creator);
    }

    WidgetCreator GUIManager::WidgetCreatorGet(const char* typeName)
    {
        if (!initialized || !typeName)
            return nullptr;
        WidgetCreator* found = widgetCreators.ValueFind(typeName);
        return found ? *found : nullptr;
    }

    TransitionCreator GUIManager::TransitionCreatorGet(const char* typeName)
    {
        if (!initialized || !typeName)
            return nullptr;
        TransitionCreator* found = transitionCreators.ValueFind(typeName);
        return found ? *found : nullptr;
    }

    // ---------------------------------------------------------------- transitions, sounds, area

    void GUIManager::TransitionStart(const char* transitionName)
    {
        if (initialized && root)
            root->TransitionStart(transitionName);
    }

    void GUIManager::TransitionsFinish()
    {
        // Finishing is only asked of the tree while transitionCount is above 0.
        if (initialized && root && (transitionCount > 0))
            root->TransitionFinish();
    }

    void GUIManager::TransitionCountAdd(int delta)
    {
        transitionCount += delta;
        // Floored at 0, so an extra decrement cannot leave a negative count.
        if (transitionCount < 0)
            transitionCount = 0;
    }

    void GUIManager::MouseOverSoundSet(Sound* sound)
    {
        if (root)
            root->MouseOverSoundSet(sound);
    }

    void GUIManager::PressSoundSet(Sound* sound)
    {
        if (root)
            root->PressSoundSet(sound);
    }

    void GUIManager::InvalidPressSoundSet(Sound* sound)
    {
        if (root)
            root->InvalidPressSoundSet(sound);
    }

    void GUIManager::ClickSoundSet(Sound* sound)
    {
        if (root)
            root->ClickSoundSet(sound);
    }

    void GUIManager::GUIAreaCompute()
    {
        // Computing clears the fixed flag, so window changes keep recomputing the area until
        // GUIAreaSet fixes it again.
        GUIAreaFixed = false;
        if (theScreen.InitializedCheck())
        {
            GUIArea = theScreen.ScreenFillAreaGet();
        }
        else
        {
            Point2I size = ScreenSizeGet();
            GUIArea = Box2F(0.0f, 0.0f, (float)size.x, (float)size.y);
        }
        if (root)
            root->TransitionsRecompute();
    }

    void GUIManager::GUIAreaSet(const Box2F& area)
    {
        GUIArea = area;
        // A set area stays through window changes, since OnWindowChange only recomputes unfixed
        // areas.
        GUIAreaFixed = true;
        if (root)
            root->TransitionsRecompute();
    }

    bool GUIManager::InputAllowedCheck()
    {
        // False during a fade or a pending game-state change; pointer hit tests and gamepad
        // navigation both stop then.
        return !theFadeManager.FadingCheck() && !theGameStateManager.ChangePendingCheck();
    }

    Widget* GUIManager::WidgetUnderMouseGet(GUIMouse* pointer)
    {
        if (!pointer || !pointer->PresentCheck())
            return nullptr;
        return pointer->over;
    }

    // ---------------------------------------------------------------- destruction

    void GUIManager::DestroyQueueAdd(Widget* widget)
    {
        // A widget already pending is not queued twice, so the singly linked queue never gets a
        // cycle.
        if (!initialized || !widget || widget->DestroyPendingGet())
            return;
        // Widgets are pushed on the front, so the flush handles them in reverse order of queuing.
        widget->NextInDestroyQueueSet(destroyQueue);
        destroyQueue = widget;
        widget->DestroyPendingSet();
        // Every pointer record, the keyboard focus and every gamepad slot drop the widget now, so
        // no input reaches it between queuing and the flush.
        for (int i = 0; i < mice.SizeGet(); i++)
        {
            GUIMouse& pointer = mice[i];
            if (pointer.pressed == widget)
                pointer.pressed = nullptr;
            if (pointer.over == widget)
                pointer.over = nullptr;
            if (pointer.clicked == widget)
                pointer.clicked = nullptr;
            if (pointer.rightPressed == widget)
                pointer.rightPressed = nullptr;
        }
        if (focus == widget)
            focus = nullptr;
        if (currentOver == widget)
            currentOver = nullptr;
        for (int s = 0; s < gamepadFocus.SizeGet(); s++)
            gamepadFocus[s]->WidgetForget(widget);
    }

    void GUIManager::DestroyQueueFlush()
    {
        // flushing blocks re-entry; widgets queued during a Deinit below land on destroyQueue and
        // the running loop picks them up.
        if (!initialized || flushing)
            return;
        flushing = true;
        while (destroyQueue)
        {
            Widget* widget = destroyQueue;
            destroyQueue = widget->NextInDestroyQueueGet();
            widget->NextInDestroyQueueSet(nullptr);
            // Read before Deinit. Widgets that answer false are deinitialized but not deleted.
            bool deleteIt = widget->DeleteOnDestroyCheck();
            widget->Deinit();
            if (deleteIt)
                delete widget;
        }
        flushing = false;
    }

    // ---------------------------------------------------------------- listing

    void GUIManager::WidgetPrint(Widget* widget, char* path, int pathLength)
    {
        const char* widgetName = widget->NameGet();
        if (!widgetName)
            widgetName = "";
        // Builds the dotted path in one shared buffer: a dot and the name are appended, children
        // extend it, and the end restores the caller's terminator. For example, Pause then Resume
        // gives Pause.Resume.
        int length = pathLength;
        // No dot at the top level (length 0), so layer names start the path.
        if (length > 0 && length < PATH_SIZE - 1)
            path[length++] = '.';
        int nameLength = (int)strlen(widgetName);
        // Names that would overrun PATH_SIZE are cut so the terminator still fits.
        if (length + nameLength >= PATH_SIZE)
            nameLength = PATH_SIZE - 1 - length;
        if (nameLength > 0)
            memcpy(path + length, widgetName, (size_t)nameLength);
        length += nameLength > 0 ? nameLength : 0;
        path[length] = 0;
        Box2F box = widget->ScreenBoundsGet();
        DebugPrintf("Widget: %s type=%s box=%.2f,%.2f,%.2f,%.2f visible=%d enabled=%d\n", path, widget->TypeNameGet(),
                    (double)box.x, (double)box.y, (double)box.width, (double)box.height, widget->VisibleCheck() ? 1 : 0,
                    widget->EnabledCheck() ? 1 : 0);
        int count = widget->ChildCountGet();
        for (int i = 0; i < count; i++)
        {
            Widget* child = widget->ChildGet(i);
            // Widgets queued for destruction and their subtrees are left out.
            if (child && !child->DestroyPendingGet())
                WidgetPrint(child, path, length);
        }
        path[pathLength] = 0;
    }

    void GUIManager::WidgetsPrint()
    {
        if (!initialized || !root)
            return;
        char path[PATH_SIZE];
        path[0] = 0;
        // Only the layers and their descendants are printed, not the root itself.
        int count = root->ChildCountGet();
        for (int i = 0; i < count; i++)
        {
            Widget* layer = root->ChildGet(i);
            if (layer && !layer->DestroyPendingGet())
                WidgetPrint(layer, path, 0);
        }
    }

    // ---------------------------------------------------------------- events

    void GUIManager::OnLanguageChange()
    {
        if (root)
            root->OnLanguageChange();
    }

    void GUIManager::OnGameStatePostDeinit()
    {
        // Widgets queued by the ending state are deinitialized before scripts collect garbage.
        DestroyQueueFlush();
        if (scriptingEnabled)
            theScripts.GarbageCollect(true);
    }

    void GUIManager::OnWindowChange()
    {
        // A fixed area set by GUIAreaSet is kept through window changes.
        if (!GUIAreaFixed)
            GUIAreaCompute();
    }

    void GUIManager::OnOSFocusGain()
    {
        if (!initialized || !root)
            return;
        // Preloaded layer files that changed are parsed again.
        for (Map<const char*, PreloadEntry>::Iterator it = preloads.Begin(); it.ValidCheck(); it.Next())
        {
            const char* layerName = it.KeyGet();
            PreloadEntry& entry = it.ValueGet();
            int64_t time = GUILayerFileTimeGet(layerName);
            // Only entries whose file time moved forward are reloaded. A failed reload leaves a
            // null specification but still records the new time, so it is tried again only after
            // the file changes once more.
            if (time <= entry.fileTime)
                continue;
            delete entry.specification;
            entry.specification = nullptr;
            char path[PATH_SIZE];
            LayerPathMake(path, sizeof(path), layerName, "Widgets");
            if (!JSONParser::GraphicsPathExistsCheck(path))
            {
                WarningPrintf("GUIManager::OnOSFocusGain -- GUI layer specification file not found: \"%s\"\n", path);
            }
            else
            {
                entry.specification = JSONParser::GraphicsPathLoad(path, theFileManager, HEAP_DEFAULT, HEAP_TEMP);
                if (!entry.specification)
                    WarningPrintf("GUIManager::OnOSFocusGain -- failed to load GUI layer specification file: \"%s\"\n", path);
            }
            entry.fileTime = time;
        }

        // Layers whose file changed are rebuilt in place.
        for (int i = 0; i < root->ChildCountGet(); i++)
        {
            LayerWidget* old = dynamic_cast<LayerWidget*>(root->ChildGet(i));
            // Only layer children with names can be matched to a file.
            if (!old || !old->NameGet())
                continue;
            const char* layerName = old->NameGet();
            int64_t time = GUILayerFileTimeGet(layerName);
            if (time <= old->FileTimeGet())
                continue;
            LayerWidget* rebuilt = LayerCreate(layerName);
            // If the rebuild fails, the old layer stays and takes the new time, so it is not
            // retried on every focus gain.
            if (!rebuilt)
            {
                old->FileTimeSet(time);
                continue;
            }
            // The new layer goes in at the old one's index, moving the old one to i + 1. If the
            // insert did not land at i, the new layer is destroyed and the old one kept.
            root->ChildInsert(i, rebuilt);
            if (root->ChildGet(i) != rebuilt)
            {
                LayerDestroy(rebuilt);
                continue;
            }
            // The old init callback carries over. The queue is flushed before OnInit, and removing
            // the old layer leaves the next layer at i + 1, where the loop continues.
            rebuilt->InitCallbackSet(old->InitCallbackGet(), old->InitCallbackDataGet());
            root->ChildRemove(old);
            DestroyQueueFlush();
            rebuilt->OnInit();
        }
    }
}
