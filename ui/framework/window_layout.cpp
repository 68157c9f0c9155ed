/*
 * Looks up a control by exact name in layout order, so the first of duplicates wins.
 */
#include "ui/framework/window_layout.h"

namespace ombrivote {

const ControlLayout* WindowLayout::Control(std::string_view name) const
{
    for (const ControlLayout& control : controls) {
        if (control.name == name)
            return &control;
    }
    return nullptr;
}

}  // namespace ombrivote
