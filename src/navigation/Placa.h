#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

// One line of a road sign.
struct Texto {
    std::string text;
    int size = 0;
    engine::vec3 position{0.0f};  // on the sign, in the sign's own frame
    engine::vec4 cor{1.0f};       // r, g, b, a
};

// A road sign of a tile: its lines of text, in order. The tile grid writes each cell's texts into
// `textos` when it places the tile, then UpdateText puts them on the board's world-space text.
class Placa : public engine::Component {
public:
    std::vector<Texto> textos;
    // The text components that display the lines, as UpdateMeshList found them.
    std::vector<engine::Ref<engine::Component>> meshes;
    int countAnterior = 0;

    // Called by authoring code after lines were added or removed: new blank lines get sample text.
    void onEdited();
    void InitializeNew();
    // meshes = every TextMesh among the sign's descendants, depth first.
    template <class TextMesh> void UpdateMeshList();
    // At the end of this frame removes g and forgets meshes[i].
    void Destroy(engine::GameObject* g, std::size_t i);
    // Shows line m of textos on meshes[m] (a world-space Text): its text, size and place on the
    // board, on one line, its size shrunk where the text is wider than the line's rect. Lines
    // without a mesh, or meshes without a line, are left alone.
    void UpdateText();

private:
    engine::Sequence destroyAtEndOfFrame(engine::Ref<engine::GameObject> g, std::size_t i);
};

template <class TextMesh> void Placa::UpdateMeshList() {
    std::vector<TextMesh*> found;
    gameObject().getComponentsInChildren<TextMesh>(found, true);
    meshes.assign(found.begin(), found.end());
}
