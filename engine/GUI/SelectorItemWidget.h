#pragma once

#include "GUI/RadioButtonWidget.h"

// One item of a selector: a radio button of the selector's item group that
// selects itself in its selector when it is turned on, and may carry a
// detail text for the selector's detail text document. Items are built by
// their selector (SelectorWidget::ItemAdd), never by a layer's "Children".
//
// Specification keys after the radio button's: "Name" (required),
// "DetailTextFilename", "DetailTextKey", "DetailTextExpression",
// "DetailText" (the first of them present is the detail text).

namespace Ambrel
{
    class SelectorWidget;

    class SelectorItemWidget : public RadioButtonWidget
    {
    public:
        enum DetailTextKind
        {
            DETAIL_TEXT_LITERAL = 0,
            DETAIL_TEXT_KEY = 1,
            DETAIL_TEXT_EXPRESSION = 2,
            DETAIL_TEXT_FILENAME = 3
        };

        SelectorItemWidget();
        ~SelectorItemWidget() override;

        // Items belong to a selector: the plain forms initialise an item
        // without one (it then selects nothing).
        bool Init(const char* name, Widget* parent, JSONValue* specification) override;
        bool Init(const char* name, Widget* parent) override;
        virtual bool Init(const char* name, Widget* parent, JSONValue* specification, SelectorWidget* selectorNew);
        void Deinit() override;
        const char* TypeNameGet() override;
        void OnClick() override;
        bool ScriptTableCreateCheck() override;
        bool ScriptEventsCheck() override;
        void OnSet(bool onNew) override;
        // A selected item that leaves the tree leaves its selector without
        // a selection (quietly: the selector may be going away too).
        void OnRemoveBegin() override;

        SelectorWidget* SelectorGet() const { return selector; }
        const char* DetailTextGet() const { return detailText; }
        int DetailTextKindGet() const { return detailTextKind; }
        // Stores a copy (null: none); the selector shows it when this item
        // is the selected one.
        void DetailTextSet(const char* text, int kind);

    protected:
        SelectorWidget* selector;
        char* detailText;
        int detailTextKind;
    };
}
