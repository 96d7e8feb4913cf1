/*
 * Keeps each item button of a drop-down list in step with its list. Update gives the item the
 * highlight when a present, hovering pointer over it has moved. OnMouseUp closes the owning list
 * and then selects the item as a user choice. OnRemoveBegin has the list drop any selected or
 * highlighted pointer to the item before it goes. The list pointer is set by the list through
 * ListSet; while it is null these hooks do nothing beyond the base button's.
 */
#include "GUI/DropDownListItemButtonWidget.h"

#include "GUI/DropDownListWidget.h"
#include "GUI/GUIManager.h"
#include "GUI/GUIMouse.h"

namespace Ambrel
{
    DropDownListItemButtonWidget::DropDownListItemButtonWidget() : list(nullptr)
    {
    }

    DropDownListItemButtonWidget::~DropDownListItemButtonWidget()
    {
    }

    const char* DropDownListItemButtonWidget::TypeNameGet()
    {
        return "DropDownListItemButtonWidget";
    }

    void DropDownListItemButtonWidget::Update(int t)
    {
        ToggleButtonWidget::Update(t);
        // Skips the pointer scan when the list is closed, when input is refused, or when this item
        // already holds the highlight, so HighlightSet and its scrolling are not repeated every
        // frame.
        if (!list || !list->OpenGet() || (list->HighlightGet() == this) || !InputAcceptCheck())
            return;
        for (int i = 0; i < theGUIManager.MouseCountGet(); i++)
        {
            GUIMouse* pointer = theGUIManager.MouseGet(i);
            // Requiring a moved pointer means a pointer resting over an item does not take the
            // highlight back after the keys have moved it.
            if (pointer && (pointer->over == this) && pointer->PresentCheck() && pointer->HoveringCheck() && pointer->MovedCheck())
            {
                list->HighlightSet(this);
                return;
            }
        }
    }

    void DropDownListItemButtonWidget::OnMouseUp()
    {
        ToggleButtonWidget::OnMouseUp();
        if (!list || !VisibleCheck() || !EnabledCheck())
            return;
        DropDownListWidget* owner = list;
        // Closes before selecting, so selection handlers already see the list closed.
        owner->OpenSet(false);
        owner->SelectItem(this, true);
    }

    void DropDownListItemButtonWidget::OnRemoveBegin()
    {
        if (list)
            list->ItemForget(this);
        ToggleButtonWidget::OnRemoveBegin();
    }

    bool DropDownListItemButtonWidget::ToggleOnClickDefaultGet()
    {
        // Clicks do not turn items on or off; the list does that through the highlight.
        return false;
    }

    bool DropDownListItemButtonWidget::ScriptTableCreateCheck()
    {
        return false;
    }

    bool DropDownListItemButtonWidget::ScriptEventsCheck()
    {
        return false;
    }
}
