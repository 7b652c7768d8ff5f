// Where widgets and the world land on the screen: the camera's projection, a widget's box in the
// world, and the pointer's ray meeting it.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/HeadsetRig.h"
#include "engine/render/ViewCamera.h"
#include "engine/render/WidgetPlacement.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using engine::WidgetPlacement;

// Turns pixels into rays and points on those rays back into pixels. The camera is moved and turned
// first, so a projection that left out its position or rotation would miss the starting pixel.
TEST(ViewCamera, PointsAndRaysRoundTrip) {
  engine::ViewCamera camera;
  camera.position = {1, 2, 3};
  camera.rotation = engine::Quaternion::Euler(10, 30, 0);
  for (Vector2 pixel : {Vector2{640, 360}, Vector2{0, 0}, Vector2{1279, 719}, Vector2{100, 600}}) {
    engine::Ray3 ray = camera.ScreenRay(pixel);
    // Any point ahead on the ray has to land on the same pixel, so the 20 units are an arbitrary
    // depth.
    auto back = camera.WorldToScreen(ray.origin + ray.direction * 20);
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->x, pixel.x, 1e-2);
    EXPECT_NEAR(back->y, pixel.y, 1e-2);
  }
  // One unit behind the eye there is no pixel to give, so the result is empty and callers have to
  // check it before use.
  EXPECT_FALSE(camera.WorldToScreen(camera.position - camera.rotation * Vector3::forward()));
}

TEST(ViewCamera, TheHeadTheRigBindsIsTheViewAndTheOriginStandsInWithout) {
  engine::World world;
  engine::World::Scope scope(world);
  EXPECT_EQ(engine::ViewCamera::ForWorld(world, 10, 10).position, engine::ViewCamera::kFallbackPosition);
  auto& rig = world.CreateObject("Player");
  rig.transform().setPosition({-1.6f, 1.7f, 0.5f});
  // The head keeps a zero local position, so its world position equals the rig's. The comparison
  // after BindHead relies on that.
  auto& head = world.CreateObject("Head", &rig.transform());
  // A tag alone makes no view: the scene's rig says which object is the head.
  head.setTag("MainCamera");
  EXPECT_EQ(engine::ViewCamera::ForWorld(world, 10, 10).position, engine::ViewCamera::kFallbackPosition);
  world.Service<engine::HeadsetRig>().BindHead(head.transform());
  EXPECT_EQ(engine::ViewCamera::ForWorld(world, 10, 10).position, (Vector3{-1.6f, 1.7f, 0.5f}));
  // The head is still bound here, but an inactive one gives no view and the fallback position
  // returns.
  head.SetActive(false);
  EXPECT_EQ(engine::ViewCamera::ForWorld(world, 10, 10).position, engine::ViewCamera::kFallbackPosition);
}

// A world-space canvas at (0, 2, 4) with an image half a unit to its right, so the widget's pivot
// stands at (0.5, 2, 4). Members are initialised in the order they are declared: the world must
// come before the scope and the canvas that use it.
struct Board {
  engine::World world;
  engine::World::Scope scope{world};
  engine::GameObject& canvas = world.CreateObject("Board");
  engine::Image* image = nullptr;
  Board() {
    canvas.AddComponent<engine::Canvas>();
    canvas.transform().setPosition({0, 2, 4});
    auto& widget = world.CreateObject("Button", &canvas.transform());
    widget.transform().setLocalPosition({0.5f, 0, 0});
    image = &widget.AddComponent<engine::Image>();
  }
};

TEST(WidgetPlacement, TransformOffsetsAndAnchoredPositionsAddUp) {
  Board board;
  auto quad = WidgetPlacement::Place(*board.image);
  ASSERT_TRUE(quad);
  // The default box, 100 units square about the pivot: one world unit at 100 units a unit.
  EXPECT_NEAR(quad->corners[0].x, 0.0f, 1e-5);
  // Corner 0 is the lower left and corner 2 the upper right: half a unit either way from (0.5, 2)
  // gives (0, 1.5) and (1, 2.5).
  EXPECT_NEAR(quad->corners[0].y, 1.5f, 1e-5);
  EXPECT_NEAR(quad->corners[2].x, 1.0f, 1e-5);
  EXPECT_NEAR(quad->corners[2].z, 4.0f, 1e-5);

  auto& box = board.image->rectTransform();
  box.setSizeDelta({40, 20});
  box.setAnchoredPosition({-50, 10});
  // With the pivot in the lower left corner, the box grows right and up from it. The pivot is at x
  // = 0.5 - 0.5 = 0 and y = 2 + 0.1 = 2.1, and the 0.4 by 0.2 box ends at (0.4, 2.3).
  box.setPivot({0, 0});
  quad = WidgetPlacement::Place(*board.image);
  EXPECT_NEAR(quad->corners[0].x, 0.0f, 1e-5);
  EXPECT_NEAR(quad->corners[0].y, 2.1f, 1e-5);
  EXPECT_NEAR(quad->corners[2].x, 0.4f, 1e-5);
  EXPECT_NEAR(quad->corners[2].y, 2.3f, 1e-5);

  // The scale works about the canvas's own position, so the right edge moves from 0.4 to 0.8.
  board.canvas.transform().setLocalScale({2, 2, 2});
  quad = WidgetPlacement::Place(*board.image);
  EXPECT_NEAR(quad->corners[2].x, 0.8f, 1e-5) << "the canvas's scale counts too";
}

TEST(WidgetPlacement, TheRayHitsInsideTheBoxOnly) {
  Board board;
  auto quad = WidgetPlacement::Place(*board.image).value();
  struct Case {
    Vector3 towards;
    bool hits;
  } cases[] = {{{0.5f, 2, 4}, true}, {{0.99f, 2.49f, 4}, true}, {{1.01f, 2, 4}, false}, {{0.5f, 2, -4}, false}};
  // The box spans x 0 to 1 and y 1.5 to 2.5 at z = 4. The second and third targets lie just inside
  // and just outside its right edge; the last sends the ray away from the board, whose plane then
  // lies behind the start.
  for (const Case& c : cases) {
    engine::Ray3 ray{{0.5f, 2, 0}, (c.towards - Vector3{0.5f, 2, 0}).normalized()};
    auto hit = WidgetPlacement::Intersect(quad, ray);
    EXPECT_EQ(hit.has_value(), c.hits) << engine::ToString(c.towards);
    // The ray that goes straight ahead travels exactly 4 units; the slanted one goes a little
    // further, so its distance is not compared.
    if (hit && c.towards.x == 0.5f) {
      EXPECT_NEAR(hit->distance, 4, 1e-4);
    }
  }
  board.canvas.GetComponent<engine::Canvas>()->setRenderMode(engine::RenderMode::ScreenSpaceOverlay);
  EXPECT_FALSE(WidgetPlacement::Place(*board.image)) << "only world-space canvases are in the world";
}

}  // namespace
