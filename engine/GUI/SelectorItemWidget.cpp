/*
 * Ties one radio button to its selector. The item links to the selector before reading its keys,
 * turning on selects it there, and a click is passed on with whether it was already selected.
 * Leaving the tree drops it from the selection. It keeps its own copy of a detail text and the
 * kind of that text, and the selector reads them to fill its detail text document.
 */
#include "GUI/SelectorItemWidget.h"

#include "GUI/SelectorWidget.h"
#include "core/Memory.h"
#include "core/StringUtility.h"
#include "data/JSONValue.h"

namespace Ambrel
{
    namespace
    {
        // The keys of the detail text, in the order they are looked for,
        // with the kind each gives.
        struct DetailTextKey
        {
            const char* key;
            int kind;
        };

        // The order of these entries sets the priority: with both "DetailTextKey" and "DetailText"
        // present, the key wins and the kind is DETAIL_TEXT_KEY.
        const DetailTextKey detailTextKeys[] = {
            {"DetailTextFilename", SelectorItemWidget::DETAIL_TEXT_FILENAME},
            {"DetailTextKey", SelectorItemWidget::DETAIL_TEXT_KEY},
            {"DetailTextExpression", SelectorItemWidget::DETAIL_TEXT_EXPRESSION},
            {"DetailText", SelectorItemWidget::DETAIL_TEXT_LITERAL},
        };
    }

    SelectorItemWidget::SelectorItemWidget() : selector(nullptr), detailText(nullptr), detailTextKind(DETAIL_TEXT_LITERAL)
    {
    }

    SelectorItemWidget::~SelectorItemWidget()
    {
    }

    bool SelectorItemWidget::Init(const char* nameNew, Widget* parentNew)
    {
        // The selector is cleared before the base Init, so an item turned on during it selects
        // nothing.
        selector = nullptr;
        RadioButtonWidget::Init(nameNew, parentNew);
        StringFree(&detailText);
        detailTextKind = DETAIL_TEXT_LITERAL;
        return true;
    }

    bool SelectorItemWidget::Init(const char* nameNew, Widget* parentNew, JSONValue* specification)
    {
        return Init(nameNew, parentNew, specification, nullptr);
    }

    bool SelectorItemWidget::Init(const char* nameNew, Widget* parentNew, JSONValue* specification, SelectorWidget* selectorNew)
    {
        // The selector first: an item that starts "On" selects itself while
        // the radio button reads its keys.
        selector = selectorNew;
        StringFree(&detailText);
        detailTextKind = DETAIL_TEXT_LITERAL;
        RadioButtonWidget::Init(nameNew, parentNew, specification);
        if (!specification || !specification->ObjectCheck())
            return true;
        // A null value or a value that is not a string is skipped, so the next key in the table
        // can still supply the text. The first string found ends the search.
        for (const DetailTextKey& entry : detailTextKeys)
        {
            JSONValue* value = specification->ObjectGet(entry.key);
            if (value->NullCheck())
                continue;
            if (!KeyTypeCheck(specification, entry.key, JSONValue::TYPE_STRING))
                continue;
            DetailTextSet(value->StringGet(), entry.kind);
            break;
        }
        return true;
    }

    void SelectorItemWidget::Deinit()
    {
        StringFree(&detailText);
        selector = nullptr;
        RadioButtonWidget::Deinit();
    }

    const char* SelectorItemWidget::TypeNameGet()
    {
        return "SelectorItemWidget";
    }

    void SelectorItemWidget::OnClick()
    {
        // This is read before the base click, which may change the selection, so the callback
        // learns the state from before the click.
        bool wasSelected = selector && (selector->SelectionGet() == this);
        RadioButtonWidget::OnClick();
        // If the click led to this item's removal, the selector is not told about it.
        if (selector && !DestroyPendingCheck())
            selector->OnItemClick(wasSelected, this);
    }

    bool SelectorItemWidget::ScriptTableCreateCheck()
    {
        return false;
    }

    bool SelectorItemWidget::ScriptEventsCheck()
    {
        return false;
    }

    void SelectorItemWidget::OnSet(bool onNew)
    {
        RadioButtonWidget::OnSet(onNew);
        // Only turning on is passed on. The selector turns the old item off itself, and its
        // SelectItem returns at once when this item is already its selection, which ends the call
        // chain.
        if (onNew && selector)
            selector->SelectItem(this, false);
    }

    void SelectorItemWidget::OnRemoveBegin()
    {
        RadioButtonWidget::OnRemoveBegin();
        if (selector)
            selector->ItemForget(this);
    }

    void SelectorItemWidget::DetailTextSet(const char* text, int kind)
    {
        StringFree(&detailText);
        if (text)
            detailText = StringDuplicate(text, HEAP_DEFAULT);
        detailTextKind = kind;
        // The document is refreshed only when this item is the one shown.
        if (selector && (selector->SelectionGet() == this))
            selector->DetailTextUpdate();
    }
}
