/*
 * Moves walkers and cars between the two ends of the street, with one manager for each kind. Both
 * follow the same cycle: draw an index, place the chosen one at a random end, step it toward the
 * other end every frame, and hide it on arrival. The isSpawningLeft and isSpawningRight flags
 * record the starting end and so decide the target. A walker is replaced in the frame it arrives,
 * while a car is followed by a pause.
 */
#include "street/Traffic.h"

#include "engine/world.h"

namespace {
constexpr int kMaxRedraws = 101;

// Moves a transform straight toward a point by at most `step`, stopping on the point.
void StepToward(engine::Transform& t, engine::Vec3 target, float step) {
  t.SetPosition(engine::MoveTowards(t.position(), target, step));
}

// True once the transform stands on either end of the street.
bool AtEither(const engine::Transform& t, const engine::GameObject* a, const engine::GameObject* b) {
  auto near = [&](const engine::GameObject* end) {
    if (!end) return false;
    engine::Vec3 d = t.position() - end->transform().position();
    // Compares squared distance, so 1e-10 means within 0.00001 units. A missing end never counts
    // as reached.
    return d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f;
  };
  return near(a) || near(b);
}
}  // namespace

// The count must be above zero, which both callers ensure by returning early on an empty list.
// With count 1 and last 0 every redraw gives 0 again, and the limit is what ends the loop.
int DrawAnotherIndex(engine::World& world, int count, int last) {
  int index = world.random.Range(count);
  for (int redraw = 0; index == last && redraw < kMaxRedraws; ++redraw) index = world.random.Range(count);
  return index;
}

void AberManager::Start() {
  startAt_ = world().time.time + kStartDelay;
  SelectCharacterRandomly();
  SpawnCharacter();
}

void AberManager::Update() {
  // Movement begins a little after the town opens and then goes on every frame with the frame's
  // own time, so a pause (time scale 0) holds everyone where they are.
  if (world().time.time + 1e-9 >= startAt_) Move();
}

// Only chooses; SpawnCharacter must follow to place and show the walker.
void AberManager::SelectCharacterRandomly() {
  if (aberTransform.empty()) return;
  lastAber = DrawAnotherIndex(world(), static_cast<int>(aberTransform.size()), lastAber);
  selectedCharacter = aberTransform[static_cast<size_t>(lastAber)];
}

void AberManager::SpawnCharacter() {
  auto* a = selectedCharacter.get();
  if (!a || !a->aberPos || !aberLeftPos || !aberRightPos) return;
  bool left = world().random.Range(0.0f, 1.0f) <= 0.5f;
  a->isSpawningLeft = left;
  a->isSpawningRight = !left;
  a->gameObject()->SetActive(true);
  auto& t = a->aberPos->transform();
  t.SetPosition((left ? aberLeftPos : aberRightPos)->transform().position());
  t.localRotationY = left ? 0 : 180;
}

void AberManager::Move() {
  auto* a = selectedCharacter.get();
  if (!a || !a->aberPos) return;
  // A walker that started left heads right and the reverse. With both flags false there is no
  // target and nothing moves.
  const engine::GameObject* target = a->isSpawningLeft ? aberRightPos.get() : a->isSpawningRight ? aberLeftPos.get() : nullptr;
  if (!target) return;
  auto& t = a->aberPos->transform();
  StepToward(t, target->transform().position(), a->aberSpeed * static_cast<float>(world().time.deltaTime));
  if (auto* anim = a->animator.get()) anim->SetBool("walk", true);
  // Either end matches, so this test has to follow the step: a walker still on its starting end
  // would count as arrived.
  if (AtEither(t, aberLeftPos.get(), aberRightPos.get())) {
    a->gameObject()->SetActive(false);
    a->isSpawningLeft = a->isSpawningRight = false;
    SelectCharacterRandomly();
    SpawnCharacter();
  }
}

void CarManager::Start() {
  startAt_ = world().time.time + kStartDelay;
  SelectCarRandomly();
}

void CarManager::Update() {
  if (world().time.time + 1e-9 >= startAt_) Move();
}

// Unlike the walkers' version, this also spawns what it picked.
void CarManager::SelectCarRandomly() {
  if (carTransform.empty()) return;
  lastCar = DrawAnotherIndex(world(), static_cast<int>(carTransform.size()), lastCar);
  selectedCar = carTransform[static_cast<size_t>(lastCar)];
  SpawnCar();
}

void CarManager::SpawnCar() {
  // Keeps a second car from being placed while one is crossing.
  if (isMoving) return;
  auto* c = selectedCar.get();
  if (!c || !c->carPos || !carLeftPos || !carRightPos) return;
  bool left = world().random.Range(0.0f, 1.0f) <= 0.5f;
  c->isSpawningLeft = left;
  c->isSpawningRight = !left;
  c->gameObject()->SetActive(true);
  auto& t = c->carPos->transform();
  t.SetPosition((left ? carLeftPos : carRightPos)->transform().position());
  // Cars are drawn facing left, so a car from the left end is turned round.
  t.localRotationY = left ? 180 : 0;
  isMoving = true;
}

void CarManager::Move() {
  auto* c = selectedCar.get();
  if (!c || !c->carPos) return;
  auto& t = c->carPos->transform();
  const engine::GameObject* target = c->isSpawningLeft ? carRightPos.get() : c->isSpawningRight ? carLeftPos.get() : nullptr;
  float dt = static_cast<float>(world().time.deltaTime);
  if (target) {
    StepToward(t, target->transform().position(), c->carSpeed * dt);
    isMoving = true;
  }
  if (AtEither(t, carLeftPos.get(), carRightPos.get())) {
    // Cleared before SelectCarRandomly, because SpawnCar returns at once while it is set.
    isMoving = false;
    c->gameObject()->SetActive(false);
    c->isSpawningLeft = c->isSpawningRight = false;
    // The hidden car stays on the end with no target, so this branch runs again each frame and
    // adds up the pause. With delayTime 6 at 60 frames a second that is about 360 frames.
    elapsedTime += dt;
    if (elapsedTime >= delayTime) {
      SelectCarRandomly();
      elapsedTime = 0;
    }
  }
}
