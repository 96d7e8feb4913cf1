#pragma once

#include "data/Point2F.h"

namespace Ambrel
{
    class JSONValue;
    class Widget;

    // Animates a widget for a short time without changing its stored
    // position, rotation or scale: while it applies, the widget adds the
    // offset and the rotation and multiplies by the scale factor. Owned by
    // the widget's map of named transitions.
    class WidgetTransition
    {
    public:
        WidgetTransition(Widget* widget, bool remainAfterFinished);
        virtual ~WidgetTransition();

        virtual void Deinit();
        // Begins (again) from the widget's current state.
        virtual void Start() = 0;
        virtual void Update(int t) = 0;
        virtual bool FinishedCheck() = 0;
        // Jumps to the end.
        virtual void Finish() = 0;
        virtual Point2F PositionOffsetGet();
        virtual float RotationOffsetGet();
        virtual Point2F ScaleFactorGet();
        // Whether the last offset, rotation and scale stay applied after the
        // end (until another transition starts).
        virtual bool RemainAfterFinishedGet();
        // The GUI area changed.
        virtual void Recompute();

        Widget* WidgetGet() const { return widget; }

    protected:
        Widget* widget;
        bool remainAfterFinished;

    private:
        WidgetTransition(const WidgetTransition&);
        WidgetTransition& operator=(const WidgetTransition&);
    };

    // Makes a transition of the registered type for a widget; definition is
    // the entry's object, or null when the entry was a plain type name.
    typedef WidgetTransition* (*TransitionCreator)(Widget* widget, const char* typeName, JSONValue* definition);
}
