#pragma once
// Bullet's headers are not warning-clean under our flags; they come in through here only.
#pragma GCC system_header
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
