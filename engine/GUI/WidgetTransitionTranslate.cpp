/*
 * Slides a widget between its own place and a point just outside one edge of the GUI area. A table
 * indexed by movement gives each movement's name, whether its end state stays applied, and its
 * default progression. Create reads the delay and duration in milliseconds and looks up the
 * progression. Start captures the parent's absolute origin and the widget's position, then sets a
 * timed 2D offset between the two end points relative to that position; Update, Finish and
 * PositionOffsetGet forward to it. Recompute acts only after Start, reusing the captured positions
 * to rebuild the end points when the GUI area changes.
 */
#include "GUI/WidgetTransitionTranslate.h"

#include "GUI/GUIManager.h"
#include "GUI/Widget.h"
#include "core/DebugOutput.h"
#include "core/Memory.h"
#include "core/ProgressionManager.h"
#include "data/JSONValue.h"

#include <cstring>

namespace Ambrel
{
    namespace
    {
        struct MovementRecord
        {
            const char* name;
            bool remainAfterFinished;
            const char* progression;
        };

        // The order must match the Movement enum, because Create and the constructor index this
        // table by movement; the From entries end at the widget's place and do not remain, the To
        // entries end outside and do.
        const MovementRecord movements[WidgetTransitionTranslate::MOVEMENT_COUNT] = {
            {"FromLeft", false, "SmoothStop"},
            {"FromRight", false, "SmoothStop"},
            {"FromTop", false, "SmoothStop"},
            {"FromBottom", false, "SmoothStop"},
            {"ToLeft", true, "SmoothStart"},
            {"ToRight", true, "SmoothStart"},
            {"ToTop", true, "SmoothStart"},
            {"ToBottom", true, "SmoothStart"},
        };

        int MillisecondsRead(JSONValue* definition, const char* key, double defaultValue, const char* widgetName)
        {
            double value = defaultValue;
            if (definition)
            {
                definition->NumberGet(&value, key, defaultValue, "WidgetTransitionTranslate::Create", widgetName, false);
            }
            // The negated comparison makes NaN, zero and negative values all give 0.
            if (!(value > 0.0))
            {
                return 0;
            }
            // Values at or above the largest int are clamped to it, and others are truncated, e.g.
            // 250.9 gives 250.
            return value >= 2147483647.0 ? 2147483647 : (int)value;
        }
    }

    // movement indexes the table here with no range check, so it must be 0 to 7.
    WidgetTransitionTranslate::WidgetTransitionTranslate(Widget* widgetNew, int movementNew, int startDelayNew, int durationNew, Progression* progressionNew)
        : WidgetTransition(widgetNew, movements[movementNew].remainAfterFinished), movement(movementNew), startDelay(startDelayNew),
          duration(durationNew), progression(progressionNew), started(false)
    {
    }

    WidgetTransition* WidgetTransitionTranslate::Create(Widget* widget, const char* typeName, JSONValue* definition)
    {
        // An unknown or null type name falls back to movement 0 (FromLeft), which keeps the table
        // index below in range.
        int movement = MovementGet(typeName);
        const char* widgetName = widget ? widget->NameGet() : nullptr;
        int startDelay = MillisecondsRead(definition, "StartDelay", 0.0, widgetName);
        int duration = MillisecondsRead(definition, "Duration", 500.0, widgetName);
        // An explicit "Progression" name overrides the movement's default.
        const char* progressionName = definition ? definition->ObjectGet("Progression")->StringGet() : nullptr;
        Progression* progression = theProgressionManager.Get(progressionName ? progressionName : movements[movement].progression);
        return AMBREL_NEW(HEAP_DEFAULT) WidgetTransitionTranslate(widget, movement, startDelay, duration, progression);
    }

    int WidgetTransitionTranslate::MovementGet(const char* name)
    {
        // The null test sits in the loop condition, so a null name skips the loop and reaches the
        // warning.
        for (int i = 0; name && (i < MOVEMENT_COUNT); i++)
        {
            if (strcmp(name, movements[i].name) == 0)
                return i;
        }
        WarningPrintf("WidgetTransitionTranslate::MovementGet -- invalid movement type: %s\n", name ? name : "(null)");
        return 0;
    }

    const char* WidgetTransitionTranslate::MovementNameGet(int movementIndex)
    {
        if ((movementIndex < 0) || (movementIndex >= MOVEMENT_COUNT))
            return nullptr;
        return movements[movementIndex].name;
    }

    void WidgetTransitionTranslate::EndPointsGet(Point2F* from, Point2F* to)
    {
        Box2F b = widget ? widget->BoundsGet() : Box2F();
        Box2F g = theGUIManager.GUIAreaGet();
        const Point2F& p = parentOrigin;
        const Point2F& w = startPosition;
        // Just outside each edge of the area: the widget's far edge on it.
        float left = g.x - (b.x + b.width + p.x);
        float right = g.x + g.width - b.x - p.x;
        float top = g.y - (b.y + b.height + p.y);
        // Example: with the area at x 0 and width 800, widget bounds x 0 width 100 and the parent
        // at 0, left is -100, which puts the right edge on the area's left edge, and right is 800,
        // which puts the left edge on the area's right edge.
        float bottom = g.y + g.height - p.y - b.y;
        *from = w;
        *to = w;
        // Each case replaces one coordinate of one end point; the other end stays at the widget's
        // start position.
        switch (movement)
        {
        case FROM_LEFT:
            from->x = left;
            break;
        case FROM_RIGHT:
            from->x = right;
            break;
        case FROM_TOP:
            from->y = top;
            break;
        case FROM_BOTTOM:
            from->y = bottom;
            break;
        case TO_LEFT:
            to->x = left;
            break;
        case TO_RIGHT:
            to->x = right;
            break;
        case TO_TOP:
            to->y = top;
            break;
        // TO_BOTTOM is reached through default, so any movement value not listed also moves the
        // widget out past the bottom.
        default:
            to->y = bottom;
            break;
        }
    }

    void WidgetTransitionTranslate::Start()
    {
        started = true;
        Widget* parent = widget ? widget->ParentGet() : nullptr;
        // Both captures are kept for Recompute; a widget without a parent measures from (0, 0).
        parentOrigin = parent ? parent->AbsolutePositionGet() : Point2F(0.0f, 0.0f);
        startPosition = widget ? widget->PositionGet() : Point2F(0.0f, 0.0f);
        Point2F from;
        Point2F to;
        EndPointsGet(&from, &to);
        // The end points are given as offsets from the start position, because the offset is added
        // to the widget's stored position; the From movements therefore end at (0, 0) and the To
        // movements start there.
        offset.Set((uint32_t)startDelay, (uint32_t)duration, progression,
                   Point2F(from.x - startPosition.x, from.y - startPosition.y), Point2F(to.x - startPosition.x, to.y - startPosition.y));
    }

    void WidgetTransitionTranslate::Update(int t)
    {
        // Negative times become 0 before the unsigned conversion.
        offset.Update(t > 0 ? (uint32_t)t : 0u);
    }

    bool WidgetTransitionTranslate::FinishedCheck()
    {
        return offset.FinishedCheck();
    }

    void WidgetTransitionTranslate::Finish()
    {
        offset.Finish();
    }

    Point2F WidgetTransitionTranslate::PositionOffsetGet()
    {
        return offset.ValueGet();
    }

    void WidgetTransitionTranslate::Recompute()
    {
        if (!started)
            return;
        Point2F from;
        Point2F to;
        EndPointsGet(&from, &to);
        // Delay, duration and progression are not passed again, and the positions captured at
        // Start are reused rather than read afresh.
        offset.EndPointsSet(Point2F(from.x - startPosition.x, from.y - startPosition.y), Point2F(to.x - startPosition.x, to.y - startPosition.y));
    }
}
