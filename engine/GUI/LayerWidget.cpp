/*
 * Builds a GUI layer from a folder: it preloads the folder's sprite file, initialises itself as a
 * container from the folder's widget specification (or one given), registers its name with the GUI
 * manager and runs the folder's Lua script when scripting is on. Deinit reverses this,
 * unregistering the name, clearing the layer's Lua table when the last layer of that name goes,
 * and unloading the sprites. A layer counts as disabled while any layer after it among its
 * parent's children has DisableLayersBelow set. Each update passes left-button releases to the
 * OnMouseUp script event and runs the update callback.
 */
#include "GUI/LayerWidget.h"

#include "GUI/GUIManager.h"
#include "GUI/GUIMouse.h"
#include "core/DebugOutput.h"
#include "core/Memory.h"
#include "core/StringUtility.h"
#include "data/FileManager.h"
#include "data/JSONParser.h"
#include "data/JSONValue.h"
#include "data/ScriptManager.h"
#include "graphics/SpriteManager.h"

#include <cstdio>

namespace Ambrel
{
    LayerWidget::LayerWidget()
        : nameRegistered(false), disableLayersBelow(true), initCallback(nullptr), initCallbackData(nullptr),
          updateCallback(nullptr), updateCallbackData(nullptr), fileTime(0), spritesLoaded(nullptr)
    {
    }

    LayerWidget::~LayerWidget()
    {
    }

    void LayerWidget::InitFromFolder(const char* layerName, Widget* parentNew, const char* folder, JSONValue* preloadedSpecification)
    {
        // Callbacks from an earlier use are cleared first, so a callback set before this call is
        // dropped.
        initCallback = nullptr;
        initCallbackData = nullptr;
        updateCallback = nullptr;
        updateCallbackData = nullptr;

        char path[GUIManager::PATH_SIZE];
        std::snprintf(path, sizeof(path), "%s/Sprites", folder ? folder : "");
        SpriteResourceFilenameSet(path);
        if (theSpriteManager.InitializedCheck())
        {
            theSpriteManager.ResourceFilePreload(path);
            spritesLoaded = StringDuplicate(path, HEAP_DEFAULT);
        }

        JSONValue* specification = preloadedSpecification;
        bool parsedHere = false;
        std::snprintf(path, sizeof(path), "%s/Widgets", folder ? folder : "");
        if (!specification)
        {
            // Without a file manager, or when parsing fails, the layer returns uninitialised and
            // with no name registered.
            specification = theFileManager ? JSONParser::GraphicsPathLoad(path, theFileManager, HEAP_DEFAULT, HEAP_TEMP) : nullptr;
            if (!specification)
            {
                WarningPrintf("LayerWidget::InitFromFolder -- failed to load GUI layer specification file: \"%s\"\n", path);
                return;
            }
            parsedHere = true;
        }
        // A non-object specification only warns and is still passed on.
        if (!specification->ObjectCheck())
            WarningPrintf("LayerWidget::InitFromFolder -- GUI layer specification is not an object: \"%s\"\n", path);

        ContainerWidget::Init(layerName, parentNew, specification);
        // A layer disables those below it unless its file says otherwise.
        disableLayersBelow = true;
        if (specification->ObjectCheck() && KeyTypeCheck(specification, "DisableLayersBelow", JSONValue::TYPE_BOOLEAN))
            specification->BooleanGet(&disableLayersBelow, "DisableLayersBelow", true);
        theGUIManager.LayerNameRegister(NameGet());
        nameRegistered = true;
        // Only a specification parsed here is deleted; a preloaded one stays with the caller.
        if (parsedHere)
            delete specification;

        // The layer's own script, with GUI scripting on.
        if (theGUIManager.ScriptingEnabledCheck() && theFileManager)
        {
            char script[GUIManager::PATH_SIZE];
            char found[GUIManager::PATH_SIZE];
            std::snprintf(script, sizeof(script), "%s/Scripts.lua", folder ? folder : "");
            if (theFileManager->GraphicsPathFind(script, found, sizeof(found)))
                theScripts.ExecuteFile(found, theFileManager);
        }
    }

    void LayerWidget::Deinit()
    {
        // Only a name InitFromFolder registered is unregistered, so a layer that failed early
        // leaves the registry alone.
        if (nameRegistered && NameGet())
        {
            // The last live layer of its name takes its Lua table with it.
            if (theGUIManager.LayerNameUnregister(NameGet()) && theGUIManager.ScriptingEnabledCheck())
                theScripts.KeyNilSet("GUI", NameGet());
        }
        nameRegistered = false;
        if (spritesLoaded)
        {
            if (theSpriteManager.InitializedCheck())
                theSpriteManager.ResourceFileUnload(spritesLoaded);
            StringFree(&spritesLoaded);
        }
        ContainerWidget::Deinit();
        // A layer that never got past its specification was not initialised
        // as a widget, so its sprite file name is freed here.
        StringFree(&spriteResourceFilename);
    }

    void LayerWidget::Update(int t)
    {
        ContainerWidget::Update(t);
        if (InputAcceptCheck())
        {
            // Each pointer whose left button was released fires OnMouseUp, so two pointers
            // released in one update give two events; nothing fires while the layer refuses input.
            int count = theGUIManager.MouseCountGet();
            for (int i = 0; i < count; i++)
            {
                GUIMouse* pointer = theGUIManager.MouseGet(i);
                if (pointer->PresentCheck() && pointer->LeftReleasedCheck())
                    OnLayerMouseUp();
            }
        }
        // Runs on every update, whether or not input is accepted.
        if (updateCallback)
            updateCallback(t, this, updateCallbackData);
    }

    bool LayerWidget::EnabledCheck()
    {
        if (!Widget::EnabledCheck())
            return false;
        Widget* container = ParentGet();
        if (!container)
            return true;
        // Example: children A, B, C with only B disabling layers below: A is disabled, B and C are
        // not. Siblings that are not layers are skipped.
        int count = container->ChildCountGet();
        bool after = false;
        for (int i = 0; i < count; i++)
        {
            Widget* sibling = container->ChildGet(i);
            if (sibling == this)
            {
                after = true;
                continue;
            }
            if (!after)
                continue;
            LayerWidget* layer = dynamic_cast<LayerWidget*>(sibling);
            if (layer && layer->DisableLayersBelowGet())
                return false;
        }
        return true;
    }

    const char* LayerWidget::TypeNameGet()
    {
        return "LayerWidget";
    }

    void LayerWidget::OnRemoveBegin()
    {
        ContainerWidget::OnRemoveBegin();
        // The OnDeinit script event runs at the start of removal, after the container's own
        // handling.
        EventScriptCall("OnDeinit", "");
    }

    bool LayerWidget::ScriptEventsCheck()
    {
        return true;
    }

    void LayerWidget::OnInit()
    {
        // The script event runs before the C++ callback.
        EventScriptCall("OnInit", "");
        if (initCallback)
            initCallback(this, initCallbackData);
    }

    void LayerWidget::OnLayerMouseUp()
    {
        EventScriptCall("OnMouseUp", "");
    }

    bool LayerWidget::DisableLayersBelowGet()
    {
        return disableLayersBelow;
    }

    void LayerWidget::InitCallbackSet(InitCallback callback, void* data)
    {
        initCallback = callback;
        initCallbackData = data;
    }

    void LayerWidget::UpdateCallbackSet(UpdateCallback callback, void* data)
    {
        updateCallback = callback;
        updateCallbackData = data;
    }
}
