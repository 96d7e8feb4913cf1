#pragma once

#include "GUI/TimedTransition2D.h"
#include "GUI/WidgetTransition.h"

namespace Ambrel
{
    class JSONValue;
    class Progression;

    // Slides a widget in from one side of the GUI area to its own place
    // ("FromLeft", "FromRight", "FromTop", "FromBottom"), or from its place
    // out past one side ("ToLeft", ...), where it stays once finished.
    // Definition keys: "StartDelay" (0 ms), "Duration" (500 ms),
    // "Progression" ("SmoothStop" coming in, "SmoothStart" going out).
    class WidgetTransitionTranslate : public WidgetTransition
    {
    public:
        enum Movement
        {
            FROM_LEFT = 0,
            FROM_RIGHT = 1,
            FROM_TOP = 2,
            FROM_BOTTOM = 3,
            TO_LEFT = 4,
            TO_RIGHT = 5,
            TO_TOP = 6,
            TO_BOTTOM = 7,
            MOVEMENT_COUNT = 8
        };

        WidgetTransitionTranslate(Widget* widget, int movement, int startDelay, int duration, Progression* progression);

        // The creator registered under the eight movement names.
        static WidgetTransition* Create(Widget* widget, const char* typeName, JSONValue* definition);
        // The movement of a name (exact comparison); 0 with a Warning for any
        // other name.
        static int MovementGet(const char* name);
        static const char* MovementNameGet(int movement);

        void Start() override;
        void Update(int t) override;
        bool FinishedCheck() override;
        void Finish() override;
        Point2F PositionOffsetGet() override;
        void Recompute() override;

        int MovementGet() const { return movement; }

    protected:
        // The movement's start and end positions for the current GUI area.
        void EndPointsGet(Point2F* from, Point2F* to);

        int movement;
        int startDelay;
        int duration;
        Progression* progression;
        bool started;
        Point2F parentOrigin;
        Point2F startPosition;
        TimedTransition2D offset;
    };
}
