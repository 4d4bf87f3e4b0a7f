#include "navigation/Placa.h"

#include "platform/core/GameObject.h"

using namespace engine;

void Placa::onEdited() {
    if (static_cast<int>(textos.size()) == countAnterior) return;
    countAnterior = static_cast<int>(textos.size());
    InitializeNew();
}

void Placa::InitializeNew() {
    for (Texto& t : textos) {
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
    if (i < meshes.size()) meshes.erase(meshes.begin() + static_cast<std::ptrdiff_t>(i));
}
