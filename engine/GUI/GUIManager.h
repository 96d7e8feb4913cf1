#pragma once

#include <cstdint>

#include "core/Map.h"
#include "core/Table.h"
#include "data/Box2F.h"
#include "GUI/GUIMouse.h"
#include "GUI/Widget.h"
#include "GUI/WidgetTransition.h"

// The single owner of the widget tree. Its root container "RootWidget" holds
// the layers (one LayerWidget each, built from "GUI/<Layer>/Widgets.json");
// the last child is the top layer. Once per frame Update routes the
// pointers (the mouse, or the touch points in touch mode) and the gamepad
// navigation to the widgets, updates the tree and destroys what was removed
// during the frame; Draw draws the layers bottom to top.
//
// Program use (start-up and shut-down order of the application record):
//     theGUIManager.Init(false, 5, false);   // one mouse, 4 gamepad slots, no Lua
//     ... every frame: theGUIManager.Update(dt); ... theGUIManager.Draw();
//     theGUIManager.Deinit();
// Game states push their layer and reach widgets by dotted path:
//     theGUIManager.Push("MainMenu", LayerReady, this);
//     Widget* play = theGUIManager.WidgetGetByPath("MainMenu.Play");
//     theGUIManager.TransitionStart("Enter");

namespace Ambrel
{
    class ContainerWidget;
    class GUIGamepad;
    class GUIGamepadFocus;
    class JSONValue;
    class LayerWidget;
    class Sound;

    class GUIManager
    {
    public:
        typedef void (*LayerInitCallback)(LayerWidget* layer, void* data);
        typedef void (*LayerUpdateCallback)(int t, LayerWidget* layer, void* data);

        enum
        {
            DOUBLE_CLICK_TIME = 500,
            GAMEPAD_FOCUS_COUNT_MAX = 4,
            PATH_SIZE = 261
        };

        GUIManager();
        ~GUIManager();

        void Init(bool touchMode, int gamepadFocusCount, bool scriptingEnabled);
        void Deinit();
        bool InitializedCheck() const { return initialized; }

        void Update(int t);
        void Draw();

        // Layers.
        bool Push(const char* layerName, LayerInitCallback callback, void* callbackData);
        bool InsertAbove(const char* existingLayerName, const char* layerName, LayerInitCallback callback, void* callbackData);
        bool InsertBelow(const char* existingLayerName, const char* layerName, LayerInitCallback callback, void* callbackData);
        void Pop();
        bool Remove(const char* layerName);
        void Preload(const char* layerName);
        void UndoPreload(const char* layerName);
        // Whether a parsed copy of the layer file is kept, and how often.
        int PreloadCountGet(const char* layerName);

        Widget* WidgetGetByPath(const char* path);
        ContainerWidget* RootGet() const { return root; }
        int LayerCountGet();
        // The live layers of that name.
        int LayerNameCountGet(const char* layerName);
        // Counting of live layers by name (the layers do it themselves). The
        // unregister answers whether that was the last one.
        void LayerNameRegister(const char* layerName);
        bool LayerNameUnregister(const char* layerName);

        // Focus.
        void FocusSet(Widget* widget);
        Widget* FocusGet() const { return focus; }

        // Factories (the key is copied on first insertion).
        void WidgetCreatorRegister(const char* typeName, WidgetCreator creator);
        void TransitionCreatorRegister(const char* typeName, TransitionCreator creator);
        WidgetCreator WidgetCreatorGet(const char* typeName);
        TransitionCreator TransitionCreatorGet(const char* typeName);

        bool LayerUpdateCallbackSet(const char* layerPath, LayerUpdateCallback callback, void* data);

        // Transitions on the whole tree.
        void TransitionStart(const char* transitionName);
        bool TransitionsActiveCheck() const { return transitionCount > 0; }
        void TransitionsFinish();
        // Widgets count their blocking transitions here.
        void TransitionCountAdd(int delta);
        int TransitionCountGet() const { return transitionCount; }

        // Defaults for every widget (set on the root).
        void MouseOverSoundSet(Sound* sound);
        void PressSoundSet(Sound* sound);
        void InvalidPressSoundSet(Sound* sound);
        void ClickSoundSet(Sound* sound);

        Box2F GUIAreaGet() const { return GUIArea; }
        void GUIAreaSet(const Box2F& area);
        bool GUIAreaFixedCheck() const { return GUIAreaFixed; }

        // False while the screen fades or a game-state change is pending.
        bool InputAllowedCheck();
        Widget* WidgetUnderMouseGet(GUIMouse* pointer);
        int MouseCountGet() const { return mice.SizeGet(); }
        GUIMouse* MouseGet(int index);
        bool TouchModeCheck() const { return touchMode; }
        bool ScriptingEnabledCheck() const { return scriptingEnabled; }
        int DoubleClickTimeGet() const { return doubleClickTime; }

        // Gamepad navigation.
        void GamepadAdd(GUIGamepad* gamepad);
        GUIGamepad* GamepadGet(int index);
        int GamepadCountGet() const { return gamepads.SizeGet(); }
        int GamepadFocusCountGet() const { return gamepadFocus.SizeGet(); }
        GUIGamepadFocus* GamepadFocusSlotGet(int index);
        Widget* GamepadFocusGet(int index);
        void GamepadFocusSet(Widget* widget, int index, bool playSound = true);
        void GamepadFocusPush();
        void GamepadFocusPop();
        void FocusGridBuild(const char* const* paths, int columns, int rows, bool wrapVertical, bool wrapHorizontal);

        // Removed widgets wait here until the safe point of the frame.
        void DestroyQueueAdd(Widget* widget);
        void DestroyQueueFlush();
        bool DestroyQueueEmptyCheck() const { return destroyQueue == nullptr; }

        // One Output line per widget of the tree below the root, depth first
        // in child order: "Widget: <path> type=<type> box=<x>,<y>,<w>,<h>
        // visible=<0|1> enabled=<0|1>".
        void WidgetsPrint();

        // Event handlers.
        void OnLanguageChange();
        void OnGameStatePostDeinit();
        void OnWindowChange();
        void OnOSFocusGain();

    protected:
        struct PreloadEntry
        {
            int32_t referenceCount;
            JSONValue* specification;
            int64_t fileTime;
        };

        void GUIAreaCompute();
        // Builds a layer of that name (not yet placed); null when the layer
        // has neither a file nor a preload.
        LayerWidget* LayerCreate(const char* layerName);
        void LayerDestroy(LayerWidget* layer);
        bool LayerInsert(const char* existingLayerName, const char* layerName, LayerInitCallback callback, void* callbackData, bool above);
        void PointerUpdate(GUIMouse& pointer, int t, bool inputAllowed);
        void PointerWidgetsValidate(GUIMouse& pointer);
        void GamepadRead(int t);
        void GamepadNavigate();
        void MiceSet(bool touchModeNew);
        void WidgetPrint(Widget* widget, char* path, int pathLength);

        bool initialized;
        bool flushing;
        bool ownsProgressionManager;
        bool ownsParticleManager;
        bool touchMode;
        bool scriptingEnabled;
        Box2F GUIArea;
        bool GUIAreaFixed;
        int32_t transitionCount;
        int32_t doubleClickTime;
        Widget* focus;
        Widget* currentOver;
        ContainerWidget* root;
        Widget* destroyQueue;
        Map<const char*, int32_t> layerNames;
        Table<GUIMouse> mice;
        Map<const char*, TransitionCreator> transitionCreators;
        Map<const char*, WidgetCreator> widgetCreators;
        Map<const char*, PreloadEntry> preloads;
        Table<GUIGamepad*> gamepads;
        Table<GUIGamepadFocus*> gamepadFocus;
    };

    extern GUIManager theGUIManager;

    // The time of a layer's "Widgets" file as found through the graphics
    // paths; 0 when it does not exist.
    int64_t GUILayerFileTimeGet(const char* layerName);
}
