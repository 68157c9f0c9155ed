/*
 * Works out focus order, window placement, resizing and text updates from layout data, without
 * touching a toolkit. Only StartPlacement keeps state, namely whether its window has been shown;
 * the other functions depend on their arguments alone. On a resize, PlaceInClient gives a
 * control's rectangle from its design place, and FontScaleInClient gives the matching factor for
 * the font of a scaling control.
 */
#include "ui/framework/window_rules.h"

#include <algorithm>
#include <cmath>

namespace ombrivote {

bool TakesFocus(ControlKind kind)
{
    return kind == ControlKind::Button || kind == ControlKind::CheckBox || kind == ControlKind::TextBox
           || kind == ControlKind::List;
}

std::vector<const ControlLayout*> TabChain(const WindowLayout& layout)
{
    std::vector<const ControlLayout*> chain;
    for (const ControlLayout& control : layout.controls) {
        if (TakesFocus(control.kind))
            chain.push_back(&control);
    }
    // Stable: equal indices, and all the controls without one, keep the
    // window's own order.
    std::stable_sort(chain.begin(), chain.end(), [](const ControlLayout* a, const ControlLayout* b) {
        // Two controls without an index compare as equal here, whatever negative values they hold,
        // which keeps the ordering consistent for the sort.
        const bool aIndexed = a->tabIndex >= 0;
        const bool bIndexed = b->tabIndex >= 0;
        if (aIndexed != bIndexed)
            return aIndexed;
        return aIndexed && a->tabIndex < b->tabIndex;
    });
    return chain;
}

namespace {

// Half of a difference, rounded down: towards the area's top left, also for
// a window larger than its area (a negative difference).
int HalfDown(int difference)
{
    // Plain division rounds towards zero, so a difference of -5 would give -2; this gives -3.
    return difference >= 0 ? difference / 2 : -((-difference + 1) / 2);
}

}  // namespace

ScreenPoint CentredIn(const ScreenRect& area, ScreenSize outer)
{
    return {area.left + HalfDown(area.width - outer.width), area.top + HalfDown(area.height - outer.height)};
}

std::optional<ScreenPoint> StartPlacement::AtShow(const ScreenRect& workArea, ScreenSize outer)
{
    const bool first = !m_shown;
    // Set for every start position, so Shown is right for windows that are never moved too.
    m_shown = true;
    if (!first || m_start != StartPosition::CentreScreen)
        return std::nullopt;
    return CentredIn(workArea, outer);
}

TextUpdate UpdateForText(const ControlLayout& control, std::string_view shown, std::string_view wanted)
{
    if (shown == wanted)
        return TextUpdate::Keep;
    return control.kind == ControlKind::Label && control.sizesToText ? TextUpdate::SetAndMeasure : TextUpdate::Set;
}

ScreenRect PlaceInClient(const ScreenRect& designPlace, ScreenSize designClient, ScreenSize client,
                         const ControlLayout& control)
{
    // Scaling returns early and so overrides the follow and grow flags; with an empty design size,
    // which cannot be divided by, those flags apply instead.
    if (control.scalesWithWindow && designClient.width > 0 && designClient.height > 0) {
        const auto scaled = [](int length, int design, int now) {
            // Multiplied before dividing to keep precision, in long long so that the product does
            // not overflow an int.
            return static_cast<int>(static_cast<long long>(length) * now / design);
        };
        const int left = scaled(designPlace.left, designClient.width, client.width);
        const int top = scaled(designPlace.top, designClient.height, client.height);
        // Edge by edge, so that controls that meet in the design meet still.
        const int right = scaled(designPlace.left + designPlace.width, designClient.width, client.width);
        const int bottom = scaled(designPlace.top + designPlace.height, designClient.height, client.height);
        // Sizes come from the scaled edges: with a design width of 10 shown at 15, neighbours at 0
        // to 5 and 5 to 10 become 0 to 7 and 7 to 15, so 7 and 8 wide.
        return {left, top, std::max(1, right - left), std::max(1, bottom - top)};
    }
    ScreenRect place = designPlace;
    if (control.followsRight)
        place.left += client.width - designClient.width;
    if (control.followsBottom)
        place.top += client.height - designClient.height;
    // Growing adds the same difference as following, so a control with both flags would move its
    // right edge by twice that amount.
    if (control.growsWide)
        place.width = std::max(1, designPlace.width + client.width - designClient.width);
    if (control.growsTall)
        place.height = std::max(1, designPlace.height + client.height - designClient.height);
    return place;
}

std::optional<ScreenSize> MinimumClient(const WindowLayout& layout, int dpi)
{
    // One minimum is enough to give a size; the side without one then comes out as 0.
    if (layout.fixedBorder || (layout.minClientWidth <= 0 && layout.minClientHeight <= 0))
        return std::nullopt;
    return ScreenSize{TwipsToPixels(layout.minClientWidth, dpi), TwipsToPixels(layout.minClientHeight, dpi)};
}

int SpacedLineHeight(int fontHeight, double lineSpacing)
{
    // Spacing of zero or less counts as 1.0. Halves round away from zero: 13 pixels at 1.5 give
    // 20.
    return static_cast<int>(std::lround(fontHeight * (lineSpacing > 0 ? lineSpacing : 1.0)));
}

bool MovesWithClient(const ControlLayout& control)
{
    // Must name every flag that PlaceInClient acts on, or a control would be reported as fixed
    // although its place changes.
    return control.followsRight || control.followsBottom || control.growsWide || control.growsTall
           || control.scalesWithWindow;
}

double FontScaleInClient(ScreenSize designClient, ScreenSize client)
{
    if (designClient.width <= 0 || designClient.height <= 0 || client.width <= 0 || client.height <= 0)
        return 1;
    // A 400 by 300 design in an 800 by 450 client has ratios 2 and 1.5, so the font grows by 1.5.
    return std::min(static_cast<double>(client.width) / designClient.width,
                    static_cast<double>(client.height) / designClient.height);
}

}  // namespace ombrivote
