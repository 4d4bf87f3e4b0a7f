#include "game/WholeGame.h"

#include "platform/core/Handle.h"
#include "platform/render/RenderSystem.h"

namespace {
struct Counts {
    std::uint32_t handles;
    std::size_t components, textures, meshes;
};
Counts counts(engine::Engine& e) {
    const engine::RenderWorld& rw = engine::RenderSystem::current()->world();
    return {engine::handles::liveCount(), e.world().componentCount(), rw.textures().size(), rw.meshes().size()};
}
}  // namespace

// Each load of the garage used to keep its pictures and font atlas (0.85 MB) for the rest of the run.
TEST(SceneReload, TheGarageLoadedAgainHoldsWhatItHeldBefore) {
    WholeGame g("reload");
    ASSERT_TRUE(g.game->start());
    g.seconds(0.2f);
    g.engine().scenes().loadSceneNow("GameScene");  // caches that live for the run fill on the first load
    g.seconds(0.2f);
    const Counts first = counts(g.engine());
    g.engine().scenes().loadSceneNow("GameScene");
    g.seconds(0.2f);
    const Counts again = counts(g.engine());
    EXPECT_EQ(again.handles, first.handles);
    EXPECT_EQ(again.components, first.components);
    EXPECT_EQ(again.textures, first.textures);
    EXPECT_EQ(again.meshes, first.meshes);
}
