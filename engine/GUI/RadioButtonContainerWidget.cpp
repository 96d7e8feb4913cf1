/*
 * Adds only a type name to a plain ContainerWidget, marking it as a radio group.
 */
#include "GUI/RadioButtonContainerWidget.h"

namespace Ambrel
{
    const char* RadioButtonContainerWidget::TypeNameGet()
    {
        return "RadioButtonContainerWidget";
    }
}
