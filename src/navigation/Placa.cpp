/*
 * Pairs lines and text components by position: textos[m] is shown on meshes[m]. A change in the
 * number of lines fills blank ones with sample text, removal waits for the end of the frame, and
 * UpdateText pushes the current lines onto the board.
 */
#include "navigation/Placa.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayoutEngine.h"
#include "platform/ui/UISystem.h"

using namespace engine;

void Placa::onEdited() {
    // Only the count is compared, so editing a line in place does nothing here.
    if (static_cast<int>(textos.size()) == countAnterior) return;
    countAnterior = static_cast<int>(textos.size());
    InitializeNew();
}

void Placa::InitializeNew() {
    for (Texto& t : textos) {
        // One field off its default is enough to keep a line as it is; cor is not looked at.
        if (!t.text.empty() || t.size != 0 || t.position != vec3(0.0f)) continue;
        t.size = 40;
        t.text = "Sample Text";
        t.position = vec3(0.0f, -4000.0f, 234.0f);
        t.cor = vec4(1.0f);
    }
}

void Placa::Destroy(GameObject* g, std::size_t i) { startSequence(destroyAtEndOfFrame(Ref<GameObject>(g), i)); }

Sequence Placa::destroyAtEndOfFrame(Ref<GameObject> g, std::size_t i) {
    co_await endOfFrame();
    if (GameObject* o = g.get()) o->destroy();
    // Checked after the wait, as meshes may have shrunk meanwhile; later meshes move down one and
    // so show the line before.
    if (i < meshes.size()) meshes.erase(meshes.begin() + static_cast<std::ptrdiff_t>(i));
}

void Placa::UpdateText() {
    const std::size_t n = std::min(textos.size(), meshes.size());
    UISystem* ui = UISystem::current();
    for (std::size_t m = 0; m < n; ++m) {
        auto* text = dynamic_cast<Text*>(meshes[m].get());
        if (!text) continue;
        const Texto& line = textos[m];
        if (text->text() != line.text) text->setText(line.text);
        // A line stays one line: a long name shrinks to the board's width rather than wrapping
        // below the board's edge.
        text->setWrap(false);
        float size = static_cast<float>(line.size);
        // Full size goes back first, so the width is measured unshrunk and repeated calls do not
        // shrink the text further.
        text->setFontSize(size);
        const auto* rect = text->getComponent<RectTransform>();
        if (ui && rect && size > 0.0f) {
            UIBuildContext context{ui->textEngine(), 1.0f};
            const float width = text->preferredSize(context).x;
            const float room = rect->sizeDelta().x;
            // Size 40 with width 500 and room 400 gives 32.
            if (width > room) text->setFontSize(size * room / width);
        }
        // The line's object is its own world-space canvas: it stands where the line sits on the board.
        text->transform().setLocalPosition(line.position);
    }
}
