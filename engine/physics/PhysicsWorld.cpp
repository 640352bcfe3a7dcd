/*
 * Steps the registered colliders and bodies, and answers ray and sphere queries about them.
 * Simulate moves the bodies, refreshes the cached shapes, finds touching pairs with a sweep along
 * x, pushes solid ones apart, then merges the new pairs with the last step's into enter, stay and
 * exit events for the listeners. proxies_ and contacts_ stay sorted by collider id, which the
 * binary searches and the event order rely on, and boxes_ runs parallel to proxies_. The static
 * Physics functions forward to whichever world is current.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsListener.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

PhysicsWorld* g_current = nullptr;
PhysicsWorld* g_fallback = nullptr;

// Compares the first id, then the second: (1, 9) comes before (2, 3).
bool KeyLess(uint64_t a1, uint64_t b1, uint64_t a2, uint64_t b2) {
  return a1 < a2 || (a1 == a2 && b1 < b2);
}

bool ValidLayer(int layer) {
  return layer >= 0 && layer < 32;
}

// Sphere against an axis-aligned box, for the cheap first test of OverlapSphere.
bool SphereTouchesBounds(const Vector3& c, float r, const Bounds& b) {
  return b.SqrDistance(c) <= r * r;
}

}  // namespace

PhysicsWorld::PhysicsWorld() {
  for (uint32_t& m : collisionMatrix_) m = LayerMask::Everything;
  // Room for a crowded level, so that play does not grow the working arrays.
  constexpr size_t Colliders = 512, Pairs = 1024;
  proxies_.reserve(Colliders);
  boxes_.reserve(Colliders);
  sweep_.reserve(Colliders);
  sorted_.reserve(Colliders);
  for (auto& list : byLayer_) list.reserve(Colliders);
  bodies_.reserve(Colliders);
  contacts_.reserve(Pairs);
  next_.reserve(Pairs);
  found_.reserve(Pairs);
  order_.reserve(Pairs);
  // An event uses up at least one entry of the old or the new pair list, so two full lists bound
  // the count.
  events_.reserve(2 * Pairs);
  // A world made on purpose takes over from the fallback, but not from another such world; that
  // needs MakeCurrent. Colliders already registered with the fallback stay there.
  if (!g_current || g_current == g_fallback) g_current = this;
}

PhysicsWorld::~PhysicsWorld() {
  // Colliders and bodies may outlive the world; clearing their pointers keeps a later disable or
  // destructor from reaching into it. No exits are sent.
  for (Proxy& p : proxies_) p.collider->world_ = nullptr;
  for (Rigidbody* b : bodies_) b->world_ = nullptr;
  if (g_current == this) g_current = nullptr;
}

PhysicsWorld& PhysicsWorld::Current() {
  if (g_current) return *g_current;
  // Kept for the life of the process: colliders made without a world of their own.
  if (!g_fallback) g_fallback = new PhysicsWorld();
  g_current = g_fallback;
  return *g_fallback;
}

void PhysicsWorld::MakeCurrent() {
  g_current = this;
}

// ------------------------------------------------------------------ matrix

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!ValidLayer(a) || !ValidLayer(b)) return;
  if (ignore) {
    // Both rows are written so the matrix stays symmetric. FindPairs reads just the row of the
    // lower layer and would miss a change made to the other one alone.
    collisionMatrix_[a] &= ~LayerMask::Of(b);
    collisionMatrix_[b] &= ~LayerMask::Of(a);
  } else {
    collisionMatrix_[a] |= LayerMask::Of(b);
    collisionMatrix_[b] |= LayerMask::Of(a);
  }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  // An invalid layer counts as ignored, in line with SyncProxy, which keeps such colliders out of
  // the pairs.
  if (!ValidLayer(a) || !ValidLayer(b)) return true;
  return (collisionMatrix_[a] & LayerMask::Of(b)) == 0;
}

uint32_t PhysicsWorld::GetLayerCollisionMask(int layer) const {
  return ValidLayer(layer) ? collisionMatrix_[layer] : 0u;
}

// ------------------------------------------------------------------ registration

void PhysicsWorld::Register(Collider& c) {
  if (c.world_ == this) return;
  if (c.world_) c.world_->Unregister(c);
  c.bodyCacheGeneration_ = 0;  // its parents may have changed while it was out
  Proxy p;
  p.collider = &c;
  p.id = c.id_;
  // Ids don't arrive in order: an old collider enabled again goes back to its place. With ids 1,
  // 2, 5 present, 3 is inserted at index 2.
  auto it = std::lower_bound(proxies_.begin(), proxies_.end(), p.id,
                             [](const Proxy& x, uint64_t id) { return x.id < id; });
  size_t index = static_cast<size_t>(it - proxies_.begin());
  proxies_.insert(it, p);
  // A placeholder that keeps boxes_ aligned with proxies_; SyncProxy fills it below. The index
  // stored in later boxes is one behind until SyncTransforms rewrites them, which Simulate does
  // before FindPairs.
  boxes_.insert(boxes_.begin() + static_cast<std::ptrdiff_t>(index), Box{});
  sweepStale_ = true;
  // Runs before world_ is set, so attachedRigidbody searches the parents afresh and doesn't use
  // its cache.
  SyncProxy(index, true);
  c.world_ = this;
}

void PhysicsWorld::Unregister(Collider& c, bool notify) {
  if (c.world_ != this) return;
  auto it = std::lower_bound(proxies_.begin(), proxies_.end(), c.id_,
                             [](const Proxy& x, uint64_t id) { return x.id < id; });
  if (it != proxies_.end() && it->collider == &c) {
    boxes_.erase(boxes_.begin() + (it - proxies_.begin()));
    proxies_.erase(it);
    sweepStale_ = true;
  }
  // Cleared before any listener is told, so a listener that disables this collider again finds it
  // already out and doesn't repeat the work.
  c.world_ = nullptr;
  // End the collider's pairs now, one at a time: listeners may disable more colliders.
  for (;;) {
    // The search starts over after each delivery, because listeners may have erased other contacts
    // and made any kept iterator invalid.
    auto found = std::find_if(contacts_.begin(), contacts_.end(),
                              [&](const Contact& k) { return k.a == &c || k.b == &c; });
    if (found == contacts_.end()) break;
    // Copied and erased before delivery: a nested Unregister can then neither find this pair nor
    // send its exit twice.
    Contact ended = *found;
    contacts_.erase(found);
    // Tells a running Dispatch that positions in contacts_ have shifted.
    ++contactEdits_;
    // A pair whose enter was never sent gets no exit either.
    if (notify && ended.notified) Deliver(EventKind::Exit, ended);
  }
}

void PhysicsWorld::Resync(Collider& c) {
  if (c.world_ != this) return;
  auto it = std::lower_bound(proxies_.begin(), proxies_.end(), c.id_,
                             [](const Proxy& x, uint64_t id) { return x.id < id; });
  // The forced reshape is needed because a new radius or size doesn't move the placement stamp.
  if (it != proxies_.end() && it->collider == &c) SyncProxy(static_cast<size_t>(it - proxies_.begin()), true);
}

void PhysicsWorld::Register(Rigidbody& b) {
  if (b.world_ == this) return;
  if (b.world_) b.world_->Unregister(b);
  // Kept in id order, so Integrate visits the bodies in the same sequence on every run.
  auto it = std::lower_bound(bodies_.begin(), bodies_.end(), b.id_,
                             [](const Rigidbody* x, uint64_t id) { return x->id_ < id; });
  bodies_.insert(it, &b);
  b.world_ = this;
}

void PhysicsWorld::Unregister(Rigidbody& b) {
  if (b.world_ != this) return;
  auto it = std::find(bodies_.begin(), bodies_.end(), &b);
  if (it != bodies_.end()) bodies_.erase(it);
  b.world_ = nullptr;
}

// ------------------------------------------------------------------ step

void PhysicsWorld::SyncProxy(size_t index, bool reshape) {
  Proxy& p = proxies_[index];
  Collider& c = *p.collider;
  // A collider whose placement and parents stayed (a static one, most of all) keeps its
  // shape and its body; its layer and flags are read every time.
  const uint32_t stamp = c.transform().placementStamp();
  const uint64_t bodies = Rigidbody::Generation();
  if (reshape || stamp != p.placementStamp) {
    p.shape = c.worldShape();
    p.bounds = ShapeBounds(p.shape);
  }
  // The body can change without the collider moving, for example when one is enabled on a parent,
  // so the body generation is checked as well.
  if (reshape || stamp != p.placementStamp || bodies != p.bodyGeneration) {
    p.body = c.attachedRigidbody();
  }
  p.placementStamp = stamp;
  p.bodyGeneration = bodies;
  p.layer = c.layer();
  p.trigger = c.isTrigger;
  // Turning detectCollisions off takes the body's colliders out of the pairs; ray and sphere
  // queries still see them.
  p.detect = !p.body || p.body->detectCollisions;
  const bool pairs = p.detect && ValidLayer(p.layer);
  // A layer bit of 0 keeps the box out of the per-layer lists in FindPairs, and so out of every
  // pair.
  boxes_[index] = Box{p.bounds.min(), pairs ? LayerMask::Of(p.layer) : 0u, p.bounds.max(),
                      static_cast<uint32_t>(index), p.body};
}

void PhysicsWorld::SyncTransforms() {
  for (size_t i = 0; i < proxies_.size(); ++i) SyncProxy(i, false);
}

void PhysicsWorld::Integrate(float dt) {
  for (Rigidbody* b : bodies_) {
    if (b->isKinematic) {
      // Dropped rather than kept, or they would pile up and act all at once when the body stops
      // being kinematic.
      b->force_ = Vector3(0);
      b->impulse_ = Vector3(0);
      continue;
    }
    Vector3 accel = b->force_ + (b->useGravity ? gravity : Vector3(0));
    // force_ acts as an acceleration over dt, impulse_ as an immediate change of velocity. From
    // rest with gravity -10 and dt 0.02, the velocity becomes -0.2 and the body then moves by
    // -0.004.
    b->velocity += b->impulse_ + accel * dt;
    // Dividing can slow a body but never turn it round: drag 100 with dt 0.02 divides by 3, where
    // a factor of 1 - drag * dt would be -1.
    if (b->drag > 0) b->velocity /= 1.0f + b->drag * dt;
    b->force_ = Vector3(0);
    b->impulse_ = Vector3(0);
    Transform& t = b->transform();
    t.SetPosition(t.position() + b->velocity * dt);
  }
}

void PhysicsWorld::FindPairs() {
  next_.clear();
  const size_t n = proxies_.size();
  auto before = [this](uint32_t x, uint32_t y) {
    float ax = boxes_[x].min.x, bx = boxes_[y].min.x;
    // Equal starts are settled by index, which follows id order, so the sweep order doesn't depend
    // on the previous one.
    return ax < bx || (ax == bx && x < y);
  };
  // Last step's order is nearly right (things move a little per step): an insertion
  // sort puts it right in about one pass. The order is total, so either sort gives the
  // same sequence. When colliders came or went the indices are new: sort afresh.
  if (sweep_.size() != n || sweepStale_) {
    // sweep_ holds indices into proxies_, and an insertion or removal shifts those, so the old
    // order can't be repaired in place.
    sweep_.resize(n);
    for (size_t i = 0; i < n; ++i) sweep_[i] = static_cast<uint32_t>(i);
    std::sort(sweep_.begin(), sweep_.end(), before);
    sweepStale_ = false;
  } else {
    for (size_t i = 1; i < n; ++i) {
      const uint32_t v = sweep_[i];
      size_t j = i;
      for (; j > 0 && before(v, sweep_[j - 1]); --j) sweep_[j] = sweep_[j - 1];
      sweep_[j] = v;
    }
  }
  // The boxes in sweep order, side by side, with what the cheap tests need, and split
  // by layer (keeping that order): only layers that meet are swept against each other,
  // so the many boxes of a layer that ignores itself (creatures) never meet.
  sorted_.resize(n);
  uint32_t layersUsed = 0;
  for (auto& list : byLayer_) list.clear();
  for (size_t i = 0; i < n; ++i) {
    // The copy's `index` still names the proxy, while its place in sorted_ is its rank along x.
    sorted_[i] = boxes_[sweep_[i]];
    if (const uint32_t bit = sorted_[i].layerBit) {
      layersUsed |= bit;
      // Ranks are added in rising order, so each layer's list is itself sorted along x, as the
      // sweep below requires.
      byLayer_[static_cast<size_t>(proxies_[sorted_[i].index].layer)].push_back(static_cast<uint32_t>(i));
    }
  }
  // Each pair is tested once, from its box that comes first in the sweep: the boxes of
  // `from` against the later boxes of `against` that start before they end.
  auto sweep = [this](const std::vector<uint32_t>& from, const std::vector<uint32_t>& against) {
    size_t start = 0;
    // `start` only moves forward, since the ranks in `from` rise. With from {0, 3} and against {1,
    // 2, 4}, box 0 begins at rank 1 and box 3 at rank 4; the pairs 1-3 and 2-3 are left to the
    // call with the lists swapped. When both lists are the same, this also skips the box itself.
    for (const uint32_t si : from) {
      const Box& ba = sorted_[si];
      while (start < against.size() && against[start] <= si) ++start;
      const Vector3 amin = ba.min, amax = ba.max;
      for (size_t k = start; k < against.size(); ++k) {
        const Box& bb = sorted_[against[k]];
        // Later boxes start at least as far along x, so none of them can reach this one either.
        if (bb.min.x > amax.x) break;
        // Parts of one body, and two static colliders (both bodies null), never report.
        if (ba.body == bb.body) continue;
        // Overlap along x is already settled by the order and the break above, leaving y and z.
        if (bb.min.y > amax.y || bb.max.y < amin.y || bb.min.z > amax.z || bb.max.z < amin.z) continue;
        const Proxy& pa = proxies_[ba.index];
        const Proxy& pb = proxies_[bb.index];
        // Order the pair by id so the normal runs from b (higher id) towards a (lower id).
        const Proxy& lo = pa.id < pb.id ? pa : pb;
        const Proxy& hi = pa.id < pb.id ? pb : pa;
        // Built in place so ShapesOverlap writes straight into the list; a miss takes the entry
        // off again.
        Contact& c = found_.emplace_back();
        if (!ShapesOverlap(lo.shape, hi.shape, &c.shape)) {
          found_.pop_back();
          continue;
        }
        c.idA = lo.id;
        c.idB = hi.id;
        c.a = lo.collider;
        c.b = hi.collider;
        // One trigger is enough to make the whole pair a trigger pair, which Resolve doesn't push
        // apart.
        c.trigger = lo.trigger || hi.trigger;
      }
    }
  };
  found_.clear();
  for (int la = 0; la < 32; ++la) {
    if (!(layersUsed & LayerMask::Of(la))) continue;
    const uint32_t meets = collisionMatrix_[la] & layersUsed;
    // Starting at `la` visits each pair of layers once, relying on the symmetric matrix.
    for (int lb = la; lb < 32; ++lb) {
      if (!(meets & LayerMask::Of(lb))) continue;
      const auto& a = byLayer_[static_cast<size_t>(la)];
      const auto& b = byLayer_[static_cast<size_t>(lb)];
      sweep(a, b);
      // The second call finds the pairs whose `lb` box comes first in the sweep. Within one layer
      // it would report each pair twice.
      if (la != lb) sweep(b, a);
    }
  }
  // Into key order: the keys are sorted, then the pairs copied once in that order.
  order_.clear();
  for (size_t i = 0; i < found_.size(); ++i) {
    order_.push_back({found_[i].idA, found_[i].idB, static_cast<uint32_t>(i)});
  }
  std::sort(order_.begin(), order_.end(),
            [](const PairKey& x, const PairKey& y) { return KeyLess(x.idA, x.idB, y.idA, y.idB); });
  for (const PairKey& k : order_) next_.push_back(found_[k.index]);
}

void PhysicsWorld::Resolve(const Contact& c) {
  if (c.trigger || c.shape.depth <= 0) return;
  Rigidbody* ba = c.a->attachedRigidbody();
  Rigidbody* bb = c.b->attachedRigidbody();
  bool da = ba && !ba->isKinematic;
  bool db = bb && !bb->isKinematic;
  if (!da && !db) return;
  const Vector3 n = c.shape.normal;
  // Two movable bodies share the correction: at depth 0.2 each moves 0.1. Against a static
  // collider or a kinematic body, the movable one takes the full 0.2.
  float share = (da && db) ? 0.5f : 1.0f;
  if (da) {
    Transform& t = ba->transform();
    t.SetPosition(t.position() + n * (c.shape.depth * share));
    float into = Vec3::Dot(ba->velocity, n);
    // The normal points towards this body, so a negative value means it is moving into the other.
    // Just that part is removed, without bounce: velocity (3, -2, 0) on normal (0, 1, 0) becomes
    // (3, 0, 0) and the body slides on.
    if (into < 0) ba->velocity -= n * into;
  }
  if (db) {
    Transform& t = bb->transform();
    t.SetPosition(t.position() - n * (c.shape.depth * share));
    float into = Vec3::Dot(bb->velocity, n);
    // The signs are mirrored, as the normal points away from this body.
    if (into > 0) bb->velocity -= n * into;
  }
}

void PhysicsWorld::Simulate(float dt) {
  ++steps_;
  // With dt 0 nothing is integrated, yet pairs are still found, resolved and reported.
  if (dt > 0) Integrate(dt);
  SyncTransforms();
  FindPairs();
  // Pairs are resolved in id order with the depths FindPairs measured; the pushed transforms reach
  // the cached shapes at the next sync.
  for (const Contact& c : next_) Resolve(c);

  // Merge the old and new pair lists (both in key order) into events.
  events_.clear();
  size_t i = 0, j = 0;
  // With old pairs 1-2, 1-4 and new pairs 1-2, 2-3 this yields stay 1-2, exit 1-4, enter 2-3.
  // Events come out in key order because both lists are in it.
  while (i < contacts_.size() || j < next_.size()) {
    if (j == next_.size() ||
        (i < contacts_.size() && KeyLess(contacts_[i].idA, contacts_[i].idB, next_[j].idA, next_[j].idB))) {
      events_.push_back({EventKind::Exit, static_cast<uint32_t>(i), contacts_[i].idA, contacts_[i].idB});
      ++i;
    } else if (i == contacts_.size() ||
               KeyLess(next_[j].idA, next_[j].idB, contacts_[i].idA, contacts_[i].idB)) {
      events_.push_back({EventKind::Enter, static_cast<uint32_t>(j), next_[j].idA, next_[j].idB});
      ++j;
    } else {
      // The same pair; a pair that changed between trigger and solid starts afresh.
      if (contacts_[i].trigger == next_[j].trigger) {
        // Carries over whether the enter was sent, so that a later exit is sent just to those who
        // heard of the pair.
        next_[j].notified = contacts_[i].notified;
        events_.push_back({EventKind::Stay, static_cast<uint32_t>(j), next_[j].idA, next_[j].idB});
      } else {
        // The exit goes first and carries the old pair's kind, so listeners see the trigger
        // contact close before the solid one opens, or the reverse.
        events_.push_back({EventKind::Exit, static_cast<uint32_t>(i), contacts_[i].idA, contacts_[i].idB});
        events_.push_back({EventKind::Enter, static_cast<uint32_t>(j), next_[j].idA, next_[j].idB});
      }
      ++i;
      ++j;
    }
  }
  // From here contacts_ holds the new pairs and next_ the old ones. Exit events therefore index
  // next_, enter and stay events contacts_.
  contacts_.swap(next_);
  Dispatch();
}

// Returns null when the pair has ended. The pointer holds until contacts_ is next changed.
PhysicsWorld::Contact* PhysicsWorld::FindContact(uint64_t idA, uint64_t idB) {
  auto it = std::lower_bound(contacts_.begin(), contacts_.end(), std::pair(idA, idB),
                             [](const Contact& k, const std::pair<uint64_t, uint64_t>& key) {
                               return KeyLess(k.idA, k.idB, key.first, key.second);
                             });
  if (it == contacts_.end() || it->idA != idA || it->idB != idB) return nullptr;
  return &*it;
}

void PhysicsWorld::Dispatch() {
  // Listeners may enable or disable colliders while this runs: a pair that has been
  // ended in the meantime is skipped (its exit, if due, was sent when it ended).
  // Until a collider leaves, each pair is where the merge put it.
  const uint64_t edits = contactEdits_;
  for (size_t k = 0; k < events_.size(); ++k) {
    const Event e = events_[k];
    if (e.kind == EventKind::Exit) {
      // Copied: the listeners may end more pairs while they are told.
      const Contact ended = next_[e.index];
      if (ended.notified) Deliver(e.kind, ended);
      continue;
    }
    // A stored position is good while nothing has been erased; after the first edit each remaining
    // event is looked up by its ids.
    Contact* live = edits == contactEdits_ ? &contacts_[e.index] : FindContact(e.idA, e.idB);
    if (!live) continue;
    if (e.kind == EventKind::Enter) {
      // Set before delivery, so if a listener ends the pair while being told, Unregister sees that
      // an exit is due.
      live->notified = true;
    } else if (!live->notified) {
      continue;
    } else {
      // Most stays reach only the empty handlers: nobody is told.
      const uint8_t kind = live->trigger ? PhysicsListener::TriggerStays : PhysicsListener::CollisionStays;
      // Both sides must have nothing to do, because Deliver always tells both.
      if (StaysEmpty(*live->a, kind) && StaysEmpty(*live->b, kind)) continue;
    }
    // Copied because a listener that disables a collider erases from contacts_, which can leave
    // `live` pointing at another pair or past the end.
    const Contact told = *live;
    Deliver(e.kind, told);
  }
  events_.clear();
}

namespace {

// A listener may add components to the object while it is told: the list is looked at
// again after each call, and entries keep their places as components are added.
template <class F>
void ForListeners(GameObject& go, ListenerList& list, F&& call) {
  if (!go.activeInHierarchy()) return;
  for (size_t i = 0; i < list.For(go).size(); ++i) {
    // The entry is copied out, since the call may add a component and have the list rebuilt under
    // it.
    const ListenerList::Entry e = list.For(go)[i];
    // Asked just before each call, as an earlier listener may have disabled this one.
    if (e.component->isActiveAndEnabled()) call(*e.listener);
  }
}

}  // namespace

std::span<const ListenerList::Entry> ListenerList::For(const GameObject& go) {
  if (version_ != go.componentsVersion()) {
    version_ = go.componentsVersion();
    // A new component may handle stays, so what was known about the old set no longer counts.
    emptyStays_ = 0;
    count_ = 0;
    more_.clear();
    for (const auto& c : go.components()) {
      auto* l = dynamic_cast<PhysicsListener*>(c.get());
      if (!l) continue;
      // Runs once, when the fifth listener turns up: the four found so far move over, so that
      // more_ holds the whole list and one span can cover it.
      if (count_ == InPlace) more_.assign(few_.begin(), few_.end());
      if (count_ < InPlace) {
        few_[count_] = {c.get(), l};
      } else {
        more_.push_back({c.get(), l});
      }
      ++count_;
    }
  }
  if (count_ > InPlace) return more_;
  return std::span<const Entry>(few_.data(), count_);
}

bool ListenerList::StaysEmpty(const GameObject& go, uint8_t kind) {
  // For must come before the test of emptyStays_, as it clears the bits when the components have
  // changed.
  const std::span<const Entry> list = For(go);
  if (emptyStays_ & kind) return true;
  for (const Entry& e : list) {
    // The bit appears once the empty handler has run, so a first stay is always delivered. A
    // listener that overrides the handler, or was disabled and hasn't run it yet, keeps the answer
    // at false.
    if (!(e.listener->emptyStays() & kind)) return false;
  }
  emptyStays_ |= kind;
  return true;
}

bool PhysicsWorld::StaysEmpty(Collider& self, uint8_t kind) {
  const uint64_t stamp[3] = {GameObject::ComponentChanges(), Rigidbody::Generation(), Transform::HierarchyGeneration()};
  if (std::equal(stamp, stamp + 3, self.emptyStaysStamp_)) {
    if (self.emptyStays_ & kind) return true;
  } else {
    // Both kinds are forgotten together, because the one stamp vouches for both.
    self.emptyStays_ = 0;
    std::copy(stamp, stamp + 3, self.emptyStaysStamp_);
  }
  GameObject& go = self.gameObject();
  if (!self.listeners_.StaysEmpty(go, kind)) return false;
  Rigidbody* body = self.attachedRigidbody();
  // A body on a parent object has listeners of its own that would be told, so they need to be
  // empty too. A false result isn't stored and is worked out again at the next stay.
  if (body && &body->gameObject() != &go && !body->listeners_.StaysEmpty(body->gameObject(), kind)) return false;
  self.emptyStays_ |= kind;
  return true;
}

template <class F>
void PhysicsWorld::ForSide(Collider& self, F&& call) {
  GameObject& go = self.gameObject();
  ForListeners(go, self.listeners_, call);
  // Looked up after the collider's own listeners have run, so a body they enabled or disabled is
  // taken into account.
  Rigidbody* body = self.attachedRigidbody();
  // When the body sits on the collider's own object, its listeners have just been told; a second
  // round would call them twice.
  if (body && &body->gameObject() != &go) ForListeners(body->gameObject(), body->listeners_, call);
}

void PhysicsWorld::Deliver(EventKind kind, const Contact& c) {
  Collider& a = *c.a;
  Collider& b = *c.b;
  if (c.trigger) {
    auto send = [kind](Collider& other) {
      return [kind, &other](PhysicsListener& l) {
        if (kind == EventKind::Enter)
          l.OnTriggerEnter(other);
        else if (kind == EventKind::Stay)
          l.OnTriggerStay(other);
        else
          l.OnTriggerExit(other);
      };
    };
    // The side with the lower id hears first, and each side is handed the other's collider.
    ForSide(a, send(b));
    ForSide(b, send(a));
    return;
  }
  Rigidbody* ra = a.attachedRigidbody();
  Rigidbody* rb = b.attachedRigidbody();
  // Both velocities are read before anyone is told, so the two sides get exactly opposite relative
  // velocities even if a listener changes one. A side without a body counts as standing still.
  Vector3 va = ra ? ra->velocity : Vector3(0);
  Vector3 vb = rb ? rb->velocity : Vector3(0);
  bool hasPoint = kind != EventKind::Exit;
  auto make = [&](Collider& other, Rigidbody* otherBody, const Vector3& normal, const Vector3& rel) {
    Collision col;
    col.collider = &other;
    col.rigidbody = otherBody;
    if (hasPoint) {
      col.point = c.shape.point;
      col.normal = normal;
      // A depth of 0.1 is reported as a separation of -0.1.
      col.separation = -c.shape.depth;
    }
    col.relativeVelocity = rel;
    return col;
  };
  auto send = [kind](const Collision& col) {
    return [kind, &col](PhysicsListener& l) {
      if (kind == EventKind::Enter)
        l.OnCollisionEnter(col);
      else if (kind == EventKind::Stay)
        l.OnCollisionStay(col);
      else
        l.OnCollisionExit(col);
    };
  };
  // The stored normal runs from b to a, which is what a's listeners expect; b's get it negated.
  // With va = (2, 0, 0) and b at rest, a is told (-2, 0, 0) and b (2, 0, 0).
  Collision forA = make(b, rb, c.shape.normal, vb - va);
  Collision forB = make(a, ra, -c.shape.normal, va - vb);
  ForSide(a, send(forA));
  ForSide(b, send(forB));
}

// ------------------------------------------------------------------ queries

bool PhysicsWorld::AcceptsQuery(const Proxy& p, uint32_t layerMask, QueryTriggerInteraction triggers) const {
  // Layer and trigger flag are read live even when shapes are cached: an object that
  // changed layer this step must already be out of the other layer's queries.
  if (!LayerMask::Contains(layerMask, p.collider->layer())) return false;
  if (p.collider->isTrigger) {
    if (triggers == QueryTriggerInteraction::Ignore) return false;
    // Collide passes both tests, so triggers are reported whatever the world's setting says.
    if (triggers == QueryTriggerInteraction::UseGlobal && !queriesHitTriggers) return false;
  }
  return true;
}

const WorldShape& PhysicsWorld::QueryShape(const Proxy& p, WorldShape& scratch) const {
  // Without autoSyncTransforms the shape is the one from the last sync or reshape. Otherwise it is
  // computed into `scratch`, and the returned reference lasts until the caller uses `scratch`
  // again.
  if (!autoSyncTransforms) return p.shape;
  scratch = p.collider->worldShape();
  return scratch;
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                           QueryTriggerInteraction triggers) const {
  // Written as a negation so that NaN is refused along with negative distances.
  if (!(maxDistance >= 0)) return false;
  float best = maxDistance;
  const Proxy* bestProxy = nullptr;
  Vector3 bestNormal(0);
  Vector2 bestUv(0);
  WorldShape scratch;
  for (const Proxy& p : proxies_) {
    if (!AcceptsQuery(p, layerMask, triggers)) continue;
    const WorldShape& s = QueryShape(p, scratch);
    float entry;
    const Bounds b = autoSyncTransforms ? ShapeBounds(s) : p.bounds;
    // `best` shrinks with each hit, so boxes entered farther away are skipped without the exact
    // shape test.
    if (!b.IntersectRay(ray, entry) || entry > best) continue;
    float d;
    Vector3 n;
    Vector2 uv;
    if (!ShapeRaycast(s, ray, best, d, n, uv)) continue;
    // The bestProxy test matters for the first hit, when `best` is still maxDistance: one at
    // exactly that distance is kept.
    if (bestProxy && d >= best) continue;  // ties keep the lower id
    best = d;
    bestProxy = &p;
    bestNormal = n;
    bestUv = uv;
  }
  // On a miss `hit` is left untouched.
  if (!bestProxy) return false;
  hit.collider = bestProxy->collider;
  hit.rigidbody = bestProxy->collider->attachedRigidbody();
  hit.distance = best;
  hit.point = ray.GetPoint(best);
  hit.normal = bestNormal;
  hit.textureCoord = bestUv;
  return true;
}

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask) const {
  RaycastHit hit;
  return Raycast(ray, hit, maxDistance, layerMask);
}

int PhysicsWorld::OverlapSphere(const Vector3& centre, float radius, std::span<Collider*> results,
                                uint32_t layerMask, QueryTriggerInteraction triggers) const {
  if (results.empty() || !(radius >= 0)) return 0;
  const WorldShape probe = WorldShape::Sphere(centre, radius);
  WorldShape scratch;
  int count = 0;
  const Vector3 qmin = centre - Vector3(radius), qmax = centre + Vector3(radius);
  for (size_t i = 0; i < proxies_.size(); ++i) {
    const Proxy& p = proxies_[i];
    // The compact boxes reject most far colliders cheaply. With autoSyncTransforms they may lag
    // behind the transforms, so the test is skipped and bounds come from the fresh shape.
    if (!autoSyncTransforms) {
      const Box& b = boxes_[i];
      if (b.min.x > qmax.x || b.max.x < qmin.x || b.min.y > qmax.y || b.max.y < qmin.y || b.min.z > qmax.z ||
          b.max.z < qmin.z)
        continue;
    }
    if (!AcceptsQuery(p, layerMask, triggers)) continue;
    const WorldShape& s = QueryShape(p, scratch);
    if (!SphereTouchesBounds(centre, radius, autoSyncTransforms ? ShapeBounds(s) : p.bounds)) continue;
    if (!ShapesOverlap(probe, s)) continue;
    results[static_cast<size_t>(count++)] = p.collider;
    // The span is filled in id order and the search stops when it is full, so a count equal to its
    // size may mean that more colliders overlap.
    if (static_cast<size_t>(count) == results.size()) break;
  }
  return count;
}

bool PhysicsWorld::CheckSphere(const Vector3& centre, float radius, uint32_t layerMask,
                               QueryTriggerInteraction triggers) const {
  // Room for one result makes the search end at the first overlap.
  Collider* one[1];
  return OverlapSphere(centre, radius, one, layerMask, triggers) > 0;
}

// ------------------------------------------------------------------ facade

void RegisterPhysicsComponents() {
  ComponentRegistry::Register<SphereCollider>();
  ComponentRegistry::Register<CapsuleCollider>();
  ComponentRegistry::Register<BoxCollider>();
  ComponentRegistry::Register<CylinderCollider>();
  ComponentRegistry::Register<Rigidbody>();
}

Vector3 Physics::gravity() {
  // The world is looked up on each call, so the facade follows MakeCurrent at once, and creates
  // the fallback world if none exists.
  return PhysicsWorld::Current().gravity;
}
void Physics::SetGravity(const Vector3& g) {
  PhysicsWorld::Current().gravity = g;
}
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  PhysicsWorld::Current().IgnoreLayerCollision(a, b, ignore);
}
bool Physics::GetIgnoreLayerCollision(int a, int b) {
  return PhysicsWorld::Current().GetIgnoreLayerCollision(a, b);
}
bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
  return PhysicsWorld::Current().Raycast(ray, hit, maxDistance, layerMask, triggers);
}
int Physics::OverlapSphere(const Vector3& centre, float radius, std::span<Collider*> results,
                           uint32_t layerMask, QueryTriggerInteraction triggers) {
  return PhysicsWorld::Current().OverlapSphere(centre, radius, results, layerMask, triggers);
}
bool Physics::CheckSphere(const Vector3& centre, float radius, uint32_t layerMask) {
  return PhysicsWorld::Current().CheckSphere(centre, radius, layerMask);
}
void Physics::Simulate(float dt) {
  PhysicsWorld::Current().Simulate(dt);
}
void Physics::SyncTransforms() {
  // Lets queries that use cached shapes see moved transforms without a step; no pairs are searched
  // and no events sent.
  PhysicsWorld::Current().SyncTransforms();
}

}  // namespace engine
