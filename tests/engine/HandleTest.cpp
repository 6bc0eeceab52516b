/*
 * Checks that handles to objects and behaviours read as null once their object is marked for
 * destruction or lost with its parent or scene, while the id they carry stays. A table of actions
 * is run against a fresh engine each time; the other tests cover empty handles and a handle that
 * outlives its engine.
 */
#include <gtest/gtest.h>

#include "engine/Handle.h"
#include "support/TestEngine.h"

namespace {

struct Mark : Behaviour {};

enum class Then { Nothing, Destroy, DestroyAndFrame, LoadScene, DestroyOther, DestroyParentAndFrame };

// `live` says whether both handles should still resolve after the action, and `what` names the
// case in a failure message.
struct HandleCase {
  const char* what;
  Then then;
  bool live;
};

class HandleLiveness : public ::testing::TestWithParam<HandleCase> {};

TEST_P(HandleLiveness, ReadsAsItsObjectUntilThatObjectIsGone) {
  TestEngine t;
  t->Scenes().Add("Empty", [] {});
  GameObject* parent = t->CreateObject("parent");
  GameObject* target = t->CreateObject("target", parent);
  Mark* mark = target->AddBehaviour<Mark>();
  GameObject* other = t->CreateObject("other");
  ObjectRef object = target;
  Handle<Mark> behaviour = mark;
  const int id = target->GetInstanceID();  // `target` may be freed below
  switch (GetParam().then) {
    case Then::Nothing: break;
    // No frame follows, so the object has not been removed yet; the mark alone has to make the
    // handles read as null.
    case Then::Destroy: t->Destroy(target); break;
    case Then::DestroyAndFrame: t->Destroy(target); t.Frames(1); break;
    // The target was not kept with DontDestroyOnLoad, so it goes with the old scene when the frame
    // ends.
    case Then::LoadScene: t->LoadScene("Empty"); t.Frames(1); break;
    case Then::DestroyOther: t->Destroy(other); t.Frames(1); break;
    case Then::DestroyParentAndFrame: t->Destroy(parent); t.Frames(1); break;
  }
  const bool live = GetParam().live;
  EXPECT_EQ(object.Get(), live ? target : nullptr) << GetParam().what;
  EXPECT_EQ(behaviour.Get(), live ? mark : nullptr) << GetParam().what;
  EXPECT_EQ(static_cast<bool>(object), live) << GetParam().what;
  EXPECT_EQ(object.Id(), id) << GetParam().what;  // kept after it is gone
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HandleLiveness,
    ::testing::Values(HandleCase{"live", Then::Nothing, true},
                      HandleCase{"marked for destruction", Then::Destroy, false},
                      HandleCase{"destroyed", Then::DestroyAndFrame, false},
                      HandleCase{"scene loaded", Then::LoadScene, false},
                      HandleCase{"another object destroyed", Then::DestroyOther, true},
                      HandleCase{"its parent destroyed", Then::DestroyParentAndFrame, false}));

TEST(Handle, EmptyAndNullReadAsNull) {
  TestEngine t;
  ObjectRef none;
  Handle<Mark> null = nullptr;
  EXPECT_EQ(none.Get(), nullptr);
  EXPECT_EQ(null.Get(), nullptr);
  EXPECT_EQ(none.Id(), 0);
}

TEST(Handle, NeverNamesAnotherObjectNorOneOfALaterEngine) {
  // Declared outside the block so that it is read with the first engine running, with none, and
  // with the second.
  ObjectRef kept;
  int keptId = 0;
  {
    TestEngine first;
    GameObject* o = first->CreateObject("o");
    kept = o;
    keptId = o->GetInstanceID();
    first->Destroy(o);
    first.Frames(1);
    GameObject* next = first->CreateObject("next");  // may reuse the freed memory
    EXPECT_NE(next->GetInstanceID(), keptId);
    EXPECT_EQ(kept.Get(), nullptr);
  }
  EXPECT_EQ(kept.Get(), nullptr);  // no engine at all
  TestEngine second;
  // Ids must not start over with a new engine, or the old handle could resolve to an unrelated
  // object.
  for (int i = 0; i < 4; ++i) EXPECT_NE(second->CreateObject("n")->GetInstanceID(), keptId);
  EXPECT_EQ(kept.Get(), nullptr);
}

}  // namespace
