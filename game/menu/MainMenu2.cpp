/*
 * Builds the main menu as one object tree in code and runs it. BuildScene creates the canvases,
 * panes, bars and popups and stores their pointers in the MainMenu2 component; Start then gives
 * the panes their ids, sets them up and shows the pane on top of the engine's menu stack. GotoPane
 * and Back change that stack and hand the old and new entry to SetPaneVisiability, which does the
 * fading and filling. The Popup methods fill a shared box and open it, with callbacks carrying the
 * answer. A chain of start prompts runs one after another from StartPromptChain.
 */
#include "game/menu/MainMenu2.h"

#include <algorithm>
#include <array>

#include "engine/app/SdlWindow.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "game/core/GameEngine.h"
#include "game/player/GameSettings.h"
#include "game/data/GDLevelPack.h"
#include "game/data/GDManager.h"
#include "game/data/GDTypes.h"
#include "game/core/LELevelScene.h"
#include "game/localisation/LocalisationManager.h"
#include "game/menu/MMBackgroundSceneLoader.h"
#include "game/menu/MMBars.h"
#include "game/menu/MMCreditsPane.h"
#include "game/menu/MMEmakiPane.h"
#include "game/menu/MMLanternPane.h"
#include "game/menu/MMLevelPackPane.h"
#include "game/menu/MMMusicManager.h"
#include "game/menu/MMPBoxes.h"
#include "game/menu/MMPDailyReward.h"
#include "game/menu/MMPLanguagePane.h"
#include "game/menu/MMPLanternUpgrade.h"
#include "game/menu/MMPLevelInfo.h"
#include "game/menu/MMPReward.h"
#include "game/menu/MMQuestListPane.h"
#include "game/menu/MMSettingPane.h"
#include "game/menu/MMStorePane.h"
#include "game/menu/MenuUI.h"
#include "game/player/PDManager.h"
#include "game/services/GameEngineAnalytic.h"
#include "game/ui/VRectTransform.h"

namespace ug {

// Set by Awake and cleared by OnDestroy, so it is null while no menu lives.
MainMenu2* MainMenu2::instance = nullptr;
// Seconds before a start prompt opens; the daily reward waits twice as long. A value of 0 opens it
// without a wait.
float MainMenu2::PromptDelay = 1.0f;

namespace {

using namespace MenuUI;
using engine::GameObject;
using engine::Vector2;

// The layout below and the Build calls of the panes derive from these: headings, list insets and
// the bar rectangles move with them.
constexpr float TopBarH = 84, BottomBarH = 120;
// Remote setting keys of the store page and the community help page.
constexpr const char* StoreUrlKey = "PlayStoreURL";

// May be null, so callers test it before use.
GameEngine* GE() { return GameEngine::Instance(); }

// A full-screen pane object with an alpha group. A pane with its own backdrop hides the
// grove behind it (only the main pane and the bars let it show), so its lists read
// clearly; the backdrop fades with the pane.
template <class T>
T* MakePane(const char* name, GameObject* parent, MainMenu2* menu, bool ownBackdrop = true) {
  GameObject* go = Rect(name, parent);
  RectOf(go)->Stretch();
  if (ownBackdrop) {
    GameObject* back = Panel("Backdrop", go, engine::Color(Backdrop.r, Backdrop.g, Backdrop.b, 0.96f));
    RectOf(back)->Stretch();
    // The backdrop is only paint; it must not take the taps meant for other elements.
    back->GetComponent<engine::Image>()->raycastTarget = false;
  }
  auto* group = go->AddComponent<engine::CanvasGroup>();
  // Invisible until the pane fades in.
  group->alpha = 0;
  T* pane = go->AddComponent<T>();
  pane->canvasG = group;
  // Set before the caller gets the pane, because Build may copy it, as the store pane does into
  // its items.
  pane->menu = menu;
  return pane;
}

// A pane heading under the top bar.
engine::Label* Heading(GameObject* pane, const char* name) {
  GameObject* h = Rect(name, pane);
  // Starts 8 below the top bar, at 84 + 8 = 92, and ends at 148.
  RectOf(h)->Place({0.5f, 1}, {500, 56}, {0, -TopBarH - 8}, {0.5f, 1});
  engine::Label* l = Text(h, "Text", 36);
  l->color = GoldText;
  return l;
}

// A scrolled list between the heading and the bottom bar; returns its content.
GameObject* ScrollList(GameObject* pane, engine::ScrollRect** scroller) {
  GameObject* view = Rect("Scroll", pane);
  // Leaves 84 + 72 = 156 at the top, just clear of the heading, and 126 at the bottom, 6 more than
  // the bar.
  RectOf(view)->Stretch(0, BottomBarH + 6, 0, TopBarH + 72);
  view->AddComponent<engine::Image>()->color = engine::Color(0, 0, 0, 0.001f);  // catches drags
  auto* scroll = view->AddComponent<engine::ScrollRect>();
  scroll->horizontal = false;
  scroll->movementType = engine::ScrollRect::MovementType::Clamped;
  GameObject* content = Rect("Content", view);
  RectOf(content)->Stretch();
  scroll->content = RectOf(content);
  // The out pointer is optional; the quest and challenge lists pass null.
  if (scroller) *scroller = scroll;
  return content;
}

// A popup frame: a dim full-screen root (it swallows taps) and a zooming box.
template <class T>
T* MakePopup(const char* name, GameObject* parent, Vector2 size, GameObject** boxOut, MainMenu2* menu) {
  GameObject* root = Rect(name, parent);
  RectOf(root)->Stretch();
  root->AddComponent<engine::Image>()->color = engine::Color(0, 0, 0, 0.55f);
  T* popup = root->AddComponent<T>();
  popup->menu = menu;
  GameObject* box = Panel("Box", root, PanelColour);
  RectOf(box)->Place({0.5f, 0.5f}, size);
  popup->vRT = AddZoom(box, 0.85f, 0.85f, 0.22f, false);
  // The root goes inactive only when the zoom-out has ended, so the closing animation is seen and
  // the dim layer holds until then.
  popup->vRT->onTransitionOutEnd += [root] { root->SetActive(false); };
  root->SetActive(false);
  *boxOut = box;
  return popup;
}

// The anchor also serves as the pivot: {1, 1} with the offset {-20, -60} puts the text's top right
// corner 20 left of and 60 below the parent's.
engine::Label* PlacedText(GameObject* parent, const char* name, Vector2 anchor, Vector2 size, Vector2 at, float textSize,
                          engine::TextAlignH align = engine::TextAlignH::Center) {
  GameObject* go = Rect(name, parent);
  RectOf(go)->Place(anchor, size, at, anchor);
  engine::Label* l = Text(go, "Text", textSize, align);
  return l;
}

// A null key leaves the label without a localised text. Buttons in AccentColour get dark text,
// found by comparing the colour, so a slightly different accent would keep the normal text colour.
engine::Button* PlacedButton(GameObject* parent, const char* name, Vector2 anchor, Vector2 size, Vector2 at,
                             engine::Color colour, float textSize, const char* key, std::function<void()> press) {
  engine::Label* l = nullptr;
  engine::Button* b = Button(name, parent, colour, textSize, std::move(press), &l);
  RectOf(&b->gameObject())->Place(anchor, size, at, anchor);
  if (key) MMLocalisedText::Bind(l, key);
  if (colour == AccentColour) l->color = DarkText;
  return b;
}

// A pane with a heading and one fixed message, for a MenuPane id that has no content of its own.
MMPlaceholderPane* PlaceholderPane(const char* name, GameObject* parent, MainMenu2* menu, const char* titleKey) {
  auto* p = MakePane<MMPlaceholderPane>(name, parent, menu);
  p->Title = Heading(&p->gameObject(), "Heading");
  MMLocalisedText::Bind(p->Title, titleKey);
  p->Info = PlacedText(&p->gameObject(), "Info", {0.5f, 0.5f}, {460, 200}, {0, 60}, 28);
  MMLocalisedText::Bind(p->Info, "~MenuNotYet");
  return p;
}

}  // namespace

// ---------------------------------------------------------------- building

void MainMenu2::BuildScene(engine::Scene&) {
  GameObject* root = GameObject::Create("MainMenu2");
  root->AddComponent<engine::RectTransform>();
  // The component is added before the panes and popups, since they take its pointer and the button
  // callbacks capture it.
  auto* menu = root->AddComponent<MainMenu2>();
  // The clips come from the engine; without one the music manager gets null.
  menu->MusicManager = MMMusicManager::Create(*GameObject::Create("MusicManager", &root->transform()),
                                              GE() ? &GE()->Clips() : nullptr);

  // ---- panes ----
  GameObject* paneCanvas = Canvas("PaneCanvas", root, 10);
  // One backdrop behind all panes, thinner at 0.78 than a pane's own 0.96, so the scene still
  // shows through on the main pane.
  GameObject* backdrop = Panel("Backdrop", paneCanvas, engine::Color(Backdrop.r, Backdrop.g, Backdrop.b, 0.78f));
  RectOf(backdrop)->Stretch();
  backdrop->GetComponent<engine::Image>()->raycastTarget = false;

  auto* main = MakePane<MMMainPane>("MainPane", paneCanvas, menu, false);
  menu->MainMenuPane = main;
  {
    GameObject* go = &main->gameObject();
    engine::Label* t = PlacedText(go, "Title", {0.5f, 1}, {500, 110}, {0, -70}, 60);
    t->text = "Ula's Grove";
    t->color = GoldText;
    // Makes a button, its MMButton with the type and a hidden badge for new content. The three
    // calls below step y by 130 for a height of 104, which leaves gaps of 26.
    auto bigButton = [&](const char* name, const char* key, float y, std::function<void()> press, NButton type) {
      engine::Button* b = PlacedButton(go, name, {0.5f, 0.5f}, {380, 104}, {0, y}, ButtonColour, 40, key, std::move(press));
      auto* mb = b->gameObject().AddComponent<MMButton>();
      mb->ButtonType = type;
      GameObject* badge = Panel("NewBadge", &b->gameObject(), AccentColour);
      RectOf(badge)->Place({1, 1}, {70, 30}, {10, 10}, {1, 1});
      engine::Label* nb = Text(badge, "Text", 18);
      nb->color = DarkText;
      MMLocalisedText::Bind(nb, "~MenuNew");
      mb->NewBadge = badge;
      badge->SetActive(false);
      return mb;
    };
    main->StoryButton = bigButton("StoryButton", "~MenuStory", 140, [menu] { menu->GotoStoryPane(); }, NButton::StoryTL);
    main->QuestButton = bigButton("QuestButton", "~MenuQuests", 10, [menu] { menu->GotoQuestLevelPane(); }, NButton::QuestTL);
    main->ChallengeButton = bigButton("ChallengeButton", "~MenuChallenges", -120,
                                      [menu] { menu->GotoChallengeLevelPane(); }, NButton::ChallengeTL);
    PlacedButton(go, "SettingsButton", {1, 1}, {150, 60}, {-16, -16}, MutedColour, 24, "~MenuSettings",
                 [menu] { menu->Goto(MenuPane::SettingPane); });
  }

  // Story, quest and challenge levels use the same pane type and set-up; what sets them apart is
  // the pack SetPaneVisiability gives them. The header gets no text key here, unlike in the list
  // panes.
  auto levelPane = [&](const char* name) {
    auto* p = MakePane<MMLevelPackPane>(name, paneCanvas, menu);
    p->Header = Heading(&p->gameObject(), "Header");
    p->ContentTransform = ScrollList(&p->gameObject(), &p->scroller);
    p->UnusedPool = Rect("UnusedPool", &p->gameObject());
    // Inactive, so anything parked under it is not drawn.
    p->UnusedPool->SetActive(false);
    p->RewardButton = PlacedButton(&p->gameObject(), "RewardButton", {1, 1}, {120, 52}, {-14, -TopBarH - 10},
                                   AccentColour, 22, "~MenuReward", [p] { p->OnViewReward(); });
    p->RewardButtonPFX = Panel("Glow", &p->RewardButton->gameObject(), engine::Color(1, 0.9f, 0.4f, 0.35f));
    // Negative insets let the glow reach 6 past the button on each side; it takes no taps, or it
    // would cover the button.
    RectOf(p->RewardButtonPFX)->Stretch(-6, -6, -6, -6);
    p->RewardButtonPFX->GetComponent<engine::Image>()->raycastTarget = false;
    return p;
  };
  menu->StoryLevelPane = levelPane("StoryLevelPane");
  menu->QuestLevelPane = levelPane("QuestLevelPane");
  menu->ChallengeLevelPane = levelPane("ChallengeLevelPane");

  auto listPane = [&](const char* name, const char* key) {
    auto* p = MakePane<MMQuestListPane>(name, paneCanvas, menu);
    p->Header = Heading(&p->gameObject(), "Header");
    MMLocalisedText::Bind(p->Header, key);
    p->ContentTransform = ScrollList(&p->gameObject(), nullptr);
    p->UnusedPool = Rect("UnusedPool", &p->gameObject());
    p->UnusedPool->SetActive(false);
    return p;
  };
  menu->QuestListPane = listPane("QuestListPane", "~MenuQuests");
  menu->ChallengeListPane = listPane("ChallengeListPane", "~MenuChallenges");

  menu->SettingPane = MakePane<MMSettingPane>("SettingPane", paneCanvas, menu);
  MMLocalisedText::Bind(Heading(&menu->SettingPane->gameObject(), "Heading"), "~MenuSettings");
  menu->SettingPane->Build(TopBarH);
  // Copied after Build, which creates the button.
  menu->FullscreenButton = menu->SettingPane->FullscreenButton;
  menu->CreditPane = MakePane<MMCreditsPane>("CreditPane", paneCanvas, menu);
  MMLocalisedText::Bind(Heading(&menu->CreditPane->gameObject(), "Heading"), "~MenuCredits");
  menu->CreditPane->Build(TopBarH);
  menu->EmakiPane = MakePane<MMEmakiPane>("EmakiPane", paneCanvas, menu);
  MMLocalisedText::Bind(Heading(&menu->EmakiPane->gameObject(), "Heading"), "~MenuCatalogue");
  menu->EmakiPane->Build(TopBarH);
  menu->StorePane = MakePane<MMStorePane>("StorePane", paneCanvas, menu);
  MMLocalisedText::Bind(Heading(&menu->StorePane->gameObject(), "Heading"), "~MenuStore");
  menu->StorePane->Build(TopBarH);
  menu->AchievementPane = PlaceholderPane("AchievementPane", paneCanvas, menu, "~MenuAchievements");

  // ---- bars ----
  GameObject* barCanvas = Canvas("BarCanvas", root, 20);
  // The bars are panes as well, so they fade by the same calls, but they have no backdrop, which
  // would hide the panes under their canvas.
  auto* top = MakePane<MMTopPane>("TopPane", barCanvas, menu, false);
  menu->TopPane = top;
  {
    GameObject* bar = Panel("Bar", &top->gameObject(), BarColour);
    RectOf(bar)->anchorMin = {0, 1};
    RectOf(bar)->anchorMax = {1, 1};
    // Anchored to both top corners, so the bar keeps the full width at any screen size and reaches
    // TopBarH down.
    RectOf(bar)->offsetMin = {0, -TopBarH};
    RectOf(bar)->offsetMax = {0, 0};
    top->ButtonBack = PlacedButton(&top->gameObject(), "ButtonBack", {0, 1}, {130, 64}, {10, -10}, ButtonColour, 26,
                                   "~MenuBack", [menu] { menu->Back(); });
  }
  auto* res = MakePane<MMTopResourcePane>("TopResourcePane", barCanvas, menu, false);
  menu->TopResourcePane = res;
  {
    GameObject* go = &res->gameObject();
    res->PaperAndGoldGO = Rect("PaperAndGold", go);
    // Ends 170 from the right, which clears the energy block: that one takes 8 + 160 = 168.
    RectOf(res->PaperAndGoldGO)->Place({1, 1}, {230, TopBarH}, {-170, 0}, {1, 1});
    GameObject* paper = Rect("Paper", res->PaperAndGoldGO);
    RectOf(paper)->Place({0, 0.5f}, {115, 60}, {0, 0}, {0, 0.5f});
    PlacedText(paper, "Icon", {0, 0.5f}, {36, 40}, {0, 0}, 28)->text = "<sprite=5>";
    GameObject* paperFig = Rect("Figure", paper);
    RectOf(paperFig)->Place({0, 0.5f}, {78, 50}, {36, 0}, {0, 0.5f});
    res->TextPaper = Text(paperFig, "Text", 24, engine::TextAlignH::Left);
    GameObject* gold = Rect("Gold", res->PaperAndGoldGO);
    RectOf(gold)->Place({0, 0.5f}, {115, 60}, {115, 0}, {0, 0.5f});
    PlacedText(gold, "Icon", {0, 0.5f}, {36, 40}, {0, 0}, 28)->text = "<sprite=2>";
    GameObject* goldFig = Rect("Figure", gold);
    RectOf(goldFig)->Place({0, 0.5f}, {78, 50}, {36, 0}, {0, 0.5f});
    res->TextGold = Text(goldFig, "Text", 24, engine::TextAlignH::Left);
    res->EnergyGO = Rect("Energy", go);
    RectOf(res->EnergyGO)->Place({1, 1}, {160, TopBarH}, {-8, 0}, {1, 1});
    res->EnergyTopupButton = Button("EnergyTopup", res->EnergyGO, engine::Color(0.2f, 0.36f, 0.26f, 1), 20,
                                    [menu] { menu->Popup_EnergyTopup(); });
    RectOf(&res->EnergyTopupButton->gameObject())->Stretch(0, 8, 0, 8);
    // The button lies under the whole energy block; its own label is turned off because the icon,
    // figure, timer and plus sign take its place.
    LabelOf(res->EnergyTopupButton)->gameObject().SetActive(false);
    PlacedText(res->EnergyGO, "Icon", {0, 0.5f}, {36, 40}, {6, 6}, 28)->text = "<sprite=4>";
    GameObject* fig = Rect("Figure", res->EnergyGO);
    RectOf(fig)->Place({0, 0.5f}, {70, 40}, {42, 8}, {0, 0.5f});
    res->TextEnergy = Text(fig, "Text", 26, engine::TextAlignH::Left);
    GameObject* timer = Rect("Timer", res->EnergyGO);
    RectOf(timer)->Place({0, 0}, {110, 24}, {42, 10}, {0, 0});
    res->TextEnergyTimer = Text(timer, "Text", 18, engine::TextAlignH::Left);
    res->TextEnergyTimer->color = engine::Color(0.7f, 0.85f, 0.72f, 1);
    PlacedText(res->EnergyGO, "Plus", {1, 0.5f}, {30, 40}, {-6, 6}, 30)->text = '+';
  }
  auto* bottom = MakePane<MMBottomPane>("BottomPane", barCanvas, menu, false);
  menu->BottomPane = bottom;
  {
    GameObject* bar = Panel("Bar", &bottom->gameObject(), BarColour);
    RectOf(bar)->anchorMin = {0, 0};
    RectOf(bar)->anchorMax = {1, 0};
    RectOf(bar)->offsetMin = {0, 0};
    RectOf(bar)->offsetMax = {0, BottomBarH};
    // Slot i starts at 10 + 132 * i and is 122 wide, so slot 3 runs from 406 to 528. Only a type
    // other than None gets a badge; for the others NewBadge is not assigned.
    auto slot = [&](const char* name, int i, const char* key, std::function<void()> press, NButton type) {
      engine::Button* b = PlacedButton(&bottom->gameObject(), name, {0, 0}, {122, 92}, {10 + i * 132.0f, 14},
                                       ButtonColour, 22, key, std::move(press));
      auto* mb = b->gameObject().AddComponent<MMButton>();
      mb->ButtonType = type;
      if (type != NButton::None) {
        GameObject* badge = Panel("NewBadge", &b->gameObject(), AccentColour);
        RectOf(badge)->Place({1, 1}, {26, 26}, {6, 6}, {1, 1});
        mb->NewBadge = badge;
        badge->SetActive(false);
      }
      return b;
    };
    bottom->BtnEmaki = slot("BtnEmaki", 0, "~MenuCatalogue", [menu] { menu->Goto(MenuPane::EmakiPane); }, NButton::EmakiTL);
    bottom->BtnStore = slot("BtnStore", 1, "~MenuStore", [menu] { menu->Goto(MenuPane::StorePane); }, NButton::StoreTL);
    // Shares slot 1 with BtnStore, so the two lie on top of each other and are alternatives: this
    // one only says that the store is not available.
    bottom->BtnStoreDummy = slot("BtnStoreDummy", 1, "~MenuStore", [menu] { menu->Popup_DummyStore(); }, NButton::None);
    bottom->BtnLantern = slot("BtnLantern", 2, "~MenuLanterns", [menu] { menu->Popup_LanternEquipNull(); },
                              NButton::LanternTL);
    bottom->BtnDailyReward = slot("BtnDailyReward", 3, "~MenuDaily", [menu] { menu->Popup_DailyReward(); }, NButton::None);
    bottom->DailyRewardBadge = Panel("Badge", &bottom->BtnDailyReward->gameObject(), AccentColour);
    RectOf(bottom->DailyRewardBadge)->Place({1, 1}, {26, 26}, {6, 6}, {1, 1});
  }
  GameObject* heeeck = Panel("HeeeckImg", barCanvas, engine::Color(1, 0, 0, 1));
  RectOf(heeeck)->Place({0, 0}, {16, 16}, {4, BottomBarH + 4}, {0, 0});
  menu->HeeeckImg = heeeck->GetComponent<engine::Image>();
  // Stays off until Start has asked the engine for a colour.
  heeeck->SetActive(false);

  // ---- background ----
  {
    GameObject* cover = Panel("BackgroundCover", paneCanvas, Backdrop);
    RectOf(cover)->Stretch();
    cover->GetComponent<engine::Image>()->raycastTarget = false;
    // Made last, the cover would lie over every pane; index 1 moves it just above the shared
    // backdrop and below the panes.
    cover->transform().SetSiblingIndex(1);
    GameObject* progress = Panel("BackgroundProgress", barCanvas, AccentColour);
    RectOf(progress)->Place({0.5f, 0}, {540, 4}, {0, BottomBarH}, {0.5f, 0});
    auto* bar = progress->GetComponent<engine::Image>();
    bar->type = engine::Image::Type::Filled;
    // A filled image is drawn as far as fillAmount says, so the line starts empty.
    bar->fillAmount = 0;
    bar->raycastTarget = false;
    menu->BackgroundLoader = root->AddComponent<MMBackgroundSceneLoader>();
    menu->BackgroundLoader->Cover = cover->GetComponent<engine::Image>();
    menu->BackgroundLoader->ProgressBar = bar;
  }

  // ---- popups ----
  GameObject* popupCanvas = Canvas("PopupCanvas", root, 30);
  // The order of creation in this canvas is the order of stacking: the confirm and OK boxes are
  // made last, so that they open over the popups that ask for them.
  menu->DailyRewardPopup = MMPDailyReward::Create(popupCanvas, menu);
  // Reused by the popups made with MakePopup below; each call points it at its own box.
  GameObject* box = nullptr;
  {
    auto* li = MakePopup<MMPLevelInfo>("LevelInfoPopUp", popupCanvas, {500, 800}, &box, menu);
    menu->LevelInfoPopUp = li;
    li->info = PlacedText(box, "Info", {0.5f, 1}, {460, 40}, {0, -18}, 24);
    li->info->color = engine::Color(0.75f, 0.85f, 0.78f, 1);
    li->title = PlacedText(box, "Title", {0.5f, 1}, {460, 60}, {0, -56}, 38);
    li->title->color = GoldText;
    li->Stats = Rect("Stats", box);
    RectOf(li->Stats)->Place({0.5f, 1}, {460, 380}, {0, -124}, {0.5f, 1});
    GameObject* stars = Rect("Stars", li->Stats);
    RectOf(stars)->Place({0.5f, 1}, {180, 56}, {0, 0}, {0.5f, 1});
    for (int i = 0; i < 3; ++i) {
      GameObject* s = Rect("Star", stars);
      RectOf(s)->Place({0, 0.5f}, {60, 56}, {i * 60.0f, 0}, {0, 0.5f});
      li->StarImg[i] = Star(s, "Glyph", 50);
    }
    li->StatsHeading = PlacedText(li->Stats, "Heading", {0, 1}, {250, 320}, {20, -60}, 22, engine::TextAlignH::Left);
    li->StatsHeading->alignV = engine::TextAlignV::Top;
    li->StatsData = PlacedText(li->Stats, "Data", {1, 1}, {170, 320}, {-20, -60}, 22, engine::TextAlignH::Right);
    li->StatsData->alignV = engine::TextAlignV::Top;
    li->LanternHeading = PlacedText(box, "LanternsHeading", {0.5f, 0}, {460, 30}, {0, 250}, 22);
    MMLocalisedText::Bind(li->LanternHeading, "~MenuLanternsTaken");
    li->Description = PlacedText(box, "Description", {0.5f, 1}, {440, 200}, {0, -140}, 26);
    li->Description->color = engine::Color(0.85f, 0.9f, 0.86f, 1);
    for (int i = 0; i < MMPLevelInfo::SlotCount; ++i) {
      GameObject* s = Panel("LanternSlot", box, MutedColour);
      // Centred on the third slot: (i - 2) * 92 gives -184, -92, 0, 92 and 184 for i from 0 to 4.
      RectOf(s)->Place({0.5f, 0}, {84, 84}, {(i - 2) * 92.0f, 160}, {0.5f, 0});
      li->LanternImage[i] = s->GetComponent<engine::Image>();
      li->LanternLabel[i] = Text(s, "Name", 16);
      li->LanternLabel[i]->wrap = true;
      li->LanternLabel[i]->color = DarkText;
      // A tap on whichever slot opens the same equip view; the slot number is not passed on.
      s->AddComponent<engine::Button>()->onClick += [li] { li->OnShowLanternEquip(); };
    }
    li->RefusalText = PlacedText(box, "Refusal", {0, 0}, {300, 44}, {20, 112}, 24, engine::TextAlignH::Left);
    li->RefusalText->color = engine::Color(1, 0.55f, 0.45f, 1);
    li->ButtonTopUp = PlacedButton(box, "TopUp", {0.5f, 0}, {200, 50}, {0, 110}, AccentColour, 22, "~MenuTopUp",
                                   [menu] { menu->Popup_EnergyTopup(); });
    // Replaces the centred place given just above; the last Place call counts.
    RectOf(&li->ButtonTopUp->gameObject())->Place({1, 0}, {140, 44}, {-14, 112}, {1, 0});
    li->ButtonCancel = PlacedButton(box, "Cancel", {0.5f, 0}, {200, 80}, {-112, 20}, MutedColour, 30, "~MenuCancel",
                                    [li] { li->OnCancel(); });
    engine::Label* startLabel = nullptr;
    // Made with Button and not PlacedButton, because the label must be lifted by 24 to make room
    // for the energy cost under it.
    li->ButtonOk = Button("Start", box, AccentColour, 32, [li] { li->OnOk(); }, &startLabel);
    RectOf(&li->ButtonOk->gameObject())->Place({0.5f, 0}, {200, 80}, {112, 20}, {0.5f, 0});
    startLabel->color = DarkText;
    RectOf(&startLabel->gameObject())->Stretch(0, 24, 0, 0);
    MMLocalisedText::Bind(startLabel, "~MenuStart");
    GameObject* cost = Rect("Cost", &li->ButtonOk->gameObject());
    RectOf(cost)->Place({0.5f, 0}, {180, 28}, {0, 4}, {0.5f, 0});
    li->ButtonOkEnergyReq = Text(cost, "Text", 22);
    li->ButtonOkEnergyReq->color = DarkText;
  }
  // Over the level info (which opens it) and under the boxes it opens.
  menu->LanternPopup = MMLanternPane::Create(popupCanvas, menu);
  menu->LanternUpgradePopUp = MMPLanternUpgrade::Create(popupCanvas, menu);
  {
    auto* rw = MakePopup<MMPReward>("RewardPopUp", popupCanvas, {460, 560}, &box, menu);
    menu->RewardPopUp = rw;
    rw->Title = PlacedText(box, "Title", {0.5f, 1}, {420, 60}, {0, -20}, 36);
    rw->Title->color = GoldText;
    rw->RequirementText = PlacedText(box, "Requirement", {0.5f, 1}, {420, 34}, {0, -84}, 22);
    MMLocalisedText::Bind(rw->RequirementText, "~MenuRequirement");
    GameObject* stars = Rect("Stars", box);
    RectOf(stars)->Place({0.5f, 1}, {150, 50}, {0, -120}, {0.5f, 1});
    for (int i = 0; i < 3; ++i) {
      GameObject* s = Rect("Star", stars);
      RectOf(s)->Place({0, 0.5f}, {50, 50}, {i * 50.0f, 0}, {0, 0.5f});
      rw->StarImg[i] = Star(s, "Glyph", 42);
    }
    rw->RewardPFX = Panel("Glow", box, engine::Color(1, 0.85f, 0.4f, 0.25f));
    RectOf(rw->RewardPFX)->Place({0.5f, 0.5f}, {300, 200}, {0, -10});
    rw->RewardPFX->GetComponent<engine::Image>()->raycastTarget = false;
    // The paper and gold, energy and lantern groups share the centre of the box, so only one of
    // them can be read at a time.
    rw->PaperGoldGroup = Rect("PaperGold", box);
    RectOf(rw->PaperGoldGroup)->Place({0.5f, 0.5f}, {400, 200}, {0, -10});
    rw->pgDescPaperGold = Text(rw->PaperGoldGroup, "Text", 40);
    rw->pgPaperIcon = Rect("PaperIcon", rw->PaperGoldGroup);
    RectOf(rw->pgPaperIcon)->Place({0.5f, 1}, {1, 1});
    rw->pgGoldIcon = Rect("GoldIcon", rw->PaperGoldGroup);
    RectOf(rw->pgGoldIcon)->Place({0.5f, 1}, {1, 1});
    rw->EnergyGroup = Rect("Energy", box);
    RectOf(rw->EnergyGroup)->Place({0.5f, 0.5f}, {400, 200}, {0, -10});
    rw->egDesc = Text(rw->EnergyGroup, "Text", 30);
    rw->LanternGroup = Rect("Lantern", box);
    RectOf(rw->LanternGroup)->Place({0.5f, 0.5f}, {400, 220}, {0, -10});
    rw->lgImage = Panel("Image", rw->LanternGroup, GoldText)->GetComponent<engine::Image>();
    RectOf(&rw->lgImage->gameObject())->Place({0.5f, 1}, {70, 70}, {0, 0}, {0.5f, 1});
    rw->lgDescName = PlacedText(rw->LanternGroup, "Name", {0.5f, 1}, {400, 44}, {0, -76}, 30);
    rw->lgDescStats = PlacedText(rw->LanternGroup, "Stats", {0.5f, 1}, {400, 96}, {0, -122}, 20);
    rw->ButtonClaim = PlacedButton(box, "Claim", {0.5f, 0}, {220, 80}, {0, 24}, AccentColour, 32, "~MenuClaim",
                                   [rw] { rw->OnClaimButton(); });
    // Lies exactly where Claim lies, so the two are alternatives.
    rw->ButtonClose = PlacedButton(box, "Close", {0.5f, 0}, {220, 80}, {0, 24}, MutedColour, 30, "~MenuClose",
                                   [rw] { rw->OnCloseButton(); });
  }
  GameObject* splashLayer = Rect("LanguageLayer", popupCanvas);
  RectOf(splashLayer)->Stretch();
  menu->LanguagePane = MMPLanguagePane::Create(splashLayer);
  // Create takes only the layer, so the menu pointer is set by hand.
  menu->LanguagePane->menu = menu;
  {
    auto* cb = MakePopup<MMPConfirmBox>("ConfirmPopUp", popupCanvas, {470, 480}, &box, menu);
    menu->ConfirmPopUp = cb;
    cb->Title = PlacedText(box, "Title", {0.5f, 1}, {430, 60}, {0, -20}, 32);
    cb->Title->color = GoldText;
    cb->Info1 = PlacedText(box, "Info1", {0.5f, 1}, {430, 150}, {0, -90}, 26);
    cb->Info2 = PlacedText(box, "Info2", {0.5f, 1}, {430, 110}, {0, -246}, 26);
    cb->Info3Scroller = Rect("Info3", box);
    RectOf(cb->Info3Scroller)->Place({0.5f, 1}, {430, 260}, {0, -90}, {0.5f, 1});
    cb->Info3 = Text(cb->Info3Scroller, "Text", 20, engine::TextAlignH::Left, engine::TextAlignV::Top);
    cb->ButtonCancel = PlacedButton(box, "Cancel", {0.5f, 0}, {190, 78}, {-105, 22}, MutedColour, 28, "~MenuCancel",
                                    [cb] { cb->onButtonCancel(); });
    cb->ButtonApply = PlacedButton(box, "Apply", {0.5f, 0}, {190, 78}, {105, 22}, AccentColour, 30, "~MenuOK",
                                   [cb] { cb->onButtonAccept(); });
  }
  {
    auto* ok = MakePopup<MMPOkBox>("OkPopUp", popupCanvas, {470, 420}, &box, menu);
    menu->OkPopUp = ok;
    ok->Title = PlacedText(box, "Title", {0.5f, 1}, {430, 60}, {0, -20}, 32);
    ok->Title->color = GoldText;
    ok->Info1 = PlacedText(box, "Info1", {0.5f, 1}, {430, 140}, {0, -90}, 26);
    ok->Info2 = PlacedText(box, "Info2", {0.5f, 1}, {430, 70}, {0, -236}, 24);
    ok->ButtonOk = PlacedButton(box, "Ok", {0.5f, 0}, {220, 78}, {0, 22}, AccentColour, 30, "~MenuOK",
                                [ok] { ok->OnOkButton(); });
  }

  // ---- input blocker ----
  GameObject* blockerCanvas = Canvas("BlockerCanvas", root, 40);
  // An invisible image over everything (order 40): while active it takes the taps. It is not
  // switched off here, so input is blocked until a pane is shown.
  menu->InputBlocker = Panel("InputBlocker", blockerCanvas, engine::Color(0, 0, 0, 0));
  RectOf(menu->InputBlocker)->Stretch();
}

// ---------------------------------------------------------------- life

void MainMenu2::Awake() {
  // A second menu leaves instance as it is, and its Start then returns early because instance is
  // another object.
  if (instance && instance != this) {
    engine::LogError("You can't Initialise MainMenu2 twice!!");
    return;
  }
  instance = this;
}

void MainMenu2::OnDestroy() {
  // The listener captures this, so it must go before the object does. A token of 0 means Start did
  // not get as far as adding it.
  if (languageToken_) LocalisationManager::RemoveLanguageChanged(languageToken_);
  languageToken_ = 0;
  if (instance == this) instance = nullptr;
}

// The order matters: ids and set-up come before the first SetPaneVisiability, and the panes and
// bars are switched off before that call turns on the ones it needs.
void MainMenu2::Start() {
  if (instance != this) return;
  GameEngine* ge = GE();
  // Leaving here keeps menuStack null; CurrentPane then reports None, and GotoPane and Back do
  // nothing.
  if (!ge || !ge->IsInitialised()) {
    engine::LogError("MainMenu2: the game has not started; run from the splash screen");
    return;
  }
  // 1. No trunk damage glow in the menu.
  if (GameEngineEffects::SetGlobalFloat) GameEngineEffects::SetGlobalFloat("_Damage", 0);
  // 2. The engine's stack.
  menuStack = &ge->MenuStack();
  // 3. Pane ids.
  MainMenuPane->pane = MenuPane::MainMenuPane;
  SettingPane->pane = MenuPane::SettingPane;
  CreditPane->pane = MenuPane::CreditPane;
  StoryLevelPane->pane = MenuPane::StoryLevelPane;
  QuestListPane->pane = MenuPane::QuestListPane;
  QuestLevelPane->pane = MenuPane::QuestLevelPane;
  ChallengeListPane->pane = MenuPane::ChallengeListPane;
  ChallengeLevelPane->pane = MenuPane::ChallengeLevelPane;
  EmakiPane->pane = MenuPane::EmakiPane;
  StorePane->pane = MenuPane::StorePane;
  AchievementPane->pane = MenuPane::AchievementPane;
  // 4. Popups start hidden.
  for (MMPopup* p : std::initializer_list<MMPopup*>{LanguagePane, LevelInfoPopUp, RewardPopUp, ConfirmPopUp, OkPopUp,
                                                     DailyRewardPopup, LanternPopup, LanternUpgradePopUp})
    p->gameObject().SetActive(false);
  // 5. Curves and pane set-up.
  MMTopResourcePane::LoadCurves();
  MMPLevelInfo::LoadCurves();
  // Set-up runs while the panes are still active; step 7 turns them off afterwards.
  for (MMPane* p : std::initializer_list<MMPane*>{MainMenuPane, SettingPane, CreditPane, StoryLevelPane, QuestListPane,
                                                   QuestLevelPane, ChallengeListPane, ChallengeLevelPane, EmakiPane,
                                                   StorePane, AchievementPane, TopPane, TopResourcePane, BottomPane})
    p->InitAfterStartup();
  DailyRewardPopup->InitAfterStartup();
  LanternPopup->InitAfterStartup();
  // 6. Language changes re-text the level info and every pane.
  LanguagePane->LanguageChangeNotificator.Add([this] { LevelInfoPopUp->LanguageChanged(); });
  // Objects that are inactive at that moment are passed over. The token is kept for OnDestroy.
  languageToken_ = LocalisationManager::AddLanguageChanged([this](const FontAsset&) {
    for (MMPane* p : std::initializer_list<MMPane*>{StoryLevelPane, QuestLevelPane, ChallengeLevelPane, QuestListPane,
                                                     ChallengeListPane, EmakiPane})
      if (p->gameObject().activeSelf()) p->LanguageChanged();
    for (MMPopup* p : std::initializer_list<MMPopup*>{LanternPopup, LanternUpgradePopUp})
      if (p->gameObject().activeSelf()) p->LanguageChanged();
  });
  // 7. Every pane and bar off; input blocked until the first pane is in.
  for (MMPane* p : std::initializer_list<MMPane*>{MainMenuPane, SettingPane, CreditPane, StoryLevelPane, QuestListPane,
                                                   QuestLevelPane, ChallengeListPane, ChallengeLevelPane, EmakiPane,
                                                   StorePane, AchievementPane, TopPane, TopResourcePane, BottomPane})
    p->gameObject().SetActive(false);
  BlockUI(true);
  // 8. The pane the stack stands on (the one that started a level, on the way back).
  SetPaneVisiability(nullptr, menuStack->Current());
  // 9. Sound and notifications.
  ge->EnableNormalGameSnapShoot();
  if (MusicManager) MusicManager->StartThemeMusic();
  ge->RegisterForNotification();
  // 10. Prompts.
  StartPromptChain();
  // 11. Tamper marker.
  if (HeeeckImg) {
    // An empty result means no marker; a colour both tints and shows it.
    const auto colour = ge->CheckAndApplyHeeecked();
    if (colour) HeeeckImg->color = *colour;
    HeeeckImg->gameObject().SetActive(colour.has_value());
  }
}

// ---------------------------------------------------------------- navigation

MMPane* MainMenu2::GetMMPane(MenuPane pane) const {
  // Null for None and for LanternPane, which is a popup and has no pane object; SetPaneVisiability
  // handles that case.
  switch (pane) {
    case MenuPane::MainMenuPane: return MainMenuPane;
    case MenuPane::SettingPane: return SettingPane;
    case MenuPane::CreditPane: return CreditPane;
    case MenuPane::StoryLevelPane: return StoryLevelPane;
    case MenuPane::QuestListPane: return QuestListPane;
    case MenuPane::QuestLevelPane: return QuestLevelPane;
    case MenuPane::ChallengeListPane: return ChallengeListPane;
    case MenuPane::ChallengeLevelPane: return ChallengeLevelPane;
    case MenuPane::EmakiPane: return EmakiPane;
    case MenuPane::StorePane: return StorePane;
    case MenuPane::AchievementPane: return AchievementPane;
    default: return nullptr;
  }
}

// HideTopResourcePaneIfRequire names the same three panes by itself, so change both together.
bool MainMenu2::ShouldTopResourcePaneBeActive(MenuPane pane) {
  return pane != MenuPane::MainMenuPane && pane != MenuPane::EmakiPane && pane != MenuPane::SettingPane;
}

MenuPane MainMenu2::CurrentPane() const { return menuStack ? menuStack->Current().pane : MenuPane::None; }

void MainMenu2::GotoPane(MenuPane pane, int32_t levelPackId) {
  if (!menuStack) return;
  // Copied before Push, because Current stands for the new entry afterwards.
  const MenuPaneInfo from = menuStack->Current();
  menuStack->Push(pane, levelPackId);
  SetPaneVisiability(&from, menuStack->Current());
}

void MainMenu2::Back() {
  if (!menuStack) return;
  const MenuPaneInfo from = menuStack->Current();
  // Leaving the settings saves once more, on top of the saves the pane's setters make.
  if (from.pane == MenuPane::SettingPane) {
    if (GameSettings* s = GameSettings::Instance()) s->Save();
  }
  menuStack->Pop();
  SetPaneVisiability(&from, menuStack->Current());
}

// Start passes null as thisP, as there is no pane to fade out yet. The order is: block input, fade
// out, fill the new pane, fade it in, then the bottom and resource bars.
void MainMenu2::SetPaneVisiability(const MenuPaneInfo* thisP, const MenuPaneInfo& nextPIn) {
  MenuPaneInfo nextP = nextPIn;
  // An entry of None is treated as the main pane.
  if (nextP.pane == MenuPane::None) nextP = {MenuPane::MainMenuPane, -1};
  GameEngine* ge = GE();
  // 1. Panes.
  BlockUI(true);
  MMPane* fromPane = thisP ? GetMMPane(thisP->pane) : nullptr;
  MMPane* toPane = GetMMPane(nextP.pane);
  // Moving within the same pane, say from one quest pack to another, only refills it.
  if (fromPane && fromPane != toPane) fromPane->FadeOut();
  PlayScreenTransition();
  // 2. Top bar.
  const bool toMain = nextP.pane == MenuPane::MainMenuPane;
  // True when the bottom bar has been handled here, so step 4 leaves it alone. That happens only
  // when the menu starts on the main pane.
  bool barsDone = false;
  if (!toMain) {
    TopPane->FadeIn(false);
    // The amounts are checked before the resource bar fades in below.
    TopResourcePane->CheckForPaperAndGoldChanges();
  } else if (thisP) {
    if (TopPane->gameObject().activeSelf()) TopPane->FadeOut();
  } else {
    BottomPane->FadeIn(false);
    barsDone = true;
  }
  // 3. Fill the new pane.
  if (ge && ge->Data()) {
    const GDManager& gd = *ge->Data();
    switch (nextP.pane) {
      case MenuPane::StoryLevelPane: StoryLevelPane->SetLevelPack(&gd.GetStoryLevelPack()); break;
      case MenuPane::QuestListPane: QuestListPane->SetLevelPack(&gd.GetQuestList()); break;
      case MenuPane::ChallengeListPane: ChallengeListPane->SetLevelPack(&gd.GetChallengeList()); break;
      // Quest and challenge packs are found by the id on the stack; the story has a single pack
      // and needs none.
      case MenuPane::QuestLevelPane: QuestLevelPane->SetLevelPack(gd.GetLevelPack(nextP.levelPackId)); break;
      case MenuPane::ChallengeLevelPane: ChallengeLevelPane->SetLevelPack(gd.GetLevelPack(nextP.levelPackId)); break;
      case MenuPane::LanternPane:
        if (MusicManager) MusicManager->RequestMusic();
        break;
      default: break;
    }
  }
  if (toPane) {
    // The block from step 1 stays on in this branch, as the pane is still coming in.
    toPane->FadeIn(true);
  } else {
    // An id without a pane object (the lantern pane is a popup): nothing to wait for.
    BlockUI(false);
  }
  if (!barsDone) {
    // 4. Bottom bar.
    switch (nextP.pane) {
      case MenuPane::SettingPane:
      case MenuPane::CreditPane:
      case MenuPane::LanternPane:
      case MenuPane::EmakiPane:
      case MenuPane::StorePane:
        if (BottomPane->gameObject().activeSelf()) BottomPane->FadeOut();
        break;
      default: BottomPane->FadeIn(false); break;
    }
  }
  // 5. Resource bar.
  if (ShouldTopResourcePaneBeActive(nextP.pane)) {
    TopResourcePane->FadeIn(false);
  } else if (TopResourcePane->gameObject().activeSelf()) {
    TopResourcePane->FadeOut();
  }
}

// Starts a level: the choice goes into player data and onto the stack, the data is saved, and only
// then is the level loaded. Without an engine, game data or player the call does nothing.
void MainMenu2::GotoLevel(const GDLevelItem& gdli) {
  GameEngine* ge = GE();
  if (!ge || !ge->Data() || !ge->Player()) return;
  const GDLevelPack* pack = ge->Data()->GetLevelPack(gdli.ParentId);
  if (!pack) {
    engine::LogError("MainMenu2: level " + std::to_string(gdli.UniqueId()) + " has no pack");
    return;
  }
  PDPack& pd = ge->Player()->GetData();
  pd.SetActiveLevel(*pack, gdli);
  // Tells the stack which level was started, next to the pane that Start returns to.
  menuStack->SetCurrentLevel(&gdli);
  std::array<int, 5> ids{-1, -1, -1, -1, -1};
  pd.Slot.GetLanterns(ids[0], ids[1], ids[2], ids[3], ids[4]);
  // Sorted so that the report does not depend on slot order: a lantern in slot 0 and four empty
  // slots give -1, -1, -1, -1, id. This is a copy; the slots stay as they are.
  std::sort(ids.begin(), ids.end());
  GameEngineAnalytic::LevelLaunched(pd.GetActiveLevel().LevelUName(), ids);
  // The energy just spent is kept even if the game stops inside the level.
  ge->Player()->Save();
  // The scenes are registered with the world before the load is asked for.
  LELevelScene::RegisterLevelScenes(world(), *ge->Data(), ge->LevelSession());
  ge->LoadLevel(gdli);
}

// ---------------------------------------------------------------- popups

void MainMenu2::Popup_LevelInfo(const GDLevelItem& li) {
  // Filled first, then shown, so the box does not open with the text of the last level.
  LevelInfoPopUp->SetLevelInfo(li);
  LevelInfoPopUp->ShowPopup();
}

void MainMenu2::Popup_Reward(int32_t rType, int32_t rCode1, int32_t rCode2, int32_t cond, int32_t condV, bool claimed,
                             bool canClaim, std::function<void()> callback, int32_t questId) {
  RewardPopUp->InitAndShow(rType, rCode1, rCode2, cond, condV, claimed, canClaim, std::move(callback), questId);
}

void MainMenu2::Popup_Info(const std::string& title, const std::string& info1, const std::string& info2,
                           std::function<void()> callback, bool useEnFont) {
  // There is one OK box for all messages, so a new message takes over the box of one that is still
  // open.
  OkPopUp->Init(title, info1, info2, std::move(callback), useEnFont);
  OkPopUp->ShowPopup();
}

void MainMenu2::Popup_Confirm(const std::string& title, const std::string& info1, const std::string& info2,
                              std::function<void()> accept, std::function<void()> cancel, bool useEnFont) {
  ConfirmPopUp->Init(title, info1, info2, std::move(accept), std::move(cancel), useEnFont);
  ConfirmPopUp->ShowPopup();
}

void MainMenu2::Popup_ExchangeG2P(int32_t goldReq, int32_t paperAmt, std::function<void()> accept,
                                  std::function<void()> cancel) {
  // Grouped by thousands, so 2625 reads 2,625.
  const std::string gold = engine::StringFormat("{0:N0}", goldReq), paper = engine::StringFormat("{0:N0}", paperAmt);
  Popup_Confirm(Tr("~ExchangeG2PTitle"), TrF("~ExchangeG2P", gold, paper), "", std::move(accept), std::move(cancel));
}

// Asks before refilling energy. When no refill is possible, an information box gives the limits
// and no price.
void MainMenu2::Popup_EnergyTopup() {
  PDPack* pd = PlayerData();
  if (!pd) return;
  PDEnergyPack& e = pd->Energy;
  const std::string limits = TrF("~ExchangeG2EDetail2", e.MaxEnergy, e.RechargeRate);
  // CanTopUp belongs to the resource bar and works on its energy pointer, which is filled in here
  // if the bar has none yet.
  if (TopResourcePane->pdEnergy == nullptr) TopResourcePane->pdEnergy = &e;
  if (!TopResourcePane->CanTopUp()) {
    Popup_Info(Tr("~ExchangeG2E"), limits, "", {});
    return;
  }
  const int32_t price = e.GoldRequiredForTopup();
  Popup_Confirm(Tr("~ExchangeG2E"), limits, TrF("~ExchangeG2EDetail1", price), [this] {
    // Player data is fetched again, because the answer comes after this method has returned.
    PDPack* p = PlayerData();
    if (!p) return;
    // The energy may have recharged a little while the box was open: the price now.
    const int32_t paid = p->Energy.GoldRequiredForTopup();
    // The price is read before this call, since it follows the missing energy and a refill would
    // change it. On false nothing is saved or reported, and the gold figure shakes.
    if (p->TopupEnergyWithGold(true)) {
      TopResourcePane->UpdateEnergyUINow();
      UpdateEnergyPaperGold();
      GameEngineAnalytic::GoldToEnergy(paid, false);
      if (PDManager* pdm = PlayerManager()) pdm->Save();
      PlayConfirm();
      // An open level info is set again from its own level, so that it reflects the new energy.
      if (LevelInfoPopUp->IsOpen() && LevelInfoPopUp->theLevelItem) LevelInfoPopUp->SetLevelInfo(*LevelInfoPopUp->theLevelItem);
      if (StorePane->gameObject().activeSelf()) StorePane->UpdateExchangeButtons();
    } else {
      PlayDenied();
      Popup_Info(Tr("~ExchangeG2E"), Tr("~NEGold"), "", {});
      TopResourcePane->ShakeGold();
    }
  }, {});
}

void MainMenu2::Popup_DummyStore() { Popup_Info(Tr("~MenuStore"), Tr("~StoreNotAvailable"), "", {}); }

void MainMenu2::Popup_Language() { LanguagePane->Show(true); }

void MainMenu2::ShowNotYet(const std::string& what) { Popup_Info(Tr(what), Tr("~MenuNotYet"), "", {}); }

void MainMenu2::Popup_LanternEquip(std::function<void()> closeEvent) {
  PlayScreenTransition();
  LanternPopup->Init(std::move(closeEvent));
}

void MainMenu2::Popup_LanternUnlock(PDGDLanternItem& li, MMLanternInventoryItem* mmlii) {
  // Without base data or an item to answer to, no box opens.
  if (!li.gdData || !mmlii) return;
  const GDLanternItem& gd = *li.gdData;
  std::string ask;
  switch (static_cast<LanternUpgradeType>(gd.UpgradeRequiredType)) {
    case LanternUpgradeType::Paper: ask = TrF("~LanternUnlockPaper", gd.UpgradeMin); break;
    case LanternUpgradeType::Gold: ask = TrF("~LanternUnlockGold", gd.UpgradeMin); break;
    // Values other than Paper and Gold get the advert text.
    default: ask = Tr("~LanternUnlockAds"); break;
  }
  const LocalisationManager* loc = LocalisationManager::instance;
  // Both answers call back into the inventory item, so it has to live until the box is closed.
  // Without a localisation manager the name stays empty.
  Popup_Confirm(Tr("~LanternUnlockTitle"), loc ? loc->GetText(gd.Id) : "", ask, [mmlii] { mmlii->UnlockLanternAccept(); },
                [mmlii] { mmlii->UnlockLanternCancel(); });
}

void MainMenu2::Popup_LanternUpgrade(PDGDLanternItem& li, MMLanternInventoryItem* mmlii) {
  PlayScreenTransition();
  LanternUpgradePopUp->Init(li, mmlii);
  LanternUpgradePopUp->ShowPopup();
}

void MainMenu2::UpdateLanternUpgradeAvailability() {
  if (LanternPopup) LanternPopup->CheckAllLanternUpgradeAvailability();
}

void MainMenu2::Popup_DailyReward() {
  PlayScreenTransition();
  DailyRewardPopup->Init();
  DailyRewardPopup->ShowPopup();
}

// ---------------------------------------------------------------- prompts

namespace {

// A coroutine that takes its arguments by value, so they live in its frame through the wait. Real
// time is used, so a changed time scale does not hold the prompt back.
engine::Routine Delay(float seconds, std::function<void()> then) {
  if (seconds > 0) co_await engine::WaitSecondsRealtime{seconds};
  then();
}

// The default is returned when the platform has no remote settings; otherwise it is handed to
// GetString as the fallback.
std::string RemoteString(const char* key, const std::string& def) {
  engine::RemoteSettings* r = engine::Platform().remoteSettings;
  return r ? r->GetString(key, def) : def;
}

void OpenStorePage() {
  const std::string url = RemoteString(StoreUrlKey, "");
  if (url.empty()) {
    engine::LogInfo("MainMenu2: no store page is set in the remote settings");
    return;
  }
  engine::OpenURL(url);
}

}  // namespace

// First of three steps: advert consent, version, daily reward. Each step calls the next only when
// its box is answered or not needed, so the boxes do not pile up; the last one sets
// promptChainDone.
void MainMenu2::StartPromptChain() {
  GameSettings* s = GameSettings::Instance();
  GameEngine* ge = GE();
  if (s && s->CanPromptAdConsent()) {
    StartRoutine(Delay(PromptDelay, [this] {
      // Copied into both callbacks, because it is gone when the box is answered. Yes and no differ
      // only in the stored value; both start the ad manager and go on.
      auto answer = [this](bool yes) {
        if (GameSettings* st = GameSettings::Instance()) {
          st->SetTargetAdConsentIndex(yes);
          st->Save();
        }
        if (GE()) GE()->InitialiseAdManager();
        Prompt_Version();
      };
      Popup_Confirm(Tr("~AdConsentTitle"), Tr("~AdConsentText"), "", [answer] { answer(true); },
                    [answer] { answer(false); });
    }));
    return;
  }
  // No question is needed, so the ad manager starts at once; otherwise it waits for the answer.
  if (ge) ge->InitialiseAdManager();
  Prompt_Version();
}

void MainMenu2::Prompt_Version() {
  GameSettings* s = GameSettings::Instance();
  GameEngine* ge = GE();
  // Also the default for the remote value, so a missing setting offers no other version.
  const std::string own = GameEngine::Bindings().appVersion;
  const std::string remote = RemoteString(RemoteSettingKeyValue::AndroidVersion, own);
  if (s && ge && s->IsRemoteVersionNewer(remote)) {
    // A remote version containing .R, such as 2.0.R, is required. The chain ends here: the daily
    // reward is not prompted and promptChainDone is not set.
    if (remote.find(".R") != std::string::npos) {
      // A required update: the box comes back after every OK, so the menu waits for it.
      auto required = std::make_shared<std::function<void()>>();
      *required = [this, required] {
        Popup_Info("Update Required", "Something irresistable is in the air.  The forest needs updating.", "",
                   [required] {
                     OpenStorePage();
                     (*required)();
                   },
                   true);
      };
      StartRoutine(Delay(PromptDelay, [required] { (*required)(); }));
      return;
    }
    // The flag sits in the engine and not in this object, so a menu built again later does not
    // repeat the offer.
    if (s->CanPrompVersionUpdate(remote) && !ge->Prompt2_Shown) {
      ge->Prompt2_Shown = true;
      StartRoutine(Delay(PromptDelay, [this] {
        Popup_Confirm("Update Available", "The forest needs an update! weird huh? but it'll help with the fun!", "",
                      [this] {
                        if (GameSettings* st = GameSettings::Instance()) {
                          // Either button records the dismissal and goes on to the daily reward;
                          // this one also opens the store page first.
                          st->UpdateVersionDismissedNow();
                          st->Save();
                        }
                        OpenStorePage();
                        Prompt_DailyReward();
                      },
                      [this] {
                        if (GameSettings* st = GameSettings::Instance()) {
                          st->UpdateVersionDismissedNow();
                          st->Save();
                        }
                        Prompt_DailyReward();
                      },
                      true);
      }));
      return;
    }
  }
  Prompt_DailyReward();
}

void MainMenu2::Prompt_DailyReward() {
  GameEngine* ge = GE();
  PDPack* pd = PlayerData();
  if (ge && pd && pd->IsMenuVisible(MenuVisibilityType::PaperAndGold) && !ge->Prompt3_Shown) {
    // Set before the claim check, so a reward that is not ready at this point is not prompted
    // later by this chain either.
    ge->Prompt3_Shown = true;
    if (pd->DailyReward && pd->DailyReward->CheckCanClaim()) {
      StartRoutine(Delay(PromptDelay * 2, [this] {
        // If a message has come up during the 2 seconds, the reward is not opened, but the chain
        // still counts as done.
        if (!OkPopUp->IsOpen()) Popup_DailyReward();
        promptChainDone = true;
      }));
      return;
    }
  }
  // Reached when there is nothing to claim, when the prompt has had its turn before, or when paper
  // and gold are not visible yet.
  promptChainDone = true;
}

// ---------------------------------------------------------------- sounds and bars

void MainMenu2::PlayScreenTransition() {
  // Without a music manager the sounds are left out, here and in the methods below.
  if (MusicManager) MusicManager->PlaySFX(static_cast<int>(MMSFX::PaneTransitionIn));
}
void MainMenu2::PlayConfirm() {
  if (MusicManager) MusicManager->PlaySFX(static_cast<int>(MMSFX::ButtonConfirmed));
}
void MainMenu2::PlayDenied() {
  if (MusicManager) MusicManager->PlaySFX(static_cast<int>(MMSFX::ButtonDenied));
}
void MainMenu2::PlayReward_Normal() {
  if (MusicManager) MusicManager->PlaySFX(static_cast<int>(MMSFX::RewardNormal));
}
void MainMenu2::PlayReward_Good() {
  if (MusicManager) MusicManager->PlaySFX(static_cast<int>(MMSFX::RewardGood));
}
void MainMenu2::PlayReward_Best() {
  if (MusicManager) MusicManager->PlaySFX(static_cast<int>(MMSFX::RewardExcellent));
}

// A plain switch, not a counter: one call with false lifts the block however often it was set.
void MainMenu2::BlockUI(bool b) { Show(InputBlocker, b); }
bool MainMenu2::IsUIBlocked() const { return InputBlocker && InputBlocker->activeSelf(); }

void MainMenu2::UpdateEnergyPaperGold() {
  if (TopResourcePane) TopResourcePane->CheckForPaperAndGoldChanges();
}

// Brings the bar up, with fresh amounts, even on a pane that does not show it;
// HideTopResourcePaneIfRequire is the way back.
void MainMenu2::ShowTopResourcePane() {
  TopResourcePane->CheckForPaperAndGoldChanges();
  TopResourcePane->FadeIn(false);
}

// Fades the bar out only on the panes that do not show it; elsewhere the bar belongs to the pane
// and stays.
void MainMenu2::HideTopResourcePaneIfRequire() {
  const MenuPane p = CurrentPane();
  if ((p == MenuPane::MainMenuPane || p == MenuPane::SettingPane || p == MenuPane::EmakiPane) &&
      TopResourcePane->gameObject().activeSelf())
    TopResourcePane->FadeOut();
}

}  // namespace ug
