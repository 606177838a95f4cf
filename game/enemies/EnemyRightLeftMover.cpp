/*
 * Slides its object sideways at a speed that a self-repeating timed call brings back to zero, with
 * one such call per direction. moveRight and moveLeft set the speed through setMovement, which
 * also parks or unparks update.
 */
#include "game/enemies/EnemyRightLeftMover.h"

#include "engine/scene/Engine.h"

namespace game {

void EnemyRightLeftMover::describe(engine::ClassBuilder<EnemyRightLeftMover>& c) {
  c.field("maxMovment", &EnemyRightLeftMover::maxMovment);
  c.method("moveRight", &EnemyRightLeftMover::moveRight);
  c.method("moveLeft", &EnemyRightLeftMover::moveLeft);
  c.method("zeroMovement1", &EnemyRightLeftMover::zeroMovement1);
  c.method("zeroMovement2", &EnemyRightLeftMover::zeroMovement2);
}
OUTPOST_COMPONENT(EnemyRightLeftMover)

void EnemyRightLeftMover::update() {
  if (movementAmount != 0) transform().translate({movementAmount * engine().time.deltaTime, 0, 0});
}

void EnemyRightLeftMover::setMovement(float amount) {
  movementAmount = amount;
  parkUpdate(amount == 0);
}

void EnemyRightLeftMover::moveRight() {
  setMovement(maxMovment);
  // Called directly, this takes the first unit off at once: with maxMovment 10 the speed is 9
  // before the next update, 8 after 0.2 s and 0 after 1.8 s.
  zeroMovement1();
}

void EnemyRightLeftMover::moveLeft() {
  setMovement(-maxMovment);
  zeroMovement2();
}

// A maxMovment that is no whole number overshoots zero by the remainder, which then stays.
void EnemyRightLeftMover::zeroMovement1() {
  // The call queued when the speed reached 0 fails this test, which ends the chain.
  if (movementAmount > 0) {
    setMovement(movementAmount - 1);
    invoke("zeroMovement1", 0.2f);
  }
}

void EnemyRightLeftMover::zeroMovement2() {
  if (movementAmount < 0) {
    setMovement(movementAmount + 1);
    invoke("zeroMovement2", 0.2f);
  }
}

}  // namespace game
