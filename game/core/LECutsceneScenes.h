#pragma once
// The cutscene scenes that level scripts load beside a level (CUTSCENE records with
// B_ExternalScene), described in the package's Art/cutscenes.json:
//
//   {"Cutscenes": [{"Name": "CS_EtaroShadow", "CharRevealSpeed": 30, "EndofSentencePause": 1.5,
//                   "Dialog": [{"TxtKey": "Cs_1_1", "VOKey": "VO_Cs_1_1"}, ...],
//                   "Controller": { an animation controller, engine/anim/AnimatorController.h }}]}
//
// Each becomes a scene of that name holding one root object with the controller on an
// Animator (the script's I_CutsceneAnimId picks the take through "AnimId") and a
// CutsceneController carrying the dialogue lines; the controller's "ShowDialog" events
// show the next lines, and a state tagged "CutsceneEnded" with ScenicBehaviour2 ends it.
namespace engine {
class World;
}

namespace ug {

// Registers every cutscene of Art/cutscenes.json not yet registered; returns how many were
// added (0, logged, when the file is missing or unreadable).
int RegisterCutsceneScenes(engine::World& world);

}  // namespace ug
