#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "vcl/vcl.h"

namespace {

using ::testing::StartsWith;
using ::testing::StrEq;

using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

// Records the order in which components are destroyed.
class Tracked : public vcl::TComponent {
 public:
  Tracked(vcl::TComponent* owner, std::vector<std::string>* log, std::string tag)
      : vcl::TComponent(owner), log_(log), tag_(std::move(tag)) {
    saw_designing = GetComponentState().Contains(vcl::csDesigning);
  }
  ~Tracked() override { log_->push_back(tag_); }
  bool saw_designing = false;

 private:
  std::vector<std::string>* log_;
  std::string tag_;
};

TEST(ComponentOwnership, OwnerDeletesLastCreatedFirst) {
  std::vector<std::string> log;
  {
    vcl::TComponent root(nullptr);
    new Tracked(&root, &log, "a");  // owned by root
    auto* b = new Tracked(&root, &log, "b");
    new Tracked(b, &log, "b1");
    new Tracked(&root, &log, "c");
    EXPECT_EQ(root.GetComponentCount(), 3);
  }
  // A component's own destructor runs before it deletes what it owns.
  EXPECT_EQ(log, (std::vector<std::string>{"c", "b", "b1", "a"}));
}

TEST(ComponentOwnership, DeletedOnItsOwnLeavesOwnerList) {
  std::vector<std::string> log;
  vcl::TComponent root(nullptr);
  auto* a = new Tracked(&root, &log, "a");
  auto* b = new Tracked(&root, &log, "b");
  delete a;
  ASSERT_EQ(root.GetComponentCount(), 1);
  EXPECT_EQ(root.GetComponent(0), b);
  EXPECT_THROW(root.GetComponent(1), vcl::EComponentError);
}

TEST(ComponentOwnership, InsertMovesBetweenOwners) {
  vcl::TComponent first(nullptr), second(nullptr);
  auto* c = new vcl::TComponent(&first);
  second.InsertComponent(c);
  EXPECT_EQ(c->GetOwner(), &second);
  EXPECT_EQ(first.GetComponentCount(), 0);
  EXPECT_EQ(second.IndexOfComponent(c), 0);
}

struct NameCase {
  const char* name;
  bool valid;
};

class ComponentNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(ComponentNames, AcceptsIdentifiersOnly) {
  vcl::TComponent root(nullptr);
  auto* c = new vcl::TComponent(&root);
  c->SetName("Old");
  if (GetParam().valid) {
    c->SetName(GetParam().name);
    EXPECT_EQ(c->GetName(), GetParam().name);
  } else {
    EXPECT_THROW(c->SetName(GetParam().name), vcl::EComponentError);
    EXPECT_EQ(c->GetName(), "Old");
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ComponentNames,
                         ::testing::Values(NameCase{"", true}, NameCase{"Edit1", true},
                                           NameCase{"_x", true}, NameCase{"a_b_9", true},
                                           NameCase{"1abc", false}, NameCase{"a b", false},
                                           NameCase{"a-b", false}, NameCase{"a.b", false},
                                           NameCase{"\xc3\xa9", false}));

TEST(ComponentNames, UniqueAmongSiblingsIgnoringCase) {
  vcl::TComponent root(nullptr);
  auto* a = new vcl::TComponent(&root);
  auto* b = new vcl::TComponent(&root);
  a->SetName("Store");
  EXPECT_THAT([&] { b->SetName("STORE"); },
              ThrowsMessage<vcl::EComponentError>(HasSubstr("TComponent Store")));
  EXPECT_EQ(b->GetName(), "");
  a->SetName("store");  // a component may change the case of its own name
  EXPECT_EQ(root.FindComponent("STORE"), a);
  // Components of other owners may share the name.
  vcl::TComponent other(nullptr);
  auto* c = new vcl::TComponent(&other);
  c->SetName("Store");
  EXPECT_EQ(c->GetName(), "Store");
}

// A refusal says which component it is about, and shows the refused name
// with nothing in it hidden.
TEST(ComponentNames, RefusalsNameTheComponentsInvolved) {
  vcl::TComponent root(nullptr);
  root.SetName("Form1");
  auto* store = new vcl::TComponent(&root);
  auto* other = new vcl::TComponent(&root);
  store->SetName("Store");
  EXPECT_THAT([&] { other->SetName("Bad\nName"); },
              ThrowsMessage<vcl::EComponentError>(
                  StartsWith("Cannot name TComponent (unnamed) \"Bad\\nName\": ")));
  EXPECT_THAT([&] { other->SetName("STORE"); },
              ThrowsMessage<vcl::EComponentError>(
                  StrEq("Cannot name TComponent (unnamed) \"STORE\": TComponent Form1 already "
                        "owns TComponent Store")));
  vcl::TComponent second(nullptr);
  (new vcl::TComponent(&second))->SetName("store");
  EXPECT_THAT([&] { second.InsertComponent(store); },
              ThrowsMessage<vcl::EComponentError>(
                  StrEq("Cannot insert TComponent Store into TComponent (unnamed): it already "
                        "owns TComponent store")));
  EXPECT_EQ(store->GetOwner(), &root);
}

TEST(ComponentNames, FindComponentFollowsRenamesMovesAndDeletes) {
  vcl::TComponent first(nullptr), second(nullptr);
  auto* c = new vcl::TComponent(&first);
  c->SetName("Edit1");
  c->SetName("Edit2");
  EXPECT_EQ(first.FindComponent("Edit1"), nullptr);
  EXPECT_EQ(first.FindComponent("edit2"), c);
  second.InsertComponent(c);
  EXPECT_EQ(first.FindComponent("Edit2"), nullptr);
  EXPECT_EQ(second.FindComponent("Edit2"), c);
  auto* d = new vcl::TComponent(&first);
  d->SetName("Edit2");  // the name is free in the first owner now
  c->SetName("");
  EXPECT_EQ(second.FindComponent("Edit2"), nullptr);
  delete d;
  EXPECT_EQ(first.FindComponent("Edit2"), nullptr);
}

// The owner keeps its names in a hash table of its own (removals move
// entries back along their probe runs). A long mix of namings, renames,
// moves and deletions over a small pool of names, so that runs collide and
// grow, must leave FindComponent agreeing with a plain map at every step.
TEST(ComponentNames, FindComponentAgreesWithAMapThroughManyChanges) {
  vcl::TComponent owner(nullptr), elsewhere(nullptr);
  std::map<std::string, vcl::TComponent*> model;  // lower-case name -> component
  std::vector<vcl::TComponent*> live;
  std::mt19937 random(13);
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  auto lower = [](std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  };
  auto name_of = [&] {
    std::string name = "Item" + std::to_string(pick(300));
    for (char& c : name)
      if (random() % 2 != 0) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
  };
  auto forget = [&](vcl::TComponent* c) {
    if (!c->GetName().empty()) model.erase(lower(c->GetName()));
  };
  for (int step = 0; step < 6000; ++step) {
    const std::size_t action = live.empty() ? 0 : pick(5);
    if (action <= 1) {  // a new component, named if the name is free
      auto* c = new vcl::TComponent(&owner);
      live.push_back(c);
      const std::string name = name_of();
      if (model.count(lower(name)) == 0) {
        c->SetName(name);
        model[lower(name)] = c;
      } else {
        EXPECT_THROW(c->SetName(name), vcl::EComponentError) << name;
      }
    } else {
      const std::size_t at = pick(live.size());
      vcl::TComponent* c = live[at];
      if (action == 2) {  // renamed, to another name, the same in other case, or none
        const std::string name = pick(4) == 0 ? std::string() : name_of();
        auto taken = model.find(lower(name));
        if (!name.empty() && taken != model.end() && taken->second != c) {
          EXPECT_THROW(c->SetName(name), vcl::EComponentError) << name;
        } else {
          forget(c);
          c->SetName(name);
          if (!name.empty()) model[lower(name)] = c;
        }
      } else {  // deleted, or moved to another owner
        forget(c);
        live.erase(live.begin() + static_cast<std::ptrdiff_t>(at));
        if (action == 3) {
          delete c;
        } else {
          c->SetName("");  // so that the other owner takes it whatever it holds
          elsewhere.InsertComponent(c);
        }
      }
    }
    for (int k = 0; k < 300; k += 7) {
      const std::string name = "ITEM" + std::to_string(k);
      auto it = model.find(lower(name));
      ASSERT_EQ(owner.FindComponent(name), it == model.end() ? nullptr : it->second)
          << "step " << step << ", " << name;
    }
  }
  for (const auto& [name, c] : model) EXPECT_EQ(owner.FindComponent(name), c) << name;
  for (vcl::TComponent* c : live) EXPECT_EQ(c->GetOwner(), &owner);
}

TEST(ComponentState, DesigningReachesConstructorsAndOwnedComponents) {
  std::vector<std::string> log;
  vcl::TComponent root(nullptr);
  auto* before = new vcl::TComponent(&root);
  root.SetDesigning(true);
  EXPECT_TRUE(before->GetComponentState().Contains(vcl::csDesigning));
  auto* after = new Tracked(&root, &log, "x");
  EXPECT_TRUE(after->saw_designing);
  root.SetDesigning(false);
  EXPECT_FALSE(after->GetComponentState().Contains(vcl::csDesigning));
}

TEST(DestructionNotice, WeakReferenceTurnsNull) {
  vcl::TComponent root(nullptr);
  auto* c = new vcl::TComponent(&root);
  vcl::TWeakRef<vcl::TComponent> ref(c);
  EXPECT_EQ(ref.Get(), c);
  delete c;
  EXPECT_EQ(ref.Get(), nullptr);
  vcl::TWeakRef<vcl::TComponent> owned(new vcl::TComponent(&root));
  root.DestroyComponents();
  EXPECT_FALSE(owned);
}

TEST(DestructionNotice, CancellingOneSubscriptionLeavesTheOthersWhereverItStands) {
  for (int cancelled = 0; cancelled < 3; ++cancelled) {
    std::vector<int> ran;
    auto* c = new vcl::TComponent(nullptr);
    std::vector<vcl::TDestroySubscription> subscriptions;
    for (int i = 0; i < 3; ++i)
      subscriptions.push_back(
          c->SubscribeDestroyed([&ran, i](vcl::TComponent*) { ran.push_back(i); }));
    subscriptions[static_cast<std::size_t>(cancelled)].Cancel();
    delete c;
    std::vector<int> expected;
    for (int i = 0; i < 3; ++i)
      if (i != cancelled) expected.push_back(i);
    EXPECT_EQ(ran, expected) << "cancelled subscription " << cancelled;
  }
}

TEST(DestructionNotice, CallbacksRunOnceAndCancelSafely) {
  std::vector<vcl::TComponent*> seen;
  auto* c = new vcl::TComponent(nullptr);
  auto kept = c->SubscribeDestroyed([&](vcl::TComponent* x) { seen.push_back(x); });
  auto cancelled = c->SubscribeDestroyed([&](vcl::TComponent*) { ADD_FAILURE(); });
  cancelled.Cancel();
  // A handler that drops a later subscription: the later one must not run.
  vcl::TDestroySubscription later;
  auto first = c->SubscribeDestroyed([&](vcl::TComponent*) { later.Cancel(); });
  later = c->SubscribeDestroyed([&](vcl::TComponent*) { ADD_FAILURE(); });
  delete c;
  EXPECT_EQ(seen, std::vector<vcl::TComponent*>{c});
  // Subscriptions outliving the component are harmless.
  kept.Cancel();
}

// Handlers kept by id: each runs once unless removed, removing one leaves
// the others, and ids that ran (or 0) are ignored; a component being
// destroyed takes none.
TEST(DestructionNotice, HandlersByIdRunUnlessRemoved) {
  std::vector<int> ran;
  auto* c = new vcl::TComponent(nullptr);
  const std::uint64_t first = c->AddDestroyHandler([&](vcl::TComponent*) { ran.push_back(1); });
  const std::uint64_t second = c->AddDestroyHandler([&](vcl::TComponent* x) {
    ran.push_back(2);
    EXPECT_EQ(x->AddDestroyHandler([&](vcl::TComponent*) { ran.push_back(9); }), 0u);
    x->RemoveDestroyHandler(first);  // has run already
  });
  const std::uint64_t third = c->AddDestroyHandler([&](vcl::TComponent*) { ran.push_back(3); });
  EXPECT_NE(first, 0u);
  EXPECT_NE(second, first);
  c->RemoveDestroyHandler(third);
  c->RemoveDestroyHandler(0);
  delete c;
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

// Checks in its destructor whether a sibling still counts as alive.
class SiblingWatcher : public vcl::TComponent {
 public:
  SiblingWatcher(vcl::TComponent* owner, bool* sibling_alive)
      : vcl::TComponent(owner), sibling_alive_(sibling_alive) {}
  ~SiblingWatcher() override { *sibling_alive_ = bool(sibling); }
  vcl::TWeakRef<vcl::TComponent> sibling;

 private:
  bool* sibling_alive_;
};

TEST(DestructionNotice, OwnedSiblingsAreToldBeforeAnyIsDeleted) {
  // Whichever of two siblings is deleted first, its weak reference to the
  // other is null already, and the notices go last created first.
  bool first_saw = true, second_saw = true;
  std::vector<vcl::TComponent*> told;
  {
    vcl::TComponent root(nullptr);
    auto* first = new SiblingWatcher(&root, &first_saw);
    auto* second = new SiblingWatcher(&root, &second_saw);
    first->sibling = second;
    second->sibling = first;
    auto s1 = first->SubscribeDestroyed([&](vcl::TComponent* c) { told.push_back(c); });
    auto s2 = second->SubscribeDestroyed([&](vcl::TComponent* c) { told.push_back(c); });
    root.DestroyComponents();
    EXPECT_EQ(told, (std::vector<vcl::TComponent*>{second, first}));
  }
  EXPECT_FALSE(first_saw);
  EXPECT_FALSE(second_saw);
}

// csDestroying holds from the moment a component is told, not before: while
// an owner tells its components (last created first), those told so far
// report it and the others do not yet, and still reach each other.
TEST(DestructionNotice, DestroyingIsReportedFromTheNoticeOn) {
  auto destroying = [](const vcl::TComponent* c) {
    return c->GetComponentState().Contains(vcl::csDestroying);
  };
  std::vector<std::string> seen;
  {
    vcl::TComponent root(nullptr);
    auto* first = new vcl::TComponent(&root);
    auto* second = new vcl::TComponent(&root);
    vcl::TWeakRef<vcl::TComponent> first_ref(first);
    vcl::TDestroySubscription late;
    auto s2 = second->SubscribeDestroyed([&](vcl::TComponent* c) {
      seen.push_back(std::string("second:") + (destroying(c) ? "going" : "alive") +
                     " first:" + (destroying(first) ? "going" : "alive") +
                     (first_ref ? " reachable" : " null"));
      // Still untold, so it takes a subscription, which runs in its turn.
      late = first->SubscribeDestroyed([&](vcl::TComponent*) { seen.push_back("late"); });
    });
    // The first subscriptions cancelled, the next one made runs after those
    // already waiting: they keep the order they were made in.
    auto cancelled = first->SubscribeDestroyed([](vcl::TComponent*) { ADD_FAILURE(); });
    auto dropped = first->SubscribeDestroyed([](vcl::TComponent*) { ADD_FAILURE(); });
    auto kept = first->SubscribeDestroyed([&](vcl::TComponent*) { seen.push_back("kept"); });
    cancelled.Cancel();
    dropped.Cancel();
    auto made_after = first->SubscribeDestroyed([&](vcl::TComponent* c) {
      seen.push_back(std::string("after:") + (destroying(c) ? "going" : "alive"));
    });
    EXPECT_FALSE(destroying(first));
    root.DestroyComponents();
    EXPECT_EQ(root.GetComponentCount(), 0);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"second:going first:alive reachable", "kept",
                                            "after:going", "late"}));

  // Deleted on its own, a component is destroying in its own notices.
  auto* alone = new vcl::TComponent(nullptr);
  bool was_destroying = false;
  auto s = alone->SubscribeDestroyed([&](vcl::TComponent* c) { was_destroying = destroying(c); });
  delete alone;
  EXPECT_TRUE(was_destroying);
}

class NotifiedRoot : public vcl::TComponent {
 public:
  using vcl::TComponent::TComponent;
  void Notification(vcl::TComponent* c, vcl::TOperation op) override {
    log.emplace_back(c, op);
    vcl::TComponent::Notification(c, op);
  }
  std::vector<std::pair<vcl::TComponent*, vcl::TOperation>> log;
};

// Hears of its owner's components when it asked; records what it heard.
class Listener : public vcl::TComponent {
 public:
  Listener(vcl::TComponent* owner, std::vector<std::string>* log, bool ask)
      : vcl::TComponent(owner), log_(log) {
    if (ask) RequestNotifications();
  }
  void Notification(vcl::TComponent* c, vcl::TOperation op) override {
    log_->push_back(GetName() + (op == vcl::opInsert ? " +" : " -") + c->GetName());
    vcl::TComponent::Notification(c, op);
  }

 private:
  std::vector<std::string>* log_;
};

Listener* Named(Listener* c, const char* name) {
  c->SetName(name);
  return c;
}

// Only the components that asked are told, in creation order, never of
// themselves; one that owns a listener passes notices on to it.
TEST(ComponentNotification, OnlyComponentsThatAskedHearOfTheirSiblings) {
  std::vector<std::string> log;
  vcl::TComponent root(nullptr);
  Listener* deaf = Named(new Listener(&root, &log, false), "Deaf");
  Named(new Listener(&root, &log, true), "A");
  Listener* holder = Named(new Listener(&root, &log, false), "Holder");
  Named(new Listener(holder, &log, true), "Inner");
  Named(new Listener(&root, &log, true), "B");
  log.clear();

  auto* extra = new vcl::TComponent(&root);
  extra->SetName("Extra");
  auto* nested = new vcl::TComponent(holder);
  nested->SetName("Nested");
  delete extra;
  delete deaf;
  // Insertions are told before the new component has a name.
  EXPECT_EQ(log,
            (std::vector<std::string>{"A +", "Holder +", "Inner +", "B +", "Holder +", "Inner +",
                                      "A -Extra", "Holder -Extra", "Inner -Extra", "B -Extra",
                                      "A -Deaf", "Holder -Deaf", "Inner -Deaf", "B -Deaf"}));
}

// A listener that goes (deleted, or moved to another owner) is told no more;
// deleting the whole form tells nobody.
TEST(ComponentNotification, ListenersThatGoAreToldNoMore) {
  std::vector<std::string> log;
  auto root = std::make_unique<vcl::TComponent>(nullptr);
  vcl::TComponent other(nullptr);
  Listener* a = Named(new Listener(root.get(), &log, true), "A");
  Listener* b = Named(new Listener(root.get(), &log, true), "B");
  delete a;
  other.InsertComponent(b);
  log.clear();
  new vcl::TComponent(root.get());
  EXPECT_EQ(log, std::vector<std::string>{});
  new vcl::TComponent(&other);
  EXPECT_EQ(log, std::vector<std::string>{"B +"});
  log.clear();
  Named(new Listener(root.get(), &log, true), "C");
  Named(new Listener(root.get(), &log, true), "D");
  log.clear();
  root.reset();
  EXPECT_EQ(log, std::vector<std::string>{});
}

TEST(ComponentNotification, OwnerHearsInsertAndRemove) {
  NotifiedRoot root(nullptr);
  auto* c = new vcl::TComponent(&root);
  delete c;
  ASSERT_EQ(root.log.size(), 2u);
  EXPECT_EQ(root.log[0].second, vcl::opInsert);
  EXPECT_EQ(root.log[1].second, vcl::opRemove);
}

}  // namespace
