/*
 * Follows the truck with a periodic check and rebuilds the road tiles around it when it enters
 * another cell. While driving, the change of cell first shifts the world: the truck goes back near
 * the origin and the shared world offset takes up the distance. The grid origin in the scene
 * frame, smaller, is then derived again from that offset, and the terrain and tiles are placed by
 * it. This order matters, since tiles placed with the old smaller would stand apart from the
 * truck. Tiles come from a pool in which the enabled flag tells used from free.
 */
#include "world/VXScenarioConstructor.h"

#include "shared/DrivingFlags.h"
#include "platform/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>

#include "shared/WorldFrame.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Templates.h"
#include "platform/physics/BallJoint.h"
#include "platform/physics/Rigidbody.h"
#include "world/TileSigns.h"

using namespace engine;

namespace {

// Bits kept for each cell in reported_, one per kind of error, so that one kind does not silence
// the other.
constexpr std::uint8_t kTemplateMissing = 1;
constexpr std::uint8_t kSignsShort = 2;
// Room kept in every sign line, so rewriting the texts at a rebuild does not allocate.
constexpr std::size_t kSignLineCapacity = 64;

std::string cellName(int i, int j) {
    std::string name = "(";  // appended step by step: GCC's -Wrestrict misreads the chained form
    name += std::to_string(i);
    name += ", ";
    name += std::to_string(j);
    name += ")";
    return name;
}

// Moves an object by delta. A simulated body is moved where the simulation has it, so the
// shift takes nothing from its motion; velocities are kept.
void moveBy(GameObject& o, const vec3& delta) {
    if (auto* rb = o.getComponent<Rigidbody>(); rb && rb->isActiveAndEnabled() && !rb->isKinematic()) {
        rb->setPositionAndRotation(rb->position() + delta, rb->rotation());
    } else {
        o.transform().setPosition(o.transform().position() + delta);
    }
}

// Looks for the joint on the truck itself, then below it. Returns null when there is no joint or
// nothing is coupled to it.
GameObject* couplingTrailer(GameObject& truck) {
    BallJoint* joint = truck.getComponent<BallJoint>();
    if (!joint) joint = truck.getComponentInChildren<BallJoint>(true);
    Rigidbody* body = joint ? joint->connectedBody() : nullptr;
    return body ? &body->gameObject() : nullptr;
}

}  // namespace

int VXScenarioConstructor::cellIndex(float position, float origin) {
    // Whole-number arithmetic rounding towards zero, as the cell table was laid out with.
    const double shifted = std::clamp(static_cast<double>(position) + std::abs(static_cast<double>(origin)), -1e9, 1e9);
    // The clamp above keeps this cast and the int result in range. Position 150 with origin -310
    // gives 460, 460 / 300 = 1, so cell 2. Sums from -299 to 299 all give cell 1, because the
    // division drops the fraction towards zero.
    const long long whole = static_cast<long long>(shifted);
    return static_cast<int>(whole / 300 + 1);
}

void VXScenarioConstructor::start() {
    if (!grid) grid = engine::world().findObjectOfType<VXGrid>(true);
    if (!terreno) terreno = engine::world().find("TerrainOBJ");
    if (VXGrid* g = grid.get()) smaller = g->origin();
    pool.clear();
    // The terrain's place before any shift made here; placeTerrain() works from it.
    if (GameObject* t = terreno.get()) terrainFirstPosition = t->transform().position();
    // Capturing only `this` keeps the scheduler's copies of the calls free of allocations.
    invoke([this] { firstUpdate(); }, kCheckInterval);
    invokeRepeating([this] { updateIJ(); }, kCheckInterval, kCheckInterval);
}

void VXScenarioConstructor::forceUpdateIJ() {
    // This also drops a firstUpdate() still waiting from start(), which is why it is queued again
    // below if it has not run yet.
    cancelInvoke();
    if (!firstUpdateDone_) invoke([this] { firstUpdate(); }, 0.0f);
    invokeRepeating([this] { updateIJ(); }, 0.0f, kCheckInterval);
}

// Takes over a world offset that may already be in force when the scene starts. It neither moves
// the truck nor builds tiles; updateIJ() does that.
void VXScenarioConstructor::firstUpdate() {
    firstUpdateDone_ = true;
    if (VXGrid* g = grid.get()) smaller = g->origin() - shared::WorldFrame::offset;
    placeTerrain();
}

void VXScenarioConstructor::placeTerrain() {
    GameObject* t = terreno.get();
    if (!t) return;
    const vec3 now = t->transform().position();
    const vec3& offset = shared::WorldFrame::offset;
    // Computed from the first position and the total offset, not from the last position, so
    // repeated calls do no harm and rounding does not add up. With a first x of 1000 and an offset
    // of 310 the terrain stands at 690. The height is left as it is.
    t->transform().setPosition({terrainFirstPosition.x - offset.x, now.y, terrainFirstPosition.z - offset.z});
}

// iCar and jCar start at -999, so the first check with a truck in the map reports a change and
// gets the first tiles built.
bool VXScenarioConstructor::findICarJCar() {
    GameObject* truck = car.get();
    if (!truck) return false;
    const vec3 p = truck->transform().position();
    const int i = cellIndex(p.x, smaller.x);
    const int j = cellIndex(p.z, smaller.z);
    if (i == iCar && j == jCar) return false;
    iCar = i;
    jCar = j;
    return true;
}

void VXScenarioConstructor::updateIJ() {
    GameObject* truck = car.get();
    if (!truck) return;
    // Must run before the shift: the truck's position and smaller still belong to the same frame
    // here.
    const bool changed = findICarJCar();

    GameObject* camera = nullptr;
    Ref<GameObject> cameraParent;
    // Outside the game the tiles are still rebuilt around the truck, but nothing is shifted.
    if (changed && shared::DrivingFlags::inGame) {
        if (stopTrafficInterpolation) stopTrafficInterpolation();
        camera = mainCamera.get();
        if (!camera) camera = engine::world().findWithTag("MainCamera");
        // The camera rides along with the truck through the shift.
        if (camera && camera->transform().isChildOf(truck->transform())) camera = nullptr;
        if (camera) {
            // The old parent is kept so the camera can be handed back after the rebuild; null
            // stands for a camera at the top level.
            cameraParent = camera->parent();
            camera->transform().setParent(&truck->transform(), true);
        }
        shiftWorld();
    }

    // Done on each check, changed cell or not, so smaller follows the shared offset. After a shift
    // it must come before createMatrix(), which places tiles by it.
    if (VXGrid* g = grid.get()) smaller = g->origin() - shared::WorldFrame::offset;

    if (changed) {
        placeTerrain();
        createMatrix();
        if (camera) {
            GameObject* back = cameraParent.get();
            camera->transform().setParent(back ? &back->transform() : nullptr, true);
        }
        // Raycasts before the next physics step must already see the tiles where they now stand.
        if (PhysicsSystem* physics = PhysicsSystem::current()) physics->syncTransforms();
    }
}

// Needs car to be set, which updateIJ() has checked.
void VXScenarioConstructor::shiftWorld() {
    GameObject* truck = car.get();
    if (!cargo) {
        if (GameObject* t = couplingTrailer(*truck)) cargo = t;
    }
    const vec3 truckPosition = truck->transform().position();

    // With the truck at x = 460 the offset grows by 310 and the truck moves by -310 to 150. The
    // target below must match halfGrid in x and z, or the offset and the move would disagree.
    shared::WorldFrame::offset += truckPosition - halfGrid;
    // Heights are not shifted; without this the truck's height would be added to the offset at
    // each shift.
    shared::WorldFrame::offset.y = 0.0f;

    const vec3 target{150.0f, truckPosition.y, 150.0f};
    const vec3 delta = target - truckPosition;
    moveBy(*truck, delta);
    if (GameObject* sky = skydome.get()) {
        const vec3 p = sky->transform().position();
        sky->transform().setPosition({150.0f, p.y, 150.0f});
    }
    // The trailer keeps its place relative to the truck; one that hangs under the truck rode along.
    if (GameObject* trailer = cargo.get(); trailer && !trailer->transform().isChildOf(truck->transform())) {
        moveBy(*trailer, delta);
    }
}

// Frees the whole pool before placing anything, so a tile from the old surroundings can serve a
// new cell. Tiles that find no cell this time stay parked below the ground.
void VXScenarioConstructor::createMatrix() {
    for (const Ref<VXPista>& ref : pool) {
        VXPista* tile = ref.get();
        if (!tile) continue;
        tile->setEnabled(false);
        Transform& t = tile->transform();
        const vec3 p = t.position();
        t.setPosition({p.x, kParkDepth, p.z});
    }
    // With 7 the half is 3, so the cells run from iCar - 3 to iCar + 3, and likewise for j.
    const int h = tamMatrix / 2;
    for (int a = 0; a < tamMatrix; ++a)
        for (int b = 0; b < tamMatrix; ++b) instantiatePosition(iCar - h + a, jCar - h + b);
}

void VXScenarioConstructor::instantiatePosition(int i, int j) {
    VXGrid* g = grid.get();
    // Near the edge of the map part of the square lies outside the grid, and those places stay
    // empty.
    if (!g || !g->contains(i, j)) return;
    const VXGridItem& item = g->item(i, j);
    if (item.prefabName.empty()) return;
    VXPista* tile = takeTile(item.prefabName, i, j);
    if (!tile) return;
    tile->i = i;
    tile->j = j;
    Transform& t = tile->transform();
    // smaller is in the scene frame, so this already contains the world shift. Height 0 also
    // brings a reused tile back up from its parking depth.
    t.setPosition({smaller.x + VXGrid::kCellSize * static_cast<float>(i), 0.0f,
                   smaller.z + VXGrid::kCellSize * static_cast<float>(j)});
    t.setEulerAngles(item.eulerAngles);
    t.setLocalScale(item.scala);
    // reportOnce() marks the error as logged, so it has to come second and run only when
    // fillSigns() has failed.
    if (!fillSigns(item, tile->placas) && reportOnce(i, j, kSignsShort)) {
        Log::error("VXScenarioConstructor: cell " + cellName(i, j) + ": the sign data of Pistas/" + item.prefabName +
                   " falls short of its " + std::to_string(tile->placas.size()) +
                   " signs' lines; the signs keep their texts");
    }
    for (const Ref<Placa>& sign : tile->placas)
        if (Placa* p = sign.get()) p->UpdateText();
}

// Enabling a tile claims it, so the next cell of the same rebuild passes it over. A new one is
// built when no free tile of that name is left; i and j serve the error messages.
VXPista* VXScenarioConstructor::takeTile(const std::string& prefabName, int i, int j) {
    for (const Ref<VXPista>& ref : pool) {
        VXPista* tile = ref.get();
        if (tile && !tile->enabled() && tile->gameObject().name() == prefabName) {
            tile->setEnabled(true);
            return tile;
        }
    }
    if (!templateKnown(prefabName, i, j)) return nullptr;

    GameObject* root = Templates::instantiate(engine::world(), "Pistas/" + prefabName);
    if (!root) {
        missingPrefabs_.push_back(prefabName);
        // The template exists but gave no object, so its name moves from the known list to the
        // missing one and later cells do not try to build it again.
        std::erase(poolPrefabs, prefabName);
        if (reportOnce(i, j, kTemplateMissing))
            Log::error("VXScenarioConstructor: cell " + cellName(i, j) + ": tile template Pistas/" + prefabName +
                       " built nothing; the cell stays empty");
        return nullptr;
    }
    // The pool matches tiles by name: the template's name without the "(Clone)" the store adds.
    root->setName(prefabName);
    VXPista* tile = root->getComponent<VXPista>();
    if (!tile) {
        Log::error("VXScenarioConstructor: tile template Pistas/" + prefabName + " has no VXPista on its root; added one");
        tile = root->addComponent<VXPista>();
    }
    // Done once when the tile is built; a reused tile keeps its list.
    if (tile->placas.empty()) {
        std::vector<Placa*> signs;
        root->getComponentsInChildren<Placa>(signs, true);
        tile->placas.assign(signs.begin(), signs.end());
    }
    for (const Ref<Placa>& sign : tile->placas) {
        if (Placa* p = sign.get())
            for (Texto& line : p->textos) line.text.reserve(kSignLineCapacity);
    }
    tile->setEnabled(true);
    pool.emplace_back(tile);
    return tile;
}

// A name is known, missing or not asked about yet, and the template store is asked in the last
// case alone.
bool VXScenarioConstructor::templateKnown(const std::string& prefabName, int i, int j) {
    if (std::find(poolPrefabs.begin(), poolPrefabs.end(), prefabName) != poolPrefabs.end()) return true;
    const bool missing = std::find(missingPrefabs_.begin(), missingPrefabs_.end(), prefabName) != missingPrefabs_.end();
    if (!missing && Templates::has("Pistas/" + prefabName)) {
        poolPrefabs.push_back(prefabName);
        return true;
    }
    if (!missing) missingPrefabs_.push_back(prefabName);
    // Logged per cell, so two cells naming the same missing template give one message each.
    if (reportOnce(i, j, kTemplateMissing))
        Log::error("VXScenarioConstructor: cell " + cellName(i, j) + ": tile template Pistas/" + prefabName +
                   " not found; the cell stays empty");
    return false;
}

// Returns true when the error should be logged, and marks it in the same step. Without a grid
// place to mark, it returns true each time.
bool VXScenarioConstructor::reportOnce(int i, int j, std::uint8_t bit) {
    VXGrid* g = grid.get();
    if (!g || !g->contains(i, j)) return true;
    const std::size_t cells = static_cast<std::size_t>(g->qtdeI) * static_cast<std::size_t>(g->qtdeJ);
    // On first use, or when the grid has changed size, the marks are cleared and errors may be
    // logged anew.
    if (reported_.size() != cells) reported_.assign(cells, 0);
    // Cells are numbered along i first: with qtdeI = 10, cell (3, 2) has index 23.
    std::uint8_t& flags = reported_[static_cast<std::size_t>(i + j * g->qtdeI)];
    if (flags & bit) return false;
    flags |= bit;
    return true;
}

int VXScenarioConstructor::tilesInUse() const {
    int n = 0;
    for (const Ref<VXPista>& ref : pool)
        if (VXPista* t = ref.get(); t && t->enabled()) ++n;
    return n;
}

// The enabled test is needed because a freed tile keeps the i and j of the cell it last stood in.
VXPista* VXScenarioConstructor::tileAt(int i, int j) const {
    for (const Ref<VXPista>& ref : pool)
        if (VXPista* t = ref.get(); t && t->enabled() && t->i == i && t->j == j) return t;
    return nullptr;
}
