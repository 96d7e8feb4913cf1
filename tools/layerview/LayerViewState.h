#pragma once

#include <cstdint>

#include "core/GameState.h"

namespace Ambrel
{
    class LayerWidget;
    class Widget;
}

// The layer viewer's only game state: shows one GUI layer (pushed at Init
// with its "Enter" transition, rebuilt by the GUI when its file changes and
// the window regains the focus) until Escape or a window close.
//
// Its "state" line: "State: layer=<name>" followed by one " <path>=<value>"
// per widget of the layer that reports a value (Widget::ValueTextGet), depth
// first in child order, or " missing" when the layer is not shown.
class LayerViewState : public Ambrel::GameState
{
public:
    LayerViewState();
    ~LayerViewState() override;

    // Before the state starts: the layer's name (kept, not copied).
    void LayerNameSet(const char* name) { layerName = name; }
    const char* LayerNameGet() const { return layerName; }

    void Init() override;
    void Deinit() override;
    void Update() override;
    void StatePrint() override;

    // The shown layer (the last of that name on the stack), or null.
    Ambrel::LayerWidget* LayerGet();

    // After the GUI's own reload on focus gain: a layer file that could not
    // be read left an empty layer without a name, which the GUI never
    // reloads; once the file changed it is built again.
    void OnOSFocusGain();

protected:
    // Appends " <path>=<value>" of widget and its descendants to line.
    static void ValuesAppend(Ambrel::Widget* widget, char* path, int pathLength, char* line, int lineSize);

    const char* layerName;
    bool pushed;
    // The layer file's time when the layer was last built.
    int64_t fileTime;
};
