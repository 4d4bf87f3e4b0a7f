#pragma once

#include "platform/core/Component.h"
#include "platform/ui/UITypes.h"

namespace engine {

struct UIPadding {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
};

// Places the active children one after another in sibling order (so moving a child to the end
// moves it to the end of the row or column). It takes over their anchors (upper left), position
// and, where it controls child size, their size.
class LayoutGroup : public Component {
public:
    UIPadding padding;
    float spacing = 0.0f;
    UIAnchor childAlignment = UIAnchor::UpperLeft;
    bool controlChildWidth = false;
    bool controlChildHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    // 0: children side by side left to right; 1: stacked top to bottom.
    virtual int mainAxis() const = 0;
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    int mainAxis() const override { return 0; }
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    int mainAxis() const override { return 1; }
};

}  // namespace engine
