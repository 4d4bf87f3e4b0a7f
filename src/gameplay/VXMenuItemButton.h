/*
 * Declares a list entry whose title and description can each be held as engine::Text or as
 * UIBitmapFont. Changes of state go through setSelectedProperty(), which runs SetSelected() and
 * then stores the flag that selected() returns.
 */
#pragma once

#include <string>

#include "platform/core/Component.h"

class PlayControl;
class UIBitmapFont;
namespace engine {
class Text;
}

// One truck entry of the selection list, named by its truck identifier.
class VXMenuItemButton : public engine::Component {
public:
    static constexpr const char* kLastSelectedKey = "MENU_ITEM_BUTTON_LAST_SELECTED";

    bool _selected = false;
    bool allowReselection = false;
    engine::Ref<PlayControl> playControl;
    engine::Ref<engine::GameObject> InAppTitle, InAppDescription, InAppSelectedImage;
    engine::Ref<engine::Text> text_InAppTitleText, text_InAppDescription;
    engine::Ref<UIBitmapFont> uibmp_InAppTitleText, uibmp_InAppDescription;

    bool selected() const { return _selected; }
    // SetSelected() runs before the assignment, so on entry it still finds the previous state in
    // _selected.
    void setSelectedProperty(bool value) {
        SetSelected(value);
        _selected = value;
    }
    void OnButtonPressed();
    void SetSelected(bool selectedcheck);
    void UpdateComponentLinks();
    void SetButtonTexts(const std::string& title, const std::string& description);
    engine::Sequence CheckSelected();

    void start() override;
};
