// Renderers on the null backend: per-object material instances, visibility,
// layers, cameras, lines, trails, particles and capture requests.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneCamera.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// Gives each test a fresh world, a null device that records draw calls, and one camera 15 units in
// front of (0, 5, 0). The projection test relies on that placing.
class RenderComponents : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to come before the first GameObject::Create, so that the objects land in this test's
    // world.
    world.MakeCurrent();
    RenderDevice::SetCurrent(&device);
    GameObject* camObject = GameObject::Create("Camera");
    camObject->SetTag("MainCamera");
    cam = camObject->AddComponent<SceneCamera>();
    camObject->transform().SetPosition({0, 5, -15});
    camObject->transform().LookAt(Vector3(0, 5, 0));
  }
  // The device is a member and dies with the fixture, so the global pointer to it must be cleared
  // first.
  void TearDown() override { RenderDevice::SetCurrent(nullptr); }

  // All boxes use the same mesh, and tests pass the same material, so any difference between two
  // objects must come from their own instances.
  MeshRenderer* Box(const char* name, std::shared_ptr<Material> shared) {
    GameObject* go = GameObject::Create(name);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->SetSharedMaterial(shared);
    return r;
  }

  World world;
  NullRenderDevice device;
  SceneCamera* cam = nullptr;
  std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>(ProceduralMesh::Box({1, 1, 1}));
};

TEST_F(RenderComponents, MaterialInstancesArePerObjectAndGlobalsFallThrough) {
  auto shared = std::make_shared<Material>();
  MeshRenderer* a = Box("a", shared);
  MeshRenderer* b = Box("b", shared);
  const int level = Shader::PropertyToID("_Level");
  const int damage = Shader::PropertyToID("_Damage");
  // material() gives this object its own instance and returns the same one on later calls; the
  // shared material and b's instance must still read 0 below.
  a->material()->SetFloat(level, 3);
  a->material()->SetTextureOffset(Material::MainTexId(), {0.25f, 0});
  b->material()->SetColor(Material::ColorId(), {1, 0, 0, 1});
  EXPECT_EQ(a->material()->GetFloat(level), 3);
  EXPECT_EQ(b->material()->GetFloat(level), 0);
  EXPECT_EQ(shared->GetFloat(level), 0);
  EXPECT_EQ(a->material()->GetTextureOffset(Material::MainTexId()), Vector2(0.25f, 0));
  EXPECT_EQ(a->material()->color(), Color(1));
  // Nothing has set _Damage on a's material, so the read falls through to the global.
  Shader::SetGlobalFloat(damage, 0.4f);
  EXPECT_FLOAT_EQ(a->material()->GetFloat(damage), 0.4f);
  a->material()->SetFloat(damage, 0.9f);  // own value wins over the global
  EXPECT_FLOAT_EQ(a->material()->GetFloat(damage), 0.9f);
  // Globals are static and outlast the test, so this one goes back to 0 for those that follow.
  Shader::SetGlobalFloat(damage, 0.0f);
  EXPECT_EQ(Shader::PropertyToID("_Level"), level);
  EXPECT_EQ(Shader::PropertyName(level), "_Level");
}

TEST_F(RenderComponents, ShaderGlobalsAreUnsetUntilSetAndClearedByKind) {
  // A name used nowhere else here, since any other might already have been set by an earlier test.
  const int fresh = Shader::PropertyToID("_GlobalsTestFresh");
  EXPECT_FALSE(Shader::HasGlobalFloat(fresh));
  EXPECT_FALSE(Shader::HasGlobalInt(fresh));
  EXPECT_FALSE(Shader::HasGlobalColor(fresh));
  Shader::SetGlobalInt(fresh, 7);
  Material m;
  EXPECT_EQ(m.GetFloat(fresh), 7.0f);  // a global int stands in for a float never set
  Shader::SetGlobalFloat(fresh, 0.5f);
  // With both kinds set, the float wins over the int for a float read.
  EXPECT_EQ(m.GetFloat(fresh), 0.5f);
  // The int is still 7: the kinds are kept apart under one id, and setting one does not overwrite
  // another.
  EXPECT_EQ(Shader::GetGlobalInt(fresh), 7);
  // An id no name gave, past every name, and one never valid.
  const int past = fresh + 1000;
  // Setting a global must cope with an id higher than any it has handed out.
  Shader::SetGlobalColor(past, {1, 0, 0, 1});
  EXPECT_EQ(Shader::GetGlobalColor(past), Color(1, 0, 0, 1));
  // A negative id is ignored on writing and reads as unset, with the value 0.
  Shader::SetGlobalFloat(-1, 2.0f);
  EXPECT_FALSE(Shader::HasGlobalFloat(-1));
  EXPECT_EQ(Shader::GetGlobalFloat(-1), 0.0f);
  // Clears all the kinds at once; a cleared colour reads as transparent black.
  Shader::ClearGlobals();
  EXPECT_FALSE(Shader::HasGlobalFloat(fresh));
  EXPECT_FALSE(Shader::HasGlobalInt(fresh));
  EXPECT_FALSE(Shader::HasGlobalColor(past));
  EXPECT_EQ(Shader::GetGlobalColor(past), Color(0, 0, 0, 0));
}

TEST_F(RenderComponents, PipelineDrawsVisibleRenderersOnTheCameraLayers) {
  auto shared = std::make_shared<Material>();
  MeshRenderer* a = Box("a", shared);
  MeshRenderer* b = Box("b", shared);
  MeshRenderer* c = Box("c", shared);
  c->gameObject().SetLayer(10);
  b->SetEnabled(false);
  int overlays = 0;
  RenderPipeline::Render(device, 540, 960, [&](RenderDevice&) { ++overlays; });
  // a and c are drawn, while b is disabled. The recorded calls are those of the latest Render
  // only, which is why the later counts are 1 and do not add up.
  EXPECT_EQ(device.calls().size(), 2u);
  EXPECT_EQ(overlays, 1);
  // Drops layer 10 and keeps the rest, so c goes and a stays.
  cam->camera.cullingMask = ~(1 << 10);
  RenderPipeline::Render(device, 540, 960);
  EXPECT_EQ(device.calls().size(), 1u);
  b->SetEnabled(true);
  // Now b is enabled but a's whole object is inactive, so the single call left is b's.
  a->gameObject().SetActive(false);
  RenderPipeline::Render(device, 540, 960);
  ASSERT_EQ(device.calls().size(), 1u);
  EXPECT_EQ(device.calls()[0].meshId, mesh->Id());
  (void)c;
}

TEST_F(RenderComponents, CamerasComeByDepthThenInTheOrderEnabled) {
  auto add = [](const char* name, int depth) {
    SceneCamera* c = GameObject::Create(name)->AddComponent<SceneCamera>();
    c->camera.depth = depth;
    return c;
  };
  SceneCamera* front = add("front", 5);
  SceneCamera* back = add("back", -1);
  // Same depth as the fixture's camera but enabled later, so it must come right after it.
  SceneCamera* level = add("level", cam->camera.depth);
  // The null entry must be gone afterwards, which shows that the list is replaced and not added
  // to.
  std::vector<SceneCamera*> order{nullptr};  // filled afresh
  SceneCamera::AllEnabled(order);
  EXPECT_EQ(order, (std::vector<SceneCamera*>{back, cam, level, front}));
  EXPECT_EQ(SceneCamera::AllEnabled(), order);
}

TEST_F(RenderComponents, CameraProjectsAndCastsRaysBothWays) {
  Camera& c = cam->camera;
  c.SetPixelSize(540, 960);
  // The camera keeps its own copy of the pose; without this it would not yet have the transform
  // set in SetUp.
  cam->SyncFromTransform();
  Vector3 centre = cam->WorldToScreenPoint({0, 5, 0});
  EXPECT_NEAR(centre.x, 270, 1e-3);
  EXPECT_NEAR(centre.y, 480, 1e-3);
  // z is the distance in front of the camera: from z = -15 to 0 is 15. A point behind it gives a
  // negative z, which callers can test for.
  EXPECT_NEAR(centre.z, 15, 1e-4);
  Vector3 right = cam->WorldToScreenPoint({2, 5, 0});
  EXPECT_GT(right.x, 270);  // +X is screen right
  Vector3 behind = cam->WorldToScreenPoint({0, 5, -30});
  EXPECT_LT(behind.z, 0);
  for (Vector2 s : {Vector2(10, 20), Vector2(270, 480), Vector2(500, 900)}) {
    Ray ray = cam->ScreenPointToRay(s);
    // A point anywhere along the ray must project back to the pixel the ray came from; 7 is just
    // one such distance.
    Vector3 back = c.WorldToScreenPoint(ray.GetPoint(7.0f));
    EXPECT_NEAR(back.x, s.x, 1e-2);
    EXPECT_NEAR(back.y, s.y, 1e-2);
  }
  // A smaller angle magnifies, so the same point moves further from the centre at x = 270. The
  // projection picks the new angle up without another sync.
  c.fieldOfView = 30;
  Vector3 zoomed = c.WorldToScreenPoint({2, 5, 0});
  EXPECT_GT(zoomed.x - 270, right.x - 270);
}

TEST_F(RenderComponents, LinesTrailsAndParticles) {
  GameObject* go = GameObject::Create("fx");
  auto* line = go->AddComponent<LineRenderer>();
  line->SetSharedMaterial(std::make_shared<Material>(ShaderKind::Unlit));
  const Vector3 pts[] = {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}};
  line->SetPositions(pts);
  line->startWidth = line->endWidth = 1.0f;
  line->widthMultiplier = 0.5f;
  std::vector<DrawCall> calls;
  line->CollectDrawCalls(cam->camera, calls);
  ASSERT_EQ(calls.size(), 1u);
  // Two vertices per point, one on either edge of the strip, make 6 for three points.
  EXPECT_EQ(calls[0].mesh->VertexCount(), 6u);
  // The first two vertices are the two edges at the first point, so they lie a full width apart:
  // 1.0 * 0.5.
  EXPECT_NEAR(glm::length(calls[0].mesh->positions[0] - calls[0].mesh->positions[1]), 0.5f, 1e-4);
  // Rebuilt in place from fewer points: nothing of the longer strip is left.
  line->SetPositions(std::span<const Vector3>(pts, 2));
  calls.clear();
  line->CollectDrawCalls(cam->camera, calls);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].mesh->VertexCount(), 4u);
  EXPECT_EQ(calls[0].mesh->colors.size(), 4u);
  // Two points leave a single quad: 4 vertices and two triangles, 6 indices.
  EXPECT_EQ(calls[0].mesh->indices.size(), 6u);
  EXPECT_EQ(calls[0].mesh->uvs[2], Vector2(1, 0));  // the end of the strip

  GameObject* mover = GameObject::Create("bullet");
  auto* trail = mover->AddComponent<TrailRenderer>();
  trail->SetSharedMaterial(std::make_shared<Material>(ShaderKind::Unlit));
  trail->time = 0.1f;
  // Twelve frames of 1/60 s last 0.2 s, twice the trail's time, so old points have had to be
  // dropped. The object moves before the late update, where the trail takes its points.
  for (int i = 0; i < 12; ++i) {
    world.clock().BeginFrame(1.0 / 60.0);
    world.RunStarts();
    mover->transform().SetPosition({static_cast<float>(i), 0, 0});
    world.RunLateUpdate();
  }
  // Points older than 0.1 s are gone: about 6 frames' worth remain.
  EXPECT_GE(trail->positionCount(), 5);
  // A range and not an exact count, because the cut-off at 0.1 s falls right on a frame.
  EXPECT_LE(trail->positionCount(), 8);

  GameObject* burst = GameObject::Create("burst");
  auto* ps = burst->AddComponent<ParticleSystem>();
  // Turned off so that the counts below come from Emit alone.
  ps->emissionEnabled = false;
  ps->startSize = 0.7f;
  ps->Emit(5);
  EXPECT_EQ(ps->particleCount(), 5);
  EXPECT_FLOAT_EQ(ps->particles()[0].size, 0.7f);
  ps->Simulate(0.5f);
  EXPECT_EQ(ps->particleCount(), 5);
  // The default life ends between 0.5 and 0.5 + 0.6 = 1.1 s, so the burst is whole at the first
  // check and gone at the second.
  ps->Simulate(0.6f);
  EXPECT_EQ(ps->particleCount(), 0);
  ps->emissionEnabled = true;
  ps->rateOverTime = 20;
  ps->Simulate(0.5f);
  // 20 per second for 0.5 s.
  EXPECT_EQ(ps->particleCount(), 10);
  ps->maxParticles = 12;
  ps->Emit(100);
  // Of the 100 asked for, only 2 fit beside the 10 alive; the rest are dropped without disturbing
  // them.
  EXPECT_EQ(ps->particleCount(), 12);
}

TEST_F(RenderComponents, CaptureRequestGetsTheFinishedFrameAsASprite) {
  std::shared_ptr<Sprite> got;
  int calls = 0;
  RenderPipeline::RequestCapture([&](std::shared_ptr<Sprite> s) {
    got = s;
    ++calls;
  });
  RenderPipeline::Render(device, 64, 32);
  RenderPipeline::Render(device, 64, 32);
  // A request is served once: the second frame must not call back again.
  EXPECT_EQ(calls, 1);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->texture->Width(), 64);
  EXPECT_EQ(got->rect, Vector4(0, 0, 64, 32));
  // The null backend's frame is the camera's clear colour, made opaque.
  Color px = got->texture->GetPixel(3, 3);
  // Allows one step of an 8-bit channel for rounding.
  EXPECT_NEAR(px.r, cam->camera.backgroundColor.r, 1.0 / 255);
  EXPECT_EQ(px.a, 1.0f);
}

}  // namespace

TEST(Texture2D, PaintsOnFirstUseOverTheFillOnce) {
  int painted = 0;
  // Touches pixel 1 only, so pixel 0 shows whether the fill was laid down before painting.
  auto paint = [&painted](Texture2D& t) {
    ++painted;
    t.SetPixel(1, 0, Color(1, 0, 0, 1));
  };
  Texture2D lazy(2, 1, Color(0, 0, 1, 1));
  lazy.PaintOnFirstUse(paint);
  EXPECT_EQ(painted, 0);
  // Reading any pixel runs the painter first, even one the painter does not touch.
  EXPECT_EQ(lazy.GetPixel(0, 0), Color(0, 0, 1, 1));
  EXPECT_EQ(lazy.GetPixel(1, 0), Color(1, 0, 0, 1));
  // Already painted, so asking for the pixels must not run it a second time.
  lazy.Pixels();
  EXPECT_EQ(painted, 1);
  // Already filled: painted at once, and marked changed for the upload.
  const uint32_t version = lazy.Version();
  lazy.PaintOnFirstUse(paint);
  EXPECT_EQ(painted, 2);
  EXPECT_GT(lazy.Version(), version);
  // A resize clears the texture and forgets a painter still waiting.
  Texture2D resized(2, 1);
  resized.PaintOnFirstUse(paint);
  resized.Resize(3, 1);
  // Had the painter survived the resize, this read would have run it and given red.
  EXPECT_EQ(resized.GetPixel(1, 0), Color(0, 0, 0, 0));
  EXPECT_EQ(painted, 2);
}
