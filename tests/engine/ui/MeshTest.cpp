/*
 * Checks the geometry an image produces and what makes it rebuild. GetMesh builds the mesh on
 * demand, passes it through the enabled modifiers on the same node and keeps the result until
 * something changes. Vertex positions count from the centre of the rectangle, so the 200 x 100
 * image spans -100 to 100 by -50 to 50. The layout-dirty test instead watches the notifications
 * sent when size or active state changes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/UiTestScene.h"

namespace {

using engine::Mesh;
using engine::Node;

// Records the mesh it is given and paints every vertex red.
class Painter : public engine::MeshModifier {
 public:
  // One entry is added per call, so the length counts the rebuilds and the values give the vertex
  // count before this modifier's work.
  std::vector<size_t> seenVertices;
  void ModifyMesh(Mesh& mesh) override {
    seenVertices.push_back(mesh.vertices.size());
    for (engine::Vertex& v : mesh.vertices)
      v.color = {1, 0, 0, 1};
  }
};

class MeshTest : public ::testing::Test {
 protected:
  test::UiTestScene scene;
  Node* canvas = scene.AddCanvas("Canvas", 0);
  engine::Image* image = test::UiTestScene::AddImage(canvas, "Image", {360, 640}, {200, 100});
};

TEST_F(MeshTest, ModifiersSeeTheBuiltMeshAndTheirChangesAreDrawn) {
  image->SetColor({0, 1, 0, 1});
  auto* painter = image->GetNode().AddComponent<Painter>();
  const Mesh& mesh = image->GetMesh();
  ASSERT_EQ(painter->seenVertices, std::vector<size_t>{4});
  for (const engine::Vertex& v : mesh.vertices)
    EXPECT_EQ(v.color, glm::vec4(1, 0, 0, 1));

  image->GetMesh();
  EXPECT_EQ(painter->seenVertices.size(), 1u) << "an unchanged graphic is not rebuilt";

  // Switching a modifier off has to discard the painted mesh, or the red vertices would still be
  // there.
  painter->SetEnabled(false);
  EXPECT_EQ(image->GetMesh().vertices[0].color, glm::vec4(0, 1, 0, 1));
  image->GetNode().SetSizeDelta({300, 100});
  painter->SetEnabled(true);
  // Vertex 1 is the top right corner: half of 300 and half of 100.
  EXPECT_EQ(image->GetMesh().vertices[1].position, glm::vec2(150, 50));
  // The build made while the painter was off left no entry. The resize and the re-enabling share a
  // single rebuild, so just one more was added.
  EXPECT_EQ(painter->seenVertices, (std::vector<size_t>{4, 4}));
}

TEST_F(MeshTest, LayoutDirtyHandlersSeeSizeAndContentChanges) {
  // Lets the notifications from setting up the scene pass before the handler is attached, so the
  // count starts from a settled layout.
  scene.Step();
  int dirty = 0;
  image->onLayoutDirty.Add([&] {
    ++dirty;
    // A square keeper, as a round image would be.
    const glm::vec2 size = image->GetNode().Size();
    // This condition ends the chain: 80 x 60 is resized to 80 x 80, and the second call finds a
    // square and changes nothing.
    if (size.x != size.y)
      image->GetNode().SetSizeDelta({size.x, size.x});
  });
  scene.Step();
  EXPECT_EQ(dirty, 0);
  image->GetNode().SetSizeDelta({80, 60});
  scene.Step(2);
  EXPECT_EQ(image->GetNode().Size(), glm::vec2(80, 80));
  EXPECT_EQ(dirty, 2) << "once for the resize, once for the handler's own";
  // No frame runs before the count is read, so the notification has to come from the activation
  // itself.
  image->GetNode().SetActive(false);
  image->GetNode().SetActive(true);
  EXPECT_EQ(dirty, 3) << "enabling marks the layout dirty";
}

TEST_F(MeshTest, AShadowDrawsAMovedCopyBeneathTheOriginal) {
  auto* shadow = image->GetNode().AddComponent<engine::Shadow>();
  shadow->SetEffectDistance({3, -2});
  shadow->SetEffectColor({0, 0, 0, 0.5f});
  image->SetColor({1, 1, 1, 0.5f});
  const Mesh& mesh = image->GetMesh();
  ASSERT_EQ(mesh.vertices.size(), 8u);
  ASSERT_EQ(mesh.indices.size(), 12u);
  // Copies first (drawn first, so beneath), each moved and in the shadow colour.
  for (size_t i = 0; i < 4; ++i) {
    // The original quad follows its copy, so vertex i + 4 is the unmoved partner of vertex i.
    EXPECT_EQ(mesh.vertices[i].position, mesh.vertices[i + 4].position + glm::vec2(3, -2));
    EXPECT_EQ(mesh.vertices[i].color, glm::vec4(0, 0, 0, 0.25f)) << "alpha times the graphic's";
  }
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_LT(mesh.indices[i], 4u);
    EXPECT_GE(mesh.indices[i + 6], 4u);
  }
  // The outline works on the shadow's result: the 8 vertices stay and four copies of them join,
  // making 40.
  image->GetNode().AddComponent<engine::Outline>();
  EXPECT_EQ(image->GetMesh().vertices.size(), 8u * 5) << "an outline adds four more copies";
}

TEST_F(MeshTest, FilledImagesCoverTheFilledPartOnly) {
  image->SetType(engine::Image::Type::Filled);
  struct Case {
    engine::Image::FillMethod method;
    int origin;
    float amount;
    glm::vec2 min, max;  // bounds of the mesh, relative to the centre of the 200 x 100 rect
  };
  using M = engine::Image::FillMethod;
  // A quarter of the 200 width is 50, taken from the left for origin 0 and from the right for
  // origin 1. Half of Radial180 is a quarter turn about the middle of the bottom edge, which
  // covers the left half.
  const Case cases[] = {
      {M::Horizontal, 0, 0.25f, {-100, -50}, {-50, 50}},
      {M::Horizontal, 1, 0.25f, {50, -50}, {100, 50}},
      {M::Vertical, 1, 0.5f, {-100, 0}, {100, 50}},
      {M::Radial360, 0, 0.25f, {-100, -50}, {0, 0}},  // clockwise from the bottom: lower left
      {M::Radial180, 0, 0.5f, {-100, -50}, {0, 50}},  // from the left, up to the top
      {M::Radial90, 0, 1.0f, {-100, -50}, {100, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.method) * 10 + c.origin);
    image->SetFillMethod(c.method);
    image->SetFillOrigin(c.origin);
    image->SetFillAmount(c.amount);
    const Mesh& mesh = image->GetMesh();
    // Without triangles the bounds would say nothing about what is drawn, so the case stops here.
    ASSERT_FALSE(mesh.indices.empty());
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const engine::Vertex& v : mesh.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
    EXPECT_NEAR(lo.x, c.min.x, 0.01);
    EXPECT_NEAR(lo.y, c.min.y, 0.01);
    EXPECT_NEAR(hi.x, c.max.x, 0.01);
    EXPECT_NEAR(hi.y, c.max.y, 0.01);
  }
  // An empty fill must leave no triangles at all, and the description must still report the amount
  // as 0.
  image->SetFillAmount(0);
  EXPECT_TRUE(image->GetMesh().indices.empty());
  engine::ComponentFacts facts;
  image->Describe(facts);
  EXPECT_EQ(facts.fill, 0.0f);
}

TEST_F(MeshTest, ARadialFillsAreaGrowsWithTheAmount) {
  image->SetType(engine::Image::Type::Filled);
  float previous = 0;
  for (float amount : {0.1f, 0.3f, 0.5f, 0.8f, 1.0f}) {
    SCOPED_TRACE(amount);
    image->SetFillAmount(amount);
    const Mesh& mesh = image->GetMesh();
    float area = 0;
    // Sums the triangle areas as half the cross product of two edges. The absolute value makes the
    // winding order irrelevant, so a triangle facing the other way cannot cancel another.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
      const glm::vec2 a = mesh.vertices[mesh.indices[i]].position;
      const glm::vec2 b = mesh.vertices[mesh.indices[i + 1]].position;
      const glm::vec2 c = mesh.vertices[mesh.indices[i + 2]].position;
      area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    EXPECT_GT(area, previous);
    previous = area;
  }
  // The full fill has to add up to the whole rectangle; a gap would lower the sum and overlapping
  // triangles would raise it.
  EXPECT_NEAR(previous, 200 * 100, 0.5);
}

}  // namespace
