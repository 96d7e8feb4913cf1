#pragma once

#include "GUI/ContainerWidget.h"

namespace Ambrel
{
    // A plain container that marks a group of radio buttons.
    class RadioButtonContainerWidget : public ContainerWidget
    {
    public:
        const char* TypeNameGet() override;
    };
}
