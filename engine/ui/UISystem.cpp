/*
 * Lays out, hit-tests and draws the canvases, and turns touches into handler calls. Walk is the
 * shared traversal: RaycastAll and BuildGeometry each pass it a visitor, so what is hit and what
 * is drawn follow the same order, group state and clipping. ProcessInput runs layout first, then
 * takes each touch through raycast, enter and exit, press, drag and release. State between frames
 * lives in one map of pointers keyed by finger, which UIBehaviour::OnDisable also edits.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float UISystem::dragThreshold = 10.0f;

namespace {
Vector2 gScreen{540.0f, 960.0f};

// Passed by value down the walk, so a group affects its own subtree and not its siblings.
struct GroupState {
  float alpha = 1;
  bool blocks = true;
};

// Walks a canvas tree in draw order. Skips inactive objects, disabled nested
// canvases and their subtrees. `visit(graphic, alpha, blocks, receives, clip)`.
template <class Visit>
void Walk(GameObject& go, GroupState group, bool receives, Vector4 clip, Visit& visit) {
  if (!go.activeInHierarchy()) {
    return;
  }
  if (Canvas* c = go.GetComponent<Canvas>()) {
    if (!c->enabled()) {
      return;
    }
    // Each canvas decides anew whether its subtree receives pointers. Without an enabled raycaster
    // the subtree is still drawn but cannot be hit, even when the canvas above has one.
    GraphicRaycaster* r = go.GetComponent<GraphicRaycaster>();
    receives = r && r->enabled();
  }
  if (CanvasGroup* g = go.GetComponent<CanvasGroup>(); g && g->enabled()) {
    // Alpha multiplies down the tree: 0.5 inside 0.5 gives 0.25. A group that ignores its parents
    // starts again from its own 0.5.
    group.alpha = g->ignoreParentGroups ? g->alpha : group.alpha * g->alpha;
    group.blocks = g->ignoreParentGroups ? g->blocksRaycasts : group.blocks && g->blocksRaycasts;
  }
  // The object's graphics go on a list shared by the whole walk (each level takes its
  // part at the end and gives it back), so a walk allocates nothing once it has grown.
  static std::vector<Graphic*> graphics;
  const size_t first = graphics.size();
  go.GetComponents<Graphic>(graphics);
  for (size_t i = first; i < graphics.size(); ++i) {
    if (graphics[i]->enabled()) {
      visit(*graphics[i], group, receives, clip);
    }
  }
  // Give the entries back before the children are walked, since they append to the same list.
  graphics.resize(first);
  // The mask is applied after the object's own graphics were visited, so it clips the children and
  // not the object itself.
  if (RectMask* m = go.GetComponent<RectMask>(); m && m->enabled()) {
    if (RectTransform* rt = go.GetComponent<RectTransform>()) {
      Rect r = rt->ScreenRect();
      Vector4 mine{r.x, r.y, r.width, r.height};
      // A negative width means no clip yet. An empty clip has width 0 and is a real clip.
      if (clip.z < 0) {
        clip = mine;
      } else {
        // Intersects the two rectangles: {0, 0, 100, 100} with {60, 20, 100, 50} gives {60, 20,
        // 40, 50}. Flooring at 0 matters when they do not overlap, as a negative width would read
        // as no clip at all.
        float x0 = std::max(clip.x, mine.x), y0 = std::max(clip.y, mine.y);
        float x1 = std::min(clip.x + clip.z, mine.x + mine.z),
              y1 = std::min(clip.y + clip.w, mine.y + mine.w);
        clip = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
      }
    }
  }
  for (Transform* child : go.transform().children()) {
    Walk(child->gameObject(), group, receives, clip, visit);
  }
}

bool InClip(Vector4 clip, Vector2 p) {
  return clip.z < 0 || (p.x >= clip.x && p.y >= clip.y && p.x <= clip.x + clip.z && p.y <= clip.y + clip.w);
}

// Layout groups are applied parent first so nested groups see their final size.
void LayoutTree(GameObject& go) {
  if (!go.activeInHierarchy()) {
    return;
  }
  // As the walk's graphics: one list for the whole tree.
  static std::vector<LayoutGroup*> groups;
  const size_t first = groups.size();
  go.GetComponents<LayoutGroup>(groups);
  // Size fitters first, so the group lays its children out in the final size.
  for (size_t i = first; i < groups.size(); ++i) {
    if (groups[i]->enabled() && dynamic_cast<ContentSizeFitter*>(groups[i])) {
      groups[i]->ApplyLayout();
    }
  }
  for (size_t i = first; i < groups.size(); ++i) {
    if (groups[i]->enabled() && !dynamic_cast<ContentSizeFitter*>(groups[i])) {
      groups[i]->ApplyLayout();
    }
  }
  // Must happen before the recursion below, because the children use the same list.
  groups.resize(first);
  for (Transform* child : go.transform().children()) {
    LayoutTree(child->gameObject());
  }
}
}  // namespace

// Drops this object from every pointer, so a touch in progress sends it no more events through
// these slots. The match is by object: disabling one behaviour releases the object for its other
// components too. Overrides must call this, as Selectable does.
void UIBehaviour::OnDisable() {
  GameObject* self = &gameObject();
  for (auto& [id, p] : UISystem::PointersForCleanup()) {
    for (GameObject** slot :
         {&p.pointerEnter, &p.pointerPress, &p.rawPointerPress, &p.pointerDrag, &p.pointerCurrentRaycast}) {
      if (*slot == self) {
        *slot = nullptr;
      }
    }
  }
}

std::map<int, PointerEventData>& UISystem::Pointers() {
  static std::map<int, PointerEventData> pointers;
  return pointers;
}

std::map<int, PointerEventData>& UISystem::PointersForCleanup() {
  return Pointers();
}

void UISystem::SetScreenSize(int width, int height) {
  // A floor of 1 keeps both sides positive, for example while a window is minimized to 0 by 0.
  gScreen = {static_cast<float>(std::max(1, width)), static_cast<float>(std::max(1, height))};
}

Vector2 UISystem::screenSize() {
  return gScreen;
}

void UISystem::UpdateLayout() {
  static std::vector<Canvas*> roots;
  Canvas::RootCanvases(roots);
  for (Canvas* c : roots) {
    LayoutTree(c->gameObject());
  }
}

void UISystem::RaycastAll(Vector2 screen, std::vector<Graphic*>& hits) {
  hits.clear();
  // Roots are read from the back, and each canvas's hits are reversed as well. If A is drawn
  // before B and B draws b1 then b2, the result is b2, b1, then A's hits.
  auto roots = Canvas::RootCanvases();
  // Highest sorting order first; inside a canvas, last drawn first.
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
    std::vector<Graphic*> found;
    auto visit = [&](Graphic& g, GroupState group, bool receives, Vector4 clip) {
      // Group alpha is not consulted, so a faded-out group still takes touches unless
      // blocksRaycasts is off.
      if (!receives || !group.blocks || !g.raycastTarget || !InClip(clip, screen)) {
        return;
      }
      RectTransform* rt = g.rectTransform();
      Vector2 local;
      if (rt && rt->ScreenToLocal(screen, local) && g.HitTest(local)) {
        found.push_back(&g);
      }
    };
    Walk((*it)->gameObject(), GroupState{}, false, Vector4(0, 0, -1, -1), visit);
    hits.insert(hits.end(), found.rbegin(), found.rend());
  }
}

Graphic* UISystem::Raycast(Vector2 screen) {
  std::vector<Graphic*> hits;
  RaycastAll(screen, hits);
  return hits.empty() ? nullptr : hits.front();
}

bool UISystem::IsPointerOverUI(int pointerId) {
  auto& ps = Pointers();
  auto it = ps.find(pointerId);
  // Answers from the last raycast stored by ProcessInput. A lifted finger has no entry any more
  // and gives false.
  return it != ps.end() && it->second.pointerCurrentRaycast != nullptr;
}

void UISystem::Reset() {
  Pointers().clear();
}

namespace {
// Moves the hover from one branch to another. Going from button A to button B in the same panel,
// the panel is the common ancestor: A exits, B enters and the panel hears nothing. A null hit
// exits the whole chain.
void UpdateEnter(PointerEventData& p, GameObject* hit) {
  if (p.pointerEnter == hit) {
    return;
  }
  // Exit the old chain up to (not including) the common ancestor; enter the new chain.
  GameObject* common = nullptr;
  for (GameObject* a = p.pointerEnter; a && !common; a = a->parent()) {
    for (GameObject* b = hit; b; b = b->parent()) {
      if (a == b) {
        common = a;
        break;
      }
    }
  }
  for (GameObject* a = p.pointerEnter; a && a != common; a = a->parent()) {
    // Handlers are collected before any is called, because a call may change the component list
    // being read.
    std::vector<PointerExitHandler*> hs;
    for (const auto& c : a->components()) {
      if (c->isActiveAndEnabled()) {
        if (auto* h = dynamic_cast<PointerExitHandler*>(c.get())) {
          hs.push_back(h);
        }
      }
    }
    for (auto* h : hs) {
      h->OnPointerExit(p);
    }
  }
  std::vector<GameObject*> chain;
  for (GameObject* b = hit; b && b != common; b = b->parent()) {
    chain.push_back(b);
  }
  // Set between the two passes, so exit handlers still see the old object and enter handlers the
  // new one.
  p.pointerEnter = hit;
  // The chain was built from the hit upwards; reading it backwards enters the outermost object
  // first.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    std::vector<PointerEnterHandler*> hs;
    for (const auto& c : (*it)->components()) {
      if (c->isActiveAndEnabled()) {
        if (auto* h = dynamic_cast<PointerEnterHandler*>(c.get())) {
          hs.push_back(h);
        }
      }
    }
    for (auto* h : hs) {
      h->OnPointerEnter(p);
    }
  }
}
}  // namespace

void UISystem::ProcessInput(const Input& input) {
  // The raycasts below need this frame's rectangles.
  UpdateLayout();
  auto& pointers = Pointers();
  for (int i = 0; i < input.touchCount(); ++i) {
    const Touch& t = input.GetTouch(i);
    // Creates the entry when a finger is first seen. References into a std::map survive
    // insertions, so p stays valid until the erase at the end of the touch.
    PointerEventData& p = pointers[t.fingerId];
    p.pointerId = t.fingerId;
    p.delta = t.deltaPosition;
    p.position = t.position;
    p.used = false;
    Graphic* g = Raycast(t.position);
    GameObject* hit = g ? &g->gameObject() : nullptr;
    p.pointerCurrentRaycast = hit;

    if (t.phase == TouchPhase::Began) {
      p.pressPosition = t.position;
      p.eligibleForClick = true;
      p.dragging = false;
      p.delta = Vector2(0.0f);
      UpdateEnter(p, hit);
      GameObject* press =
          ExecuteHierarchy<PointerDownHandler>(hit, [&](PointerDownHandler& h) { h.OnPointerDown(p); });
      // An object that handles clicks but not presses still becomes the pressed object, otherwise
      // the click test on release could not match.
      if (!press) {
        press = GetEventHandler<PointerClickHandler>(hit);
      }
      p.pointerPress = press;
      p.rawPointerPress = hit;
      p.pointerDrag = GetEventHandler<DragHandler>(hit);
      if (p.pointerDrag) {
        ExecuteHierarchy<InitializePotentialDragHandler>(
            p.pointerDrag, [&](InitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(p); });
      }
    }

    if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary) {
      UpdateEnter(p, hit);
      // The distance is measured from the press point, not from the last frame. With a threshold
      // of 10, going from (100, 100) to (106, 108) is exactly 10 and begins the drag.
      if (p.pointerDrag && !p.dragging && glm::length(t.position - p.pressPosition) >= dragThreshold) {
        ExecuteHierarchy<BeginDragHandler>(p.pointerDrag, [&](BeginDragHandler& h) { h.OnBeginDrag(p); });
        // Set after the begin handlers have run, so they still see dragging as false.
        p.dragging = true;
        // A press that turned into a drag is not a click; the pressed object is released.
        if (p.pointerPress && p.pointerPress != p.pointerDrag) {
          ExecuteHierarchy<PointerUpHandler>(p.pointerPress,
                                              [&](PointerUpHandler& h) { h.OnPointerUp(p); });
          p.pointerPress = nullptr;
          p.rawPointerPress = nullptr;
        }
        p.eligibleForClick = false;
      }
      // Runs in the same frame as the begin, so the movement that crossed the threshold is
      // delivered too. A stationary finger sends no drag.
      if (p.dragging && p.pointerDrag && t.phase == TouchPhase::Moved) {
        ExecuteHierarchy<DragHandler>(p.pointerDrag, [&](DragHandler& h) { h.OnDrag(p); });
      }
    }

    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      // Movement that arrives together with the lift is delivered before up and end drag.
      if (p.dragging && p.pointerDrag && p.delta != Vector2(0.0f)) {
        ExecuteHierarchy<DragHandler>(p.pointerDrag, [&](DragHandler& h) { h.OnDrag(p); });
      }
      if (p.pointerPress) {
        ExecuteHierarchy<PointerUpHandler>(p.pointerPress, [&](PointerUpHandler& h) { h.OnPointerUp(p); });
      }
      // The click goes through only if the object that would handle it under the finger now is the
      // one that was pressed. A cancelled touch gets up and end drag, but no click or drop.
      GameObject* clickHandler = GetEventHandler<PointerClickHandler>(hit);
      if (t.phase == TouchPhase::Ended && p.pointerPress && p.pointerPress == clickHandler &&
          p.eligibleForClick) {
        ++p.clickCount;
        ExecuteHierarchy<PointerClickHandler>(p.pointerPress,
                                               [&](PointerClickHandler& h) { h.OnPointerClick(p); });
      }
      if (p.dragging && t.phase == TouchPhase::Ended) {
        ExecuteHierarchy<DropHandler>(hit, [&](DropHandler& h) { h.OnDrop(p); });
      }
      if (p.dragging && p.pointerDrag) {
        ExecuteHierarchy<EndDragHandler>(p.pointerDrag, [&](EndDragHandler& h) { h.OnEndDrag(p); });
      }
      p.dragging = false;
      p.pointerPress = nullptr;
      p.rawPointerPress = nullptr;
      p.pointerDrag = nullptr;
      p.eligibleForClick = false;
      // Exits everything still hovered. The entry is erased last because p refers into the map and
      // the exit handlers receive it.
      UpdateEnter(p, nullptr);
      pointers.erase(t.fingerId);
    }
  }
}

void UISystem::BuildGeometry(UIGeometry& out) {
  UpdateLayout();
  out.Clear();
  static std::vector<Canvas*> roots;
  Canvas::RootCanvases(roots);
  for (Canvas* c : roots) {
    auto visit = [&](Graphic& g, GroupState group, bool, Vector4 clip) {
      RectTransform* rt = g.rectTransform();
      // A fully transparent group costs no geometry.
      if (!rt || group.alpha <= 0.0f) {
        return;
      }
      // The clip must be set before Populate, so that what the graphic adds falls under it.
      out.SetClip(clip);
      g.Populate(out, rt->localToScreen(), group.alpha);
    };
    Walk(c->gameObject(), GroupState{}, false, Vector4(0, 0, -1, -1), visit);
  }
  // Leaves the geometry unclipped for whatever is added after the walk.
  out.SetClip({0, 0, -1, -1});
}

void UISystem::Draw(RenderDevice& device) {
  // Kept between frames and cleared by BuildGeometry before it is filled again.
  static UIGeometry geometry;
  BuildGeometry(geometry);
  device.DrawUI(geometry.vertices(), geometry.batches());
}

}  // namespace engine
