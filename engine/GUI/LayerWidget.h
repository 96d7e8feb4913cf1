#pragma once

#include <cstdint>

#include "GUI/ContainerWidget.h"

// One layer of the GUI: a container built from the layer folder
// "GUI/<Name>" (its "Widgets" file is the layer's specification, its
// "Sprites" file the sprite resource file every widget of the layer
// inherits). While "DisableLayersBelow" (default true) holds, every layer
// below it refuses input but stays visible. The GUI manager places it and
// then calls OnInit, which runs the native init callback.

namespace Ambrel
{
    class LayerWidget : public ContainerWidget
    {
    public:
        typedef void (*InitCallback)(LayerWidget* layer, void* data);
        typedef void (*UpdateCallback)(int t, LayerWidget* layer, void* data);

        LayerWidget();
        ~LayerWidget() override;

        // Builds the layer from folder (e.g. "GUI/MainMenu"), or from a
        // preloaded specification when one is given. A specification that
        // cannot be read leaves the layer empty and without a name.
        void InitFromFolder(const char* name, Widget* parent, const char* folder, JSONValue* preloadedSpecification);

        void Deinit() override;
        void Update(int t) override;
        bool EnabledCheck() override;
        const char* TypeNameGet() override;
        void OnRemoveBegin() override;
        bool ScriptEventsCheck() override;

        // After placing: the script event "OnInit", then the init callback.
        virtual void OnInit();
        // A pointer's left button was released anywhere while the layer takes input.
        virtual void OnLayerMouseUp();
        virtual bool DisableLayersBelowGet();

        void InitCallbackSet(InitCallback callback, void* data);
        InitCallback InitCallbackGet() const { return initCallback; }
        void* InitCallbackDataGet() const { return initCallbackData; }
        void UpdateCallbackSet(UpdateCallback callback, void* data);
        int64_t FileTimeGet() const { return fileTime; }
        void FileTimeSet(int64_t time) { fileTime = time; }

    protected:
        bool nameRegistered;
        bool disableLayersBelow;
        InitCallback initCallback;
        void* initCallbackData;
        UpdateCallback updateCallback;
        void* updateCallbackData;
        int64_t fileTime;
        // The layer's sprite resource file was loaded (and must be unloaded).
        char* spritesLoaded;
    };
}
