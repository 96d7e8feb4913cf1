/*
 * Gives scripts a set of GUI operations as free functions that the script manager calls by name.
 * Each function finds its widget by dotted path through theGUIManager and, through
 * WidgetOfClassGet, checks that the widget has the expected class. A missing widget, or one of
 * another class (which also prints a warning), makes setters do nothing and getters return null,
 * false or 0. Script numbers arrive as doubles and are narrowed to float with FloatOf, and table
 * rows cross as 1-based numbers. FunctionsRegister binds each function under the name at the same
 * position in functionNames, and FunctionNameGet reads that table back.
 */
#include "GUI/GUIScriptInterface.h"

#include "GUI/DropDownListWidget.h"
#include "GUI/GUIManager.h"
#include "GUI/LabelWidget.h"
#include "GUI/NumberLabelWidget.h"
#include "GUI/ProgressBarWidget.h"
#include "GUI/SliderWidget.h"
#include "GUI/StateContainerWidget.h"
#include "GUI/TableWidget.h"
#include "GUI/TextDocumentWidget.h"
#include "GUI/ToggleButtonWidget.h"
#include "GUI/Widget.h"
#include "core/DebugOutput.h"
#include "data/ScriptManager.h"

#include <limits>

namespace Ambrel
{
    namespace
    {
        // The widget at path when it is a T. No widget: null, silently; a
        // widget of another class: null after "<function> -- Widget is not
        // a <kind>: "<path>"".
        template <class T>
        T* WidgetOfClassGet(const char* path, const char* function, const char* kind)
        {
            Widget* widget = theGUIManager.WidgetGetByPath(path);
            if (!widget)
                return nullptr;
            // dynamic_cast yields null unless the widget's dynamic type is T or derives from it,
            // so a subclass of the requested widget class is accepted too.
            T* typed = dynamic_cast<T*>(widget);
            if (!typed)
                WarningPrintf("%s -- Widget is not a %s: \"%s\"\n", function, kind, path);
            return typed;
        }

        // Numbers cross the boundary as 32-bit floats; beyond their range
        // they become infinities (a plain conversion would be undefined).
        float FloatOf(double value)
        {
            // For example, 1e39 is above the largest float (about 3.4e38) and becomes +infinity.
            // NaN fails both comparisons and reaches the plain cast.
            if (value > (double)std::numeric_limits<float>::max())
                return std::numeric_limits<float>::infinity();
            if (value < -(double)std::numeric_limits<float>::max())
                return -std::numeric_limits<float>::infinity();
            // Inside the range the cast only loses precision: 0.1 becomes the nearest float, about
            // 0.100000001.
            return (float)value;
        }

        // Round-trips a value through float precision, so NumberLabel values behave like every
        // other script number. For example, 16777217 comes out as 16777216.
        double NumberOut(double value)
        {
            return (double)FloatOf(value);
        }

        // A 1-based row number from Lua as a 0-based index: truncated towards
        // zero, then minus one; -1 for anything that is no row (0, negative,
        // not a number or beyond the range of an int).
        int RowIndexGet(double number)
        {
            float row = FloatOf(number);
            // The negated comparisons also send NaN to -1, because every comparison with NaN is
            // false. The infinities FloatOf returns fail the upper bound. Traces: 3.7 gives index
            // 2, 0.5 gives -1 and -2 gives -1.
            if (!(row >= 1.0f) || !(row < 2147483520.0f))
                return -1;
            // The cast truncates towards zero, so 1.9 gives 0, the first row.
            return (int)row - 1;
        }

        // ------------------------------------------------------------ layers and focus

        void GUIFocusSet(const char* path)
        {
            // A path that names no widget hands null to FocusSet, with no warning printed.
            theGUIManager.FocusSet(theGUIManager.WidgetGetByPath(path));
        }

        void GUIPop()
        {
            theGUIManager.Pop();
        }

        void GUIPreload(const char* layerName)
        {
            theGUIManager.Preload(layerName);
        }

        void GUIPush(const char* layerName)
        {
            // A layer pushed from a script gets no init callback and no callback data. The success
            // flag from Push is dropped, so the script cannot tell whether the layer was built.
            theGUIManager.Push(layerName, nullptr, nullptr);
        }

        void GUIRemove(const char* layerName)
        {
            // As with GUIPush, the result of Remove does not reach the script.
            theGUIManager.Remove(layerName);
        }

        void GUIUndoPreload(const char* layerName)
        {
            theGUIManager.UndoPreload(layerName);
        }

        bool GUIWidgetEnabledCheck(const char* path)
        {
            Widget* widget = theGUIManager.WidgetGetByPath(path);
            // A missing widget reads as disabled, the same as a disabled one.
            return widget ? widget->EnabledCheck() : false;
        }

        void GUIWidgetEnabledSet(const char* path, bool enabled)
        {
            Widget* widget = theGUIManager.WidgetGetByPath(path);
            // A path that names no widget leaves nothing to change, and no warning is printed.
            if (widget)
                widget->EnabledSet(enabled);
        }

        // ------------------------------------------------------------ labels and buttons

        const char* GUILabelTextExpressionGet(const char* path)
        {
            // The last argument is only the class word used in the warning, so a wrong-class path
            // prints "Widget is not a Label".
            LabelWidget* label = WidgetOfClassGet<LabelWidget>(path, "GUILabelTextExpressionGet", "Label");
            return label ? label->TextExpressionGet() : nullptr;
        }

        void GUILabelTextExpressionSet(const char* path, const char* expression)
        {
            LabelWidget* label = WidgetOfClassGet<LabelWidget>(path, "GUILabelTextExpressionSet", "Label");
            if (label)
                label->TextExpressionSet(expression);
        }

        const char* GUILabelTextGet(const char* path)
        {
            LabelWidget* label = WidgetOfClassGet<LabelWidget>(path, "GUILabelTextGet", "Label");
            return label ? label->TextGet() : nullptr;
        }

        void GUILabelTextSet(const char* path, const char* text)
        {
            LabelWidget* label = WidgetOfClassGet<LabelWidget>(path, "GUILabelTextSet", "Label");
            if (label)
                label->TextSet(text);
        }

        const char* GUINumberLabelTextFormatExpressionGet(const char* path)
        {
            NumberLabelWidget* label = WidgetOfClassGet<NumberLabelWidget>(path, "GUINumberLabelTextFormatExpressionGet", "NumberLabel");
            return label ? label->TextFormatExpressionGet() : nullptr;
        }

        void GUINumberLabelTextFormatExpressionSet(const char* path, const char* expression)
        {
            NumberLabelWidget* label = WidgetOfClassGet<NumberLabelWidget>(path, "GUINumberLabelTextFormatExpressionSet", "NumberLabel");
            if (label)
                label->TextFormatExpressionSet(expression);
        }

        double GUINumberLabelValueGet(const char* path)
        {
            NumberLabelWidget* label = WidgetOfClassGet<NumberLabelWidget>(path, "GUINumberLabelValueGet", "NumberLabel");
            // A missing label reads as 0, which a script cannot tell apart from a real value of 0.
            return label ? NumberOut(label->ValueGet()) : 0.0;
        }

        void GUINumberLabelValueSet(const char* path, double value)
        {
            NumberLabelWidget* label = WidgetOfClassGet<NumberLabelWidget>(path, "GUINumberLabelValueSet", "NumberLabel");
            // The incoming number is narrowed before it reaches the label, so 1e300 arrives as
            // +infinity and 0.1 as its float value.
            if (label)
                label->ValueSet(NumberOut(value));
        }

        bool GUIToggleButtonOnGet(const char* path)
        {
            ToggleButtonWidget* button = WidgetOfClassGet<ToggleButtonWidget>(path, "GUIToggleButtonOnGet", "toggle button");
            // A missing or wrong-class widget reads as off.
            return button ? button->OnCheck() : false;
        }

        // Radio buttons also turn the others of their group off; no events,
        // no callbacks.
        void GUIToggleButtonOnSet(const char* path, bool on)
        {
            ToggleButtonWidget* button = WidgetOfClassGet<ToggleButtonWidget>(path, "GUIToggleButtonOnSet", "toggle button");
            if (button)
                button->OnSet(on);
        }

        // ------------------------------------------------------------ drop-down lists

        DropDownListWidget* DropDownListGet(const char* path, const char* function)
        {
            // Shared lookups such as this take the caller's name and pass it through, so the
            // warning names the script function that was actually called.
            return WidgetOfClassGet<DropDownListWidget>(path, function, "DropDownList");
        }

        void GUIDropDownListItemAdd(const char* path, const char* itemName, const char* text)
        {
            DropDownListWidget* list = DropDownListGet(path, "GUIDropDownListItemAdd");
            if (list)
                list->ItemAdd(itemName, text, DropDownListWidget::TEXT_LITERAL);
        }

        void GUIDropDownListItemExpressionAdd(const char* path, const char* itemName, const char* expression)
        {
            DropDownListWidget* list = DropDownListGet(path, "GUIDropDownListItemExpressionAdd");
            if (list)
                list->ItemAdd(itemName, expression, DropDownListWidget::TEXT_EXPRESSION);
        }

        void GUIDropDownListItemRemove(const char* path, const char* itemName)
        {
            DropDownListWidget* list = DropDownListGet(path, "GUIDropDownListItemRemove");
            // This warns only when the list exists and the removal reports failure. A null
            // itemName is printed as an empty string, because handing null to %s is undefined.
            if (list && !list->ItemRemoveByName(itemName))
                WarningPrintf("GUIDropDownListItemRemove -- DropDownList \"%s\" does not contain the option \"%s\"\n", path,
                              itemName ? itemName : "");
        }

        void GUIDropDownListSelectionClear(const char* path)
        {
            DropDownListWidget* list = DropDownListGet(path, "GUIDropDownListSelectionClear");
            if (list)
                list->SelectionClear();
        }

        const char* GUIDropDownListSelectionGet(const char* path)
        {
            DropDownListWidget* list = DropDownListGet(path, "GUIDropDownListSelectionGet");
            // No list gives null, the same value a script may also get for a list that has nothing
            // selected.
            return list ? list->SelectionNameGet() : nullptr;
        }

        // By code, not by the user.
        void GUIDropDownListSelectionSet(const char* path, const char* itemName)
        {
            DropDownListWidget* list = DropDownListGet(path, "GUIDropDownListSelectionSet");
            // The false passed with the name is the flag behind the code-not-user rule above. An
            // unknown name leaves the list as it was and prints the warning below.
            if (list && !list->SelectionSetByName(itemName, false))
                WarningPrintf("GUIDropDownListSelectionSet -- DropDownList \"%s\" does not contain the option \"%s\"\n", path,
                              itemName ? itemName : "");
        }

        // ------------------------------------------------------------ progress bars and sliders

        ProgressBarWidget* ProgressBarGet(const char* path, const char* function)
        {
            return WidgetOfClassGet<ProgressBarWidget>(path, function, "progress bar");
        }

        bool GUIProgressBarIndeterminateGet(const char* path)
        {
            ProgressBarWidget* bar = ProgressBarGet(path, "GUIProgressBarIndeterminateGet");
            return bar ? bar->IndeterminateGet() : false;
        }

        void GUIProgressBarIndeterminateSet(const char* path, bool on)
        {
            ProgressBarWidget* bar = ProgressBarGet(path, "GUIProgressBarIndeterminateSet");
            if (bar)
                bar->IndeterminateSet(on);
        }

        double GUIProgressBarValueGet(const char* path)
        {
            ProgressBarWidget* bar = ProgressBarGet(path, "GUIProgressBarValueGet");
            // A float converts to double exactly, so no NumberOut is needed on the way out.
            return bar ? (double)bar->ValueGet() : 0.0;
        }

        void GUIProgressBarValueSet(const char* path, double value)
        {
            ProgressBarWidget* bar = ProgressBarGet(path, "GUIProgressBarValueSet");
            // Narrowing through FloatOf turns out-of-range script numbers into ±infinity, not into
            // an undefined conversion.
            if (bar)
                bar->ValueSet(FloatOf(value));
        }

        double GUISliderValueGet(const char* path)
        {
            SliderWidget* slider = WidgetOfClassGet<SliderWidget>(path, "GUISliderValueGet", "slider");
            return slider ? (double)slider->ValueGet() : 0.0;
        }

        // The thumb follows; no "OnValueChange", no callback.
        void GUISliderValueSet(const char* path, double value)
        {
            SliderWidget* slider = WidgetOfClassGet<SliderWidget>(path, "GUISliderValueSet", "slider");
            if (!slider)
                return;
            // ThumbPlace comes after ValueSet, so the thumb is placed for the new value and not
            // the old one.
            slider->ValueSet(FloatOf(value));
            slider->ThumbPlace();
        }

        // ------------------------------------------------------------ state containers

        const char* GUIStateContainerStateGet(const char* path)
        {
            StateContainerWidget* container = WidgetOfClassGet<StateContainerWidget>(path, "GUIStateContainerStateGet", "StateContainer");
            return container ? container->StateNameGet() : nullptr;
        }

        void GUIStateContainerStateSet(const char* path, const char* stateName)
        {
            StateContainerWidget* container = WidgetOfClassGet<StateContainerWidget>(path, "GUIStateContainerStateSet", "StateContainer");
            if (!container)
                return;
            // A null stateName is reported here and never reaches StateSet. A false from StateSet
            // is reported as the name not being a child of the container.
            if (!stateName)
                WarningPrintf("GUIStateContainerStateSet -- state 'name' not provided.\"%s\"\n", path);
            else if (!container->StateSet(stateName))
                WarningPrintf("GUIStateContainerStateSet -- \"%s\" is not a child of \"%s\"\n", stateName, path);
        }

        // ------------------------------------------------------------ tables

        TableWidget* TableGet(const char* path, const char* function)
        {
            return WidgetOfClassGet<TableWidget>(path, function, "TableWidget");
        }

        double GUITableEventRowIndexGet(const char* path)
        {
            TableWidget* table = TableGet(path, "GUITableEventRowIndexGet");
            // The 0-based event row is shifted to Lua's 1-based rows. An index of -1 would come
            // out as 0, the same value GUITableSelectionGet uses for no row.
            return table ? (double)(table->EventRowIndexGet() + 1) : 0.0;
        }

        void GUITableRowAdd(const char* path)
        {
            TableWidget* table = TableGet(path, "GUITableRowAdd");
            if (table)
                table->RowAdd();
        }

        double GUITableRowCountGet(const char* path)
        {
            TableWidget* table = TableGet(path, "GUITableRowCountGet");
            return table ? (double)table->RowCountGet() : 0.0;
        }

        void GUITableRowRemove(const char* path, double row)
        {
            TableWidget* table = TableGet(path, "GUITableRowRemove");
            // The row is converted even when the table lookup failed, but RowRemove runs only with
            // both a table and an index of at least 0. Row 1 removes index 0, and row 0 removes
            // nothing.
            int index = RowIndexGet(row);
            if (table && (index >= 0))
                table->RowRemove(index);
        }

        // 1-based; 0 when no row is selected.
        double GUITableSelectionGet(const char* path)
        {
            TableWidget* table = TableGet(path, "GUITableSelectionGet");
            if (!table)
                return 0.0;
            int selected = table->SelectionGet();
            // Traces: a selection of 0 returns 1, and any negative selection returns 0.
            return (selected >= 0) ? (double)(selected + 1) : 0.0;
        }

        // By code, not by the user; a number that names no row changes nothing.
        void GUITableSelectionSet(const char* path, double row)
        {
            TableWidget* table = TableGet(path, "GUITableSelectionSet");
            int index = RowIndexGet(row);
            // Both bounds are checked here. For example, row 3 in a 2-row table gives index 2,
            // which is not below 2, so the selection stays as it was.
            if (table && (index >= 0) && (index < table->RowCountGet()))
                table->SelectionSet(index, false);
        }

        // ------------------------------------------------------------ text documents

        TextDocumentWidget* TextDocumentGet(const char* path, const char* function)
        {
            return WidgetOfClassGet<TextDocumentWidget>(path, function, "TextDocument");
        }

        const char* GUITextDocumentTextExpressionGet(const char* path)
        {
            TextDocumentWidget* document = TextDocumentGet(path, "GUITextDocumentTextExpressionGet");
            return document ? document->TextExpressionGet() : nullptr;
        }

        void GUITextDocumentTextExpressionSet(const char* path, const char* expression)
        {
            TextDocumentWidget* document = TextDocumentGet(path, "GUITextDocumentTextExpressionSet");
            if (document)
                document->TextExpressionSet(expression);
        }

        const char* GUITextDocumentTextGet(const char* path)
        {
            TextDocumentWidget* document = TextDocumentGet(path, "GUITextDocumentTextGet");
            return document ? document->TextGet() : nullptr;
        }

        void GUITextDocumentTextSet(const char* path, const char* text)
        {
            TextDocumentWidget* document = TextDocumentGet(path, "GUITextDocumentTextSet");
            if (document)
                document->TextSet(text);
        }

        // Position is the link between name and function. Entry i is the name that
        // FunctionsRegister's i-th call binds, so a new function must go in at the same place in
        // both lists. The array is sized by FUNCTION_COUNT: too many entries fails to compile, and
        // too few leaves null names at the end.
        const char* const functionNames[GUIScriptInterface::FUNCTION_COUNT] = {
            "GUIDropDownListItemAdd",
            "GUIDropDownListItemExpressionAdd",
            "GUIDropDownListItemRemove",
            "GUIDropDownListSelectionClear",
            "GUIDropDownListSelectionGet",
            "GUIDropDownListSelectionSet",
            "GUIFocusSet",
            "GUILabelTextExpressionGet",
            "GUILabelTextExpressionSet",
            "GUILabelTextGet",
            "GUILabelTextSet",
            "GUINumberLabelTextFormatExpressionGet",
            "GUINumberLabelTextFormatExpressionSet",
            "GUINumberLabelValueGet",
            "GUINumberLabelValueSet",
            "GUIPop",
            "GUIPreload",
            "GUIProgressBarIndeterminateGet",
            "GUIProgressBarIndeterminateSet",
            "GUIProgressBarValueGet",
            "GUIProgressBarValueSet",
            "GUIPush",
            "GUIRemove",
            "GUISliderValueGet",
            "GUISliderValueSet",
            "GUIStateContainerStateGet",
            "GUIStateContainerStateSet",
            "GUITableEventRowIndexGet",
            "GUITableRowAdd",
            "GUITableRowCountGet",
            "GUITableRowRemove",
            "GUITableSelectionGet",
            "GUITableSelectionSet",
            "GUITextDocumentTextExpressionGet",
            "GUITextDocumentTextExpressionSet",
            "GUITextDocumentTextGet",
            "GUITextDocumentTextSet",
            "GUIToggleButtonOnGet",
            "GUIToggleButtonOnSet",
            "GUIUndoPreload",
            "GUIWidgetEnabledCheck",
            "GUIWidgetEnabledSet",
        };
    }

    bool GUIScriptInterface::FunctionsRegister()
    {
        // Each name with its function, in the order of functionNames.
        int i = 0;
        // Using &= instead of && still makes every registration call after a failure, and the
        // result ends false if any call failed.
        bool ok = true;
        ok &= theScripts.MethodRegister(functionNames[i++], &GUIDropDownListItemAdd);
        ok &= theScripts.MethodRegister(functionNames[i++], &GUIDropDownListItemExpressionAdd);
        ok &= theScripts.MethodRegister(functionNames[i++], &GUIDropDownListItemRemove);
        ok &= theScripts.MethodRegister(functionNames[i++], &GUIDropDownListSelectionClear);
        ok &= theScripts.MethodRegister(functionNames[i++], &GUIDropDownListSelectionGet);
        ok &= theScripts.MethodRegister(functionNames[i++], &GUIDropDownListSelectionSet);
        ok &= theScripts.MethodRegister(functionNames[i++], &GUIFocusSet);
        ok &= theScripts.MethodRegister(functionNames[i++], &GUILabelTextExpressionGet);
        ok &= theScripts.MethodRegister(functionNames[i++], &GUILabelTextExpressionSet);
        ok &= theScripts.MethodRegister(functionNames[i++], &GUILabelTextGet);
        ok &= theScripts.MethodRegister(functionNames[i++], &GUILabelTextSet);
        ok &= theScripts.MethodRegister(functionNames[i++], &GUINumberLabelTextFormatExpressionGet);
        ok &= theScripts.MethodRegister(functionNames[i++], &GUINumberLabelTextFormatExpressionSet);
        ok &= theScripts.MethodRegister(functionNames[i++], &GUINumberLabelValueGet);
        ok &= theScripts.MethodRegister(functionNames[i++], &GUINumberLabelValueSet);
        ok &= theScripts.MethodRegister(functionNames[i++], &GUIPop);
        ok &= theScripts.MethodRegister(functionNames[i++], &GUIPreload);
        ok &= theScripts.MethodRegister(functionNames[i++], &GUIProgressBarIndeterminateGet);
        ok &= theScripts.MethodRegister(functionNames[i++], &GUIProgressBarIndeterminateSet);
        ok &= theScripts.MethodRegister(functionNames[i++], &GUIProgressBarValueGet);
        ok &= theScripts.MethodRegister(functionNames[i++], &GUIProgressBarValueSet);
        ok &= theScripts.MethodRegister(functionNames[i++], &GUIPush);
        ok &= theScripts.MethodRegister(functionNames[i++], &GUIRemove);
        ok &= theScripts.MethodRegister(functionNames[i++], &GUISliderValueGet);
        ok &= theScripts.MethodRegister(functionNames[i++], &GUISliderValueSet);
        ok &= theScripts.MethodRegister(functionNames[i++], &GUIStateContainerStateGet);
        ok &= theScripts.MethodRegister(functionNames[i++], &GUIStateContainerStateSet);
        ok &= theScripts.MethodRegister(functionNames[i++], &GUITableEventRowIndexGet);
        ok &= theScripts.MethodRegister(functionNames[i++], &GUITableRowAdd);
        ok &= theScripts.MethodRegister(functionNames[i++], &GUITableRowCountGet);
        ok &= theScripts.MethodRegister(functionNames[i++], &GUITableRowRemove);
        ok &= theScripts.MethodRegister(functionNames[i++], &GUITableSelectionGet);
        ok &= theScripts.MethodRegister(functionNames[i++], &GUITableSelectionSet);
        ok &= theScripts.MethodRegister(functionNames[i++], &GUITextDocumentTextExpressionGet);
        ok &= theScripts.MethodRegister(functionNames[i++], &GUITextDocumentTextExpressionSet);
        ok &= theScripts.MethodRegister(functionNames[i++], &GUITextDocumentTextGet);
        ok &= theScripts.MethodRegister(functionNames[i++], &GUITextDocumentTextSet);
        ok &= theScripts.MethodRegister(functionNames[i++], &GUIToggleButtonOnGet);
        ok &= theScripts.MethodRegister(functionNames[i++], &GUIToggleButtonOnSet);
        ok &= theScripts.MethodRegister(functionNames[i++], &GUIUndoPreload);
        ok &= theScripts.MethodRegister(functionNames[i++], &GUIWidgetEnabledCheck);
        ok &= theScripts.MethodRegister(functionNames[i++], &GUIWidgetEnabledSet);
        // The count check turns a mismatch between the calls and FUNCTION_COUNT into failure. If
        // FUNCTION_COUNT were raised for a new name without a matching call here, i would stop one
        // short and this would return false.
        return ok && (i == FUNCTION_COUNT);
    }

    const char* GUIScriptInterface::FunctionNameGet(int index)
    {
        // Out-of-range indices, negative ones included, return null instead of reading outside
        // functionNames.
        if ((index < 0) || (index >= FUNCTION_COUNT))
            return nullptr;
        return functionNames[index];
    }
}
