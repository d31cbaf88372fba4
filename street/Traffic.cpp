#include "street/Traffic.h"

#include "engine/world.h"

namespace {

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

int DrawAnotherIndex(engine::World& world, int count, int last) {
  return engine::DrawAvoiding([&] { return world.random.Range(count); }, [&](int index) { return index == last; });
}

bool StreetCrossing::Start(StreetMover& mover, float turnFromLeft, float turnFromRight) const {
  engine::GameObject* moved = mover.Moved();
  if (!moved || !left_ || !right_) return false;
  bool left = world_.random.Range(0.0f, 1.0f) <= 0.5f;
  mover.isSpawningLeft = left;
  mover.isSpawningRight = !left;
  mover.gameObject()->SetActive(true);
  auto& t = moved->transform();
  t.SetPosition((left ? left_ : right_)->transform().position());
  t.localRotationY = left ? turnFromLeft : turnFromRight;
  return true;
}

StreetCrossing::Step StreetCrossing::Advance(StreetMover& mover, float seconds) const {
  Step step;
  engine::GameObject* moved = mover.Moved();
  if (!moved) return step;
  const engine::GameObject* target = mover.isSpawningLeft ? right_ : mover.isSpawningRight ? left_ : nullptr;
  auto& t = moved->transform();
  if (target) {
    StepToward(t, target->transform().position(), mover.Speed() * seconds);
    step.underWay = true;
  }
  step.atAnEnd = AtEither(t, left_, right_);
  return step;
}

void StreetCrossing::End(StreetMover& mover) {
  mover.gameObject()->SetActive(false);
  mover.isSpawningLeft = mover.isSpawningRight = false;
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
  // Passers-by are drawn facing right: one from the right end is turned round.
  if (auto* a = selectedCharacter.get()) StreetCrossing(world(), aberLeftPos.get(), aberRightPos.get()).Start(*a, 0, 180);
}

void AberManager::Move() {
  auto* a = selectedCharacter.get();
  if (!a) return;
  const auto step =
      StreetCrossing(world(), aberLeftPos.get(), aberRightPos.get()).Advance(*a, static_cast<float>(world().time.deltaTime));
  if (!step.underWay) return;
  if (auto* anim = a->animator.get()) anim->SetBool("walk", true);
  if (step.atAnEnd) {
    StreetCrossing::End(*a);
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
  if (isMoving) return;
  auto* c = selectedCar.get();
  // Cars are drawn facing left, so a car from the left end is turned round.
  if (c && StreetCrossing(world(), carLeftPos.get(), carRightPos.get()).Start(*c, 180, 0)) isMoving = true;
}

void CarManager::Move() {
  auto* c = selectedCar.get();
  if (!c) return;
  float dt = static_cast<float>(world().time.deltaTime);
  const auto step = StreetCrossing(world(), carLeftPos.get(), carRightPos.get()).Advance(*c, dt);
  if (step.underWay) isMoving = true;
  // A car that has crossed waits at the end, hidden, until the pause is over.
  if (step.atAnEnd) {
    isMoving = false;
    StreetCrossing::End(*c);
    elapsedTime += dt;
    if (elapsedTime >= delayTime) {
      SelectCarRandomly();
      elapsedTime = 0;
    }
  }
}
