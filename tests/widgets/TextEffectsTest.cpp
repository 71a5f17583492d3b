/*
 * Checks the meshes and state of text and image widgets built in a WidgetScene: gradients and
 * shadows on labels, gradient tags in rich text, round images and a sprite player. Most tests set
 * a widget up, ask for its mesh and compare vertices by position in the buffer, so they depend on
 * vertex order: four per glyph in a mesh, six in a triangle stream. Tests of behaviour over time
 * advance the scene with Step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "widgets/CircleImage.h"
#include "widgets/ImagePlayer.h"
#include "widgets/KvGradientText.h"
#include "widgets/KvRoundnessImage.h"
#include "widgets/TextGradient.h"
#include "widgets/WidgetScene.h"

namespace {

using engine::Label;
using engine::Node;

const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kBlue{0, 0, 1, 1};
const glm::vec4 kWhite{1, 1, 1, 1};
const glm::vec4 kBlack{0, 0, 0, 1};

class TextEffectsTest : public ::testing::Test {
 protected:
  // Must stay above node, whose initialiser already uses the scene.
  test::WidgetScene scene;
  Node* node = scene.Rect("Text", {600, 80});
};

TEST_F(TextEffectsTest, AGradientColoursEachGlyphTopToBottom) {
  auto* label = node->AddComponent<Label>();
  label->SetText("AB");
  auto* gradient = node->AddComponent<TextGradient>();
  gradient->topColor = kRed;
  gradient->bottomColor = kBlue;
  std::vector<engine::Vertex> stream;
  label->GetMesh().ToTriangleStream(stream);
  // Two glyphs of two triangles each give 12 vertices.
  ASSERT_EQ(stream.size(), 12u);
  for (size_t i = 0; i < stream.size(); ++i) {
    SCOPED_TRACE(i);
    // Within the six vertices of a glyph, 0, 1 and 5 lie on the top edge and 2, 3 and 4 on the
    // bottom edge.
    const size_t corner = i % 6;
    EXPECT_EQ(stream[i].color, corner == 0 || corner == 1 || corner == 5 ? kRed : kBlue);
  }
}

TEST_F(TextEffectsTest, AGradientWithShadowDoublesTheStreamShadowsFirst) {
  auto* label = node->AddComponent<Label>();
  label->SetText("AB");
  std::vector<engine::Vertex> plain;
  // Taken before the effect is added, as the reference for positions and texture coordinates.
  label->GetMesh().ToTriangleStream(plain);
  auto* effect = node->AddComponent<TextGradientShadow>();
  effect->topColor = kRed;
  effect->bottomColor = kBlue;
  effect->effectColor = glm::vec4(0, 0, 0, 0.5f);
  effect->effectDistance = {2, -3};
  // The mesh was already built for the plain copy, so it has to be marked dirty to be rebuilt with
  // the effect's values.
  label->SetVerticesDirty();
  std::vector<engine::Vertex> stream;
  label->GetMesh().ToTriangleStream(stream);
  ASSERT_EQ(stream.size(), 2 * plain.size());
  const size_t n = plain.size();
  // The first half of the stream holds the shadows, shifted by (2, -3); the second half holds the
  // glyphs in their old places. Being first, the shadows are drawn beneath.
  for (size_t i = 0; i < n; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(stream[i].position, plain[i].position + glm::vec2(2, -3));
    EXPECT_EQ(stream[i].color, glm::vec4(0, 0, 0, 0.5f));
    EXPECT_EQ(stream[n + i].position, plain[i].position);
    EXPECT_EQ(stream[n + i].uv, plain[i].uv);
  }
  // Offsets 0 and 2 in the second half are a top and a bottom corner of the first glyph.
  EXPECT_EQ(stream[n].color, kRed);
  EXPECT_EQ(stream[n + 2].color, kBlue);
}

class KvGradientTextTest : public TextEffectsTest {
 protected:
  // The base fixture is constructed first, so node already exists here.
  KvGradientText* text = node->AddComponent<KvGradientText>();
};

TEST_F(KvGradientTextTest, SpansMapToFourVerticesPerShownCharacter) {
  text->SetText(
      "金币<gradient top=#FF0000 bottom=#0000FF>Gold 币</gradient>和<gradient "
      "top=#00FF00 effect=#000000 distance=1.5,2>宝石</gradient>!<gradient top=#FFF>x");
  EXPECT_EQ(text->ShowText(), "金币Gold 币和宝石!x");
  // Each of the two characters takes three bytes in UTF-8, hence six.
  EXPECT_EQ(text->Text().substr(0, 6), "金币") << "the text keeps its mark-up";
  const auto& configs = text->Configs();
  ASSERT_EQ(configs.size(), 2u) << "the unclosed tag makes no span";
  // Indexes count vertices of shown characters, not bytes: two characters precede the span and
  // "Gold 币" has six, giving 8 to 32. The next span skips 和 and runs from 36 to 44.
  EXPECT_EQ(configs[0].startIndex, 4 * 2);
  EXPECT_EQ(configs[0].endIndex, 4 * 8);
  EXPECT_EQ(configs[0].fromColor, kRed);
  EXPECT_EQ(configs[0].toColor, kBlue);
  EXPECT_FALSE(configs[0].shadow);
  EXPECT_EQ(configs[1].startIndex, 4 * 9);
  EXPECT_EQ(configs[1].endIndex, 4 * 11);
  EXPECT_TRUE(configs[1].shadow);
  EXPECT_EQ(configs[1].distance, glm::vec2(0, 2)) << "a part that is no integer counts 0";
  EXPECT_EQ(configs[1].toColor, glm::vec4(0.0f)) << "an unset colour stays clear";
}

TEST_F(KvGradientTextTest, SpanGlyphsTakeTheirColoursAndShadowsDrawBeneathThem) {
  text->SetColor(kWhite);
  text->SetText(
      "A<gradient top=#FF0000 bottom=#0000FF>BC</gradient>D<gradient top=#FF0000 "
      "bottom=#0000FF effect=#000000 distance=2,-2>E</gradient>");
  ASSERT_EQ(text->ShowText(), "ABCDE");
  const engine::Mesh& mesh = text->GetMesh();
  ASSERT_EQ(mesh.vertices.size(), 4u * 6) << "five glyphs and one shadow";
  // The quads in order are A, B, C, D, the shadow of E, and E. Corners 0 and 1 are the top of a
  // quad, 2 and 3 the bottom.
  auto quadColor = [&](size_t quad, size_t corner) {
    return mesh.vertices[4 * quad + corner].color;
  };
  // A and D lie outside the spans and keep the label's own colour.
  for (size_t quad : {0u, 3u}) {
    SCOPED_TRACE(quad);
    EXPECT_EQ(quadColor(quad, 0), kWhite);
    EXPECT_EQ(quadColor(quad, 2), kWhite);
  }
  for (size_t quad : {1u, 2u, 5u}) {
    SCOPED_TRACE(quad);
    EXPECT_EQ(quadColor(quad, 0), kRed);
    EXPECT_EQ(quadColor(quad, 1), kRed);
    EXPECT_EQ(quadColor(quad, 2), kBlue);
    EXPECT_EQ(quadColor(quad, 3), kBlue);
  }
  EXPECT_EQ(quadColor(4, 0), kBlack) << "the shadow comes before its glyph";
  // Vertices 16 and 20 are the first corners of quads 4 and 5, the shadow and its glyph.
  EXPECT_EQ(mesh.vertices[16].position, mesh.vertices[20].position + glm::vec2(2, -2));
}

TEST_F(KvGradientTextTest, BadMarkUpIsDrawnAsPlainTextWithoutItsTags) {
  struct Case {
    const char* text;
    const char* shown;
    size_t spans;
  };
  // Complete tags vanish from the text even when they form no span: unclosed, nested, stray,
  // without attributes or around nothing. A tag without its ">" and a longer name such as
  // gradientx are ordinary text. The last row shows that a broken tail does not cost the valid
  // span before it.
  const Case cases[] = {
      {"a<gradient top=#FF0000>bc", "abc", 0},
      {"<gradient top=#F00><gradient top=#00F>in</gradient>out</gradient>!", "inout!", 0},
      {"a</gradient>b", "ab", 0},
      {"a<gradient top=#F00 bc", "a<gradient top=#F00 bc", 0},
      {"<gradient>x</gradient>", "x", 0},
      {"<gradient top=#F00></gradient>z", "z", 0},
      {"<gradientx>y</gradientx>", "<gradientx>y</gradientx>", 0},
      {"<gradient top=#F00>ok</gradient><gradient", "ok<gradient", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    text->SetText(c.text);
    EXPECT_EQ(text->ShowText(), c.shown);
    EXPECT_EQ(text->Configs().size(), c.spans);
    // None of these rows casts a shadow, so the mesh has exactly four vertices per decoded
    // character.
    EXPECT_EQ(text->GetMesh().vertices.size(), 4 * engine::TextLayout::DecodeUtf8(c.shown).size());
  }

  text->SetRichText(false);
  text->SetText("<gradient top=#F00>x</gradient>");
  EXPECT_EQ(text->ShowText(), "<gradient top=#F00>x</gradient>") << "shown as written";
}

TEST_F(KvGradientTextTest, AColourThatDoesNotParseIsOpaqueBlackAndAnEffectStillCastsAShadow) {
  text->SetColor(kWhite);
  engine::LogCapture log;
  // The effect attribute alone switches the shadow on; its value decides just the colour, which
  // falls back to opaque black like the unreadable top colour.
  text->SetText(
      "a<gradient top=nocolour bottom=#00F>bc</gradient>d<gradient effect=#zz>e</gradient>");
  EXPECT_EQ(text->ShowText(), "abcde");
  const auto& configs = text->Configs();
  ASSERT_EQ(configs.size(), 2u);
  EXPECT_EQ(configs[0].fromColor, kBlack);
  EXPECT_EQ(configs[0].toColor, kBlue);
  EXPECT_FALSE(configs[0].shadow);
  EXPECT_TRUE(configs[1].shadow);
  EXPECT_EQ(configs[1].effectColor, kBlack);
  const engine::Mesh& mesh = text->GetMesh();
  ASSERT_EQ(mesh.vertices.size(), 4u * 6) << "five glyphs and the shadow of e";
  // The glyph a takes vertices 0 to 3, so b starts at 4 and its bottom corners at 6.
  EXPECT_EQ(mesh.vertices[4].color, kBlack) << "b's top";
  EXPECT_EQ(mesh.vertices[6].color, kBlue) << "b's bottom";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"nocolour\" is no colour"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"#zz\" is no colour"));
}

TEST_F(KvGradientTextTest, AnyMixOfTagPiecesParsesIntoSpansThatLieOnTheText) {
  const char* pieces[] = {"<gradient",
                          " top=#F00",
                          " bottom=#0000FF",
                          " effect=#000",
                          " distance=2,-2",
                          ">",
                          "</gradient>",
                          "a",
                          "金",
                          " ",
                          "<color=#FF0000>",
                          "</color>",
                          "=",
                          ",",
                          "<gradient>",
                          "x=y=z",
                          "#"};
  // The fixed seed makes a failing round repeatable, and the trace below prints its mark-up.
  std::mt19937 random(7);
  std::uniform_int_distribution<size_t> pick(0, std::size(pieces) - 1);
  std::uniform_int_distribution<int> length(0, 14);
  for (int round = 0; round < 1500; ++round) {
    std::string markUp;
    // Zero to fourteen pieces are joined, so empty text is covered too.
    for (int n = length(random); n > 0; --n)
      markUp += pieces[pick(random)];
    SCOPED_TRACE(markUp);
    text->SetText(markUp);
    const size_t glyphs = engine::TextLayout::DecodeUtf8(text->ShownText()).size();
    size_t shadows = 0;
    int previousEnd = 0;
    for (const auto& config : text->Configs()) {
      // Spans must come in text order, must not overlap and must not be empty.
      ASSERT_GE(config.startIndex, previousEnd);
      ASSERT_LT(config.startIndex, config.endIndex);
      previousEnd = config.endIndex;
      // A shadow adds a second copy of its span's vertices: two shadowed glyphs add 8.
      shadows += config.shadow ? static_cast<size_t>(config.endIndex - config.startIndex) : 0;
    }
    // Span indexes leave shadow vertices out of the count, so the limit is four per glyph however
    // many shadows there are.
    ASSERT_LE(static_cast<size_t>(previousEnd), 4 * glyphs) << "every span lies on glyphs";
    ASSERT_EQ(text->GetMesh().vertices.size(), 4 * glyphs + shadows);
  }
}

TEST_F(TextEffectsTest, ARoundImageKeepsItselfSquareAndFansItsSegments) {
  node->SetSizeDelta({100, 60});
  auto* round = node->AddComponent<KvRoundnessImage>();
  EXPECT_EQ(node->Size(), glm::vec2(100, 100)) << "made square when enabled";
  node->SetSizeDelta({80, 50});
  // The size was changed after enabling, so it takes a step until the height follows the width
  // again.
  scene.Step();
  EXPECT_EQ(node->Size(), glm::vec2(80, 80));
  const engine::Mesh& mesh = round->GetMesh();
  // One centre and 20 rim vertices make 20 triangles, the last of which closes the ring at the
  // first rim vertex.
  EXPECT_EQ(mesh.vertices.size(), 21u);
  EXPECT_EQ(mesh.indices.size(), 3u * 20);
  EXPECT_EQ(mesh.vertices[0].position, glm::vec2(0, 0));
  // Vertex 7 is on the rim, at half the width of 80 from the centre.
  EXPECT_NEAR(glm::length(mesh.vertices[7].position), 40, 1e-4);

  round->SetEnabled(false);
  node->SetSizeDelta({80, 50});
  scene.Step();
  EXPECT_EQ(node->Size(), glm::vec2(80, 50)) << "a disabled one leaves its rectangle alone";

  Node* rawNode = scene.Rect("Raw");
  auto* raw = rawNode->AddComponent<KvRoundnessRawImage>();
  EXPECT_TRUE(raw->GetMesh().vertices.empty()) << "nothing to draw without a texture";
}

TEST_F(TextEffectsTest, ACircleImageIsAFanOfAHundredWithASoftRim) {
  node->SetSizeDelta({80, 80});
  auto* circle = node->AddComponent<CircleImage>();
  const engine::Mesh& mesh = circle->GetMesh();
  // The centre is vertex 0 and the rim runs from 1 to 101, where 101 repeats the position of 1.
  // That lets triangle 100 use i + 1 like the others.
  ASSERT_GE(mesh.vertices.size(), 102u);
  EXPECT_EQ(mesh.vertices[0].position, glm::vec2(0, 0));
  // Width 80 times a pivot of 0.5 gives 40.
  EXPECT_NEAR(mesh.vertices[1].position.x, 40, 1e-4) << "radius: width x horizontal pivot";
  EXPECT_NEAR(glm::distance(mesh.vertices[101].position, mesh.vertices[1].position), 0, 1e-3);
  for (uint32_t i = 1; i <= 100; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(mesh.indices[3 * (i - 1)], i);
    EXPECT_EQ(mesh.indices[3 * (i - 1) + 1], 0u);
    EXPECT_EQ(mesh.indices[3 * (i - 1) + 2], i + 1);
  }
  // Whatever follows vertex 101 belongs to the soft edge and must be fully transparent.
  for (size_t i = 102; i < mesh.vertices.size(); ++i)
    EXPECT_EQ(mesh.vertices[i].color.a, 0.0f) << "the rim fades out";
}

TEST_F(TextEffectsTest, ASpritePlayerShowsEachFrameThenStopsOnTheFirstWithoutLooping) {
  Node* detached = scene.Rect("Player");
  // The node stays inactive while it is filled, because the player starts when it becomes active
  // and would find no sprites.
  detached->SetActive(false);
  detached->AddComponent<engine::Image>();
  auto* player = detached->AddComponent<ImagePlayer>();
  for (const char* name : {"a", "b", "c"}) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = name;
    player->SpritList.push_back(std::move(sprite));
  }
  player->isLoop = false;
  detached->SetActive(true);
  auto* image = detached->GetComponent<engine::Image>();
  std::vector<std::string> shown;
  for (int frame = 0; frame < 60; ++frame) {
    // Read before the step, so the sprite shown right after activation is recorded as well.
    const std::string name = image->GetSprite()->name;
    // Recording changes alone makes the result independent of how many frames a sprite stays up.
    if (shown.empty() || shown.back() != name)
      shown.push_back(name);
    scene.Step();
  }
  // The final "a" is the return to the first sprite when playing stops.
  EXPECT_EQ(shown, (std::vector<std::string>{"a", "b", "c", "a"}));
  EXPECT_FALSE(player->isPlay);

  engine::LogCapture log;
  Node* empty = scene.Rect("Empty");
  empty->AddComponent<engine::Image>();
  empty->AddComponent<ImagePlayer>();
  scene.Step(10);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no sprites to play"));
}

}  // namespace
