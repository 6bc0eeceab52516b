/*
 * Checks the order in which the engine draws its drawables. Each test puts Marker behaviours on
 * objects, asks for a render, runs one frame and compares the names the markers wrote with the
 * order expected. World drawables go by sorting order, then depth, then the creation of their
 * object; UI drawables follow after the world, canvas by canvas, parents before their children.
 */
#include <gtest/gtest.h>

#include "engine/Canvas.h"
#include "engine/Drawable.h"
#include "support/TestEngine.h"

namespace {

// Writes its name when drawn.
struct Marker : Drawable {
  // Belongs to the test, which declares it before the engine so that it outlives every marker
  // pointing to it.
  std::vector<std::string>* drawn;
  std::string name;
  bool ui;
  Marker(std::vector<std::string>* d, std::string n, int order, bool isUI) : drawn(d), name(std::move(n)), ui(isUI) {
    sortingOrder = order;
  }
  bool IsUI() const override { return ui; }
  void Draw(Renderer&) override { drawn->push_back(name); }
};

struct WorldItem {
  const char* name;
  int sortingOrder;
  float z;
};

struct WorldCase {
  const char* what;
  std::vector<WorldItem> items;  // made in this order
  std::vector<std::string> expected;
};

class WorldDrawOrder : public ::testing::TestWithParam<WorldCase> {};

TEST_P(WorldDrawOrder, SortingOrderThenDepthThenCreation) {
  std::vector<std::string> drawn;
  TestEngine t;
  for (const auto& item : GetParam().items) {
    GameObject* o = t->CreateObject(item.name);
    o->SetPosition({0, 0, item.z});
    o->AddBehaviour<Marker>(&drawn, item.name, item.sortingOrder, false);
  }
  t->RequestRender();
  t.Frames(1);
  EXPECT_EQ(drawn, GetParam().expected) << GetParam().what;
}

// A lower sorting order draws first and a greater z counts as farther away. In the last case c has
// order 0 and leads; a and b share order 1, so b at z 2 comes before a at z 0 though a was made
// first.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorldDrawOrder,
    ::testing::Values(WorldCase{"creation order", {{"a", 0, 0}, {"b", 0, 0}, {"c", 0, 0}}, {"a", "b", "c"}},
                      WorldCase{"sorting order first", {{"a", 2, 0}, {"b", 1, 5}, {"c", 0, -5}}, {"c", "b", "a"}},
                      WorldCase{"farther first", {{"a", 0, -1}, {"b", 0, 3}, {"c", 0, 1}}, {"b", "c", "a"}},
                      WorldCase{"depth before creation", {{"a", 1, 0}, {"b", 1, 2}, {"c", 0, 9}}, {"c", "b", "a"}}));

TEST(RenderList, ADrawableAddedLaterToAnOlderObjectKeepsItsObjectsPlace) {
  std::vector<std::string> drawn;
  TestEngine t;
  GameObject* older = t->CreateObject("older");
  GameObject* newer = t->CreateObject("newer");
  // The newer object gets its marker first, so an order by when drawables were added would put
  // "newer" in front.
  newer->AddBehaviour<Marker>(&drawn, "newer", 0, false);
  older->AddBehaviour<Marker>(&drawn, "older", 0, false);
  older->AddBehaviour<Marker>(&drawn, "older2", 0, false);
  t->RequestRender();
  t.Frames(1);
  EXPECT_EQ(drawn, (std::vector<std::string>{"older", "older2", "newer"}));
}

TEST(RenderList, UIDrawsAfterTheWorldCanvasByCanvasInHierarchyOrder) {
  std::vector<std::string> drawn;
  TestEngine t;
  GameObject* top = t->CreateObject("top");
  // Made before the other canvas but with the higher sorting order, so what it holds must come
  // last.
  top->AddBehaviour<Canvas>()->sortingOrder = 5;
  GameObject* bottom = t->CreateObject("bottom");
  bottom->AddBehaviour<Canvas>();
  GameObject* second = t->CreateObject("second", bottom);
  GameObject* first = t->CreateObject("first", bottom);
  GameObject* nested = t->CreateObject("nested", first);
  // Taking "second" out and putting it back moves it behind "first" among the children. The order
  // expected is then first, its child nested, second, which is neither the order of creation nor
  // that in which the markers are added.
  second->SetParent(nullptr, false);
  second->SetParent(bottom, false);  // now the last child
  nested->AddBehaviour<Marker>(&drawn, "nested", 0, true);
  second->AddBehaviour<Marker>(&drawn, "second", 0, true);
  first->AddBehaviour<Marker>(&drawn, "first", 0, true);
  t->CreateObject("on top", top)->AddBehaviour<Marker>(&drawn, "on top", 0, true);
  // A sorting order of 99 is above both canvases' and still does not lift a world drawable over
  // the UI.
  t->CreateObject("world")->AddBehaviour<Marker>(&drawn, "world", 99, false);
  GameObject* hidden = t->CreateObject("hidden", bottom);
  hidden->AddBehaviour<Marker>(&drawn, "hidden", 0, true);
  hidden->SetActive(false);
  GameObject* gone = t->CreateObject("gone", bottom);
  gone->AddBehaviour<Marker>(&drawn, "gone", 0, true);
  // Destroyed before any frame has run, so its marker must not show even in the first.
  t->Destroy(gone);
  t->RequestRender();
  t.Frames(1);
  EXPECT_EQ(drawn, (std::vector<std::string>{"world", "first", "nested", "second", "on top"}));
  drawn.clear();
  t->RequestRender();
  t.Frames(1);  // the destroyed one's entries are gone, the rest unchanged
  EXPECT_EQ(drawn, (std::vector<std::string>{"world", "first", "nested", "second", "on top"}));
}

}  // namespace
