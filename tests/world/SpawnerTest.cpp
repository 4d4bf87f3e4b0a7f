/*
 * Moves a truck with two trigger spheres past placeholder boxes and checks what is built, reused
 * and removed as the volumes meet and part. The fixture registers one city and one hill template,
 * hangs both spawners on the truck and gives helpers that put placeholders under the terrain.
 * driveTo then moves the truck and steps the engine, and the tests read the outcome from the
 * references held by the placeholders and from the mountain pool. Cities are destroyed on parting,
 * while mountains stay in the pool and are only disabled.
 */
#include "StreamingFixture.h"
#include "world/VXCidadeSpawner.h"
#include "world/VXCity.h"
#include "world/VXMontanhaDummie.h"
#include "world/VXMontanhaSpawner.h"

using namespace engine;

namespace {

struct Spawners : StreamingFixture {
    GameObject* terrain = nullptr;
    GameObject* truck = nullptr;
    GameObject* citySpawnerObject = nullptr;
    GameObject* mountainSpawnerObject = nullptr;
    VXMontanhaSpawner* mountains = nullptr;

    Spawners() {
        Templates::add("Cidades/TestCity", [](World& w) { return w.createObject("TestCity"); });
        // The hill template carries a VXMontanha because its enabled flag is what marks a pooled
        // mountain as in use.
        Templates::add("Montanhas/TestHill", [](World& w) {
            GameObject* m = w.createObject("TestHill");
            m->addComponent<VXMontanha>();
            return m;
        });
        terrain = object("TerrainOBJ", {-500, 0, -500});
        // Out of reach of placeholders near the origin: a sphere of radius 50 around z = -400 ends
        // at z = -350, while a city box centred on the origin starts at z = -20.
        truck = object("Truck", {0, 1, -400});
        truck->addComponent<Rigidbody>()->setKinematic(true);
        truck->addComponent<BoxCollider>()->size = {2.5f, 3.0f, 8.0f};
        citySpawnerObject = spawner<VXCidadeSpawner>("CitySpawner", 50.0f);
        mountainSpawnerObject = spawner<VXMontanhaSpawner>("MountainSpawner", 50.0f);
        mountains = mountainSpawnerObject->getComponent<VXMontanhaSpawner>();
    }
    // The sphere is a child of the truck, so moving the truck moves the trigger volume. The
    // spawner component is added last, when the body and the trigger it works with are already on
    // the object.
    template <class S> GameObject* spawner(const char* name, float radius) {
        GameObject* s = engine.world().createObject(name, &truck->transform());
        s->addComponent<Rigidbody>()->setKinematic(true);
        auto* volume = s->addComponent<SphereCollider>();
        volume->isTrigger = true;
        volume->radius = radius;
        s->addComponent<S>();
        return s;
    }
    // The placeholder itself goes to the first argument unchanged, while cityAt is only recorded.
    // The spawner later turns it into a scene position by subtracting VXGameManager::offset.
    VXCity* cityPlaceholder(vec3 stored, vec3 cityAt) {
        GameObject* p = engine.world().createObject("TestCity", &terrain->transform());
        p->transform().setPosition(stored);
        auto* box = p->addComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {40, 10, 40};
        auto* city = p->addComponent<VXCity>();
        city->prefabName = "TestCity";
        city->cityPosition = cityAt;
        return city;
    }
    // Position, yaw and scale are set on the placeholder because the mountain that stands in for
    // it is expected to take over all three.
    VXMontanhaDummie* hill(vec3 at, float yaw) {
        GameObject* p = engine.world().createObject("TestHill", &terrain->transform());
        p->transform().setPosition(at);
        p->transform().setEulerAngles({0, yaw, 0});
        p->transform().setLocalScale({30, 12, 30});
        p->addComponent<BoxCollider>()->isTrigger = true;
        return p->addComponent<VXMontanhaDummie>();
    }
    // Jumps straight to the position with nothing met on the way. A meeting or parting shows only
    // once the engine has stepped, so read the placeholders after this call, not between the move
    // and the step.
    void driveTo(vec3 at) {
        truck->transform().setPosition(at);
        engine.stepFrames(2);
    }
};

}  // namespace

TEST_F(Spawners, CityIsBuiltWhileTheVolumesMeetAndAnewOnEachMeeting) {
    VXCity* city = cityPlaceholder({0, 0, 0}, {10, 0.5f, 20});
    engine.stepFrames(2);
    EXPECT_FALSE(city->cidade);
    // The sphere now spans z from -80 to 20 and the box z from -20 to 20, so they overlap.
    driveTo({0, 1, -30});
    ASSERT_TRUE(city->cidade);
    GameObject* first = city->cidade.get();
    EXPECT_EQ(first->parent(), terrain) << "hung under the placeholder's parent";
    EXPECT_NEAR(glm::length(first->transform().position() - vec3(10, 0.5f, 20)), 0.0f, 1e-3f);
    // A handle, because the raw pointer cannot tell that its object has been destroyed. After the
    // next drive only the handle may be consulted.
    Ref<GameObject> firstRef(first);
    driveTo({0, 1, -400});
    EXPECT_FALSE(city->cidade);
    EXPECT_FALSE(firstRef) << "parting removes the city";
    driveTo({0, 1, -30});
    ASSERT_TRUE(city->cidade);
    // By handle: the allocator may well hand the new city the old one's address.
    EXPECT_FALSE(city->cidade.id() == firstRef.id()) << "a new city, not the old one kept";
}

TEST_F(Spawners, CityKeepsItsPlaceRelativeToThePlaceholderThroughAShift) {
    VXGameManager::offset = {300, 0, 0};
    VXCity* city = cityPlaceholder({-300, 0, 0}, {-290, 0, 20});  // scene = stored - offset
    driveTo({-300, 1, -30});
    ASSERT_TRUE(city->cidade);
    // The recorded x of -290 less the offset of 300 gives -590.
    EXPECT_NEAR(city->cidade->transform().position().x, -590.0f, 1e-3f);
    const vec3 rel = city->cidade->transform().position() - city->transform().position();
    // A shift moves the terrain that carries the placeholder, and the truck with it.
    terrain->transform().translate({-450, 0, -150});
    // Without this the truck would stay 450 behind on x, far beyond its 50 radius, and the city
    // would be removed rather than carried along.
    truck->transform().translate({-450, 0, -150});
    engine.stepFrames(2);
    ASSERT_TRUE(city->cidade) << "still meeting after the shift";
    // The city hangs under the terrain too, so both move by the same amount: x goes from -590 to
    // -1040 and from -300 to -750, and the difference stays -290.
    EXPECT_NEAR(glm::length(city->cidade->transform().position() - city->transform().position() - rel), 0.0f, 1e-3f);
}

TEST_F(Spawners, MountainsArePooledByNameAndReusedInPoolOrder) {
    VXMontanhaDummie* a = hill({0, 0, 0}, 30);
    VXMontanhaDummie* b = hill({20, 0, 10}, 60);
    VXMontanhaDummie* c = hill({400, 0, 0}, 90);
    // Reaches the hills at the origin and at (20, 0, 10) but not the one 400 away, so exactly two
    // mountains are made.
    driveTo({0, 1, -20});
    ASSERT_TRUE(a->referencia);
    ASSERT_TRUE(b->referencia);
    EXPECT_NE(a->referencia.get(), b->referencia.get()) << "overlapping placeholders get separate mountains";
    EXPECT_EQ(mountains->pool.size(), 2u);
    GameObject* ma = a->referencia.get();
    EXPECT_EQ(ma->parent(), terrain);
    EXPECT_EQ(ma->name(), "TestHill");
    EXPECT_NEAR(glm::length(ma->transform().position() - a->transform().position()), 0.0f, 1e-3f);
    EXPECT_NEAR(ma->transform().eulerAngles().y, 30.0f, 1e-2f);
    EXPECT_EQ(ma->transform().localScale(), vec3(30, 12, 30));
    EXPECT_TRUE(ma->getComponent<VXMontanha>()->enabled());

    driveTo({0, 1, -400});
    EXPECT_FALSE(ma->getComponent<VXMontanha>()->enabled()) << "parting frees the mountain";
    EXPECT_FALSE(b->referencia->getComponent<VXMontanha>()->enabled());
    EXPECT_EQ(a->referencia.get(), ma) << "the placeholder keeps pointing at it";
    driveTo({400, 1, -20});
    // Both mountains are free by now, so the front of the pool is taken, which is one that a or b
    // was pointing at. A placeholder's referencia therefore does not prove that the mountain still
    // stands in for it.
    EXPECT_EQ(c->referencia.get(), &mountains->pool.front()->gameObject());
    EXPECT_EQ(mountains->pool.size(), 2u) << "the first free mountain in pool order is reused";
    EXPECT_NEAR(glm::length(c->referencia->transform().position() - c->transform().position()), 0.0f, 1e-3f);
}

TEST_F(Spawners, MissingTemplatesBuildNothing) {
    GameObject* p = engine.world().createObject("NoSuchHill", &terrain->transform());
    p->transform().setPosition({0, 0, 0});
    p->addComponent<BoxCollider>()->isTrigger = true;
    auto* dummie = p->addComponent<VXMontanhaDummie>();
    VXCity* city = cityPlaceholder({5, 0, 5}, {5, 0, 5});
    // Changed before any frame is stepped. The object is still called TestCity, so the logged path
    // shows that cities are looked up by prefabName, whereas hills go by the name of the object.
    city->prefabName = "NoSuchCity";
    driveTo({0, 1, -20});
    EXPECT_FALSE(dummie->referencia);
    EXPECT_FALSE(city->cidade);
    EXPECT_TRUE(engine::Log::contains("Montanhas/NoSuchHill"));
    EXPECT_TRUE(engine::Log::contains("Cidades/NoSuchCity"));
    EXPECT_TRUE(mountains->pool.empty());
}

TEST_F(Spawners, SpawnersMovedAwayPartFromEverythingAndGoAfterOneSecond) {
    VXCity* city = cityPlaceholder({0, 0, 0}, {0, 0, 0});
    VXMontanhaDummie* h = hill({10, 0, 0}, 0);
    driveTo({0, 1, -20});
    ASSERT_TRUE(city->cidade);
    ASSERT_TRUE(h->referencia);
    // Taken before the move, since the placeholder's own reference is emptied when the city goes.
    Ref<GameObject> built = city->cidade;
    // The truck is replaced: its spawners are detached where they stand and sent far away.
    for (GameObject* s : {citySpawnerObject, mountainSpawnerObject}) {
        s->transform().setParent(nullptr, true);
        s->transform().translate({1000, 1000, 1000});
    }
    // Asked for only after the spawners have been moved away. The request does not remove them at
    // once: they must live long enough for the partings to be handled, or the city and the
    // mountain would be left standing.
    citySpawnerObject->getComponent<VXCidadeSpawner>()->destroyMe();
    mountains->destroyMe();
    Ref<GameObject> cityRef(citySpawnerObject), mountainRef(mountainSpawnerObject);
    // A few frames are enough for the partings but well short of the second after which the
    // spawners go, so both must still exist here.
    engine.stepFrames(3);
    EXPECT_FALSE(built) << "the city went before its spawner";
    EXPECT_FALSE(h->referencia->getComponent<VXMontanha>()->enabled());
    EXPECT_TRUE(cityRef);
    EXPECT_TRUE(mountainRef);
    engine.stepSeconds(1.0);
    EXPECT_FALSE(cityRef);
    EXPECT_FALSE(mountainRef);
}
