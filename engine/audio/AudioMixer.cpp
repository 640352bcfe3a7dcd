/*
 * Turns decibel volumes per group into linear gains in stages. Snapshot blending writes current_,
 * set parameters replace entries of it to give volume_, and gain_ multiplies the result down the
 * parent chain. Calls that change what is heard end in Recompute, so the getters only read an
 * array. The four arrays and every snapshot's volumes_ share the group index, and groups are only
 * appended, so an index stays valid. FromJson builds through the same public calls, in the order
 * groups, parameters, snapshots, start snapshot, because later parts look up earlier ones by name.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/JsonParse.h"
#include "engine/core/Log.h"

namespace engine {

float AudioMixer::ClampDb(float db) {
  // NaN is tested first because std::clamp compares false on it and would hand it back. An
  // infinite value clamps normally.
  if (std::isnan(db)) return MinDb;
  return std::clamp(db, MinDb, MaxDb);
}

float AudioMixer::DbToGain(float db) {
  db = ClampDb(db);
  // The floor gives exactly 0, where the formula would still leave 0.0001. Above it, -20 dB gives
  // 0.1, 0 dB gives 1 and 20 dB gives 10.
  if (db <= MinDb) return 0.0f;
  return std::pow(10.0f, db / 20.0f);
}

float AudioMixer::GainToDb(float gain) {
  // The negated test also catches NaN, so log10 sees positive gains only.
  if (!(gain > 0)) return MinDb;
  return ClampDb(20.0f * std::log10(gain));
}

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {}

void AudioMixerSnapshot::TransitionTo(float timeToReach) const { mixer_->TransitionToSnapshot(*this, timeToReach); }

AudioMixerGroup* AudioMixer::FindGroup(std::string_view n) const {
  for (const auto& g : groups_)
    if (g->name_ == n) return g.get();
  return nullptr;
}

AudioMixerSnapshot* AudioMixer::FindSnapshot(std::string_view n) const {
  for (const auto& s : snapshots_)
    if (s->name_ == n) return s.get();
  return nullptr;
}

void AudioMixer::GrowArrays() {
  size_t n = groups_.size();
  from_.resize(n);
  current_.resize(n);
  volume_.resize(n);
  gain_.resize(n);
}

AudioMixerGroup* AudioMixer::AddGroup(std::string n, AudioMixerGroup* parent, float volumeDb) {
  // Names are lookup keys, so a duplicate is refused before anything changes.
  if (FindGroup(n)) return nullptr;
  auto g = std::make_unique<AudioMixerGroup>();
  g->mixer_ = this;
  // A parent that belongs to another mixer is dropped and the group becomes a root, since parent
  // indices are used in this mixer's own arrays.
  g->parent_ = parent && &parent->audioMixer() == this ? parent : nullptr;
  g->name_ = std::move(n);
  g->index_ = static_cast<int>(groups_.size());
  g->volumeDb_ = ClampDb(volumeDb);
  groups_.push_back(std::move(g));
  // Must come before Recompute, which writes one volume and one gain per group.
  GrowArrays();
  float v = groups_.back()->volumeDb_;
  // Keeps volumes_ as long as groups_ in every snapshot, so groups and snapshots can be added in
  // either order.
  for (auto& s : snapshots_) s->volumes_.push_back(v);
  // Setting both ends means that a blend already under way starts this group from its own volume
  // and not from 0 dB.
  from_.back() = current_.back() = v;
  Recompute();
  return groups_.back().get();
}

bool AudioMixer::Expose(std::string parameter, const AudioMixerGroup& group) {
  // Parameter names are unique, but several may point at one group. If more than one is set, the
  // last exposed wins in Recompute.
  if (&group.audioMixer() != this || FindExposed(parameter)) return false;
  exposed_.push_back({std::move(parameter), group.index(), false, 0});
  return true;
}

AudioMixerSnapshot* AudioMixer::AddSnapshot(std::string n) {
  if (FindSnapshot(n)) return nullptr;
  auto s = std::make_unique<AudioMixerSnapshot>();
  s->mixer_ = this;
  s->name_ = std::move(n);
  for (const auto& g : groups_) s->volumes_.push_back(g->volumeDb_);
  snapshots_.push_back(std::move(s));
  return snapshots_.back().get();
}

bool AudioMixer::SetSnapshotVolume(AudioMixerSnapshot& s, const AudioMixerGroup& g, float volumeDb) {
  if (&s.audioMixer() != this || &g.audioMixer() != this) return false;
  s.volumes_[static_cast<size_t>(g.index())] = ClampDb(volumeDb);
  // A snapshot already reached was copied into current_, so the edit has to be mirrored there.
  // During a blend nothing is needed, because Update reads the target's volumes_ afresh.
  if (target_ == &s && !isBlending()) {
    current_[static_cast<size_t>(g.index())] = s.volumes_[static_cast<size_t>(g.index())];
    Recompute();
  }
  return true;
}

const AudioMixer::Exposed* AudioMixer::FindExposed(std::string_view n) const {
  for (const Exposed& e : exposed_)
    if (e.name == n) return &e;
  return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float valueDb) {
  // The lookup is const so that GetFloat can share it; the entry itself lives in this non-const
  // mixer.
  auto* e = const_cast<Exposed*>(FindExposed(parameter));
  if (!e) return false;
  e->set = true;
  e->value = ClampDb(valueDb);
  Recompute();
  return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& valueDb) const {
  const Exposed* e = FindExposed(parameter);
  if (!e) return false;
  // Reports the group's effective volume, so a parameter that is not set returns the blended
  // snapshot value. On failure valueDb is left untouched.
  valueDb = volume_[static_cast<size_t>(e->group)];
  return true;
}

bool AudioMixer::ClearFloat(std::string_view parameter) {
  auto* e = const_cast<Exposed*>(FindExposed(parameter));
  if (!e) return false;
  // Blends keep running in current_ beneath an override, so clearing it drops the group to where
  // the blend is now, not to where it was when the parameter was set.
  e->set = false;
  Recompute();
  return true;
}

void AudioMixer::TransitionToSnapshot(const AudioMixerSnapshot& s, float seconds) {
  if (&s.audioMixer() != this) return;
  target_ = &s;
  // Starting from the blended values lets a new transition interrupt a running one without a jump.
  // Overrides are not part of current_.
  from_ = current_;
  blendElapsed_ = 0;
  blendDuration_ = std::isnan(seconds) ? 0.0f : std::max(0.0f, seconds);
  // With no duration isBlending() is false and Update returns early, so the volumes have to be
  // applied here.
  if (blendDuration_ <= 0) {
    current_ = s.volumes_;
    Recompute();
  }
}

void AudioMixer::Update(float dt) {
  if (!target_ || !isBlending()) return;
  // A negative step counts as zero. So does NaN, because std::max keeps its first argument when
  // the comparison fails.
  blendElapsed_ += std::max(0.0f, dt);
  float k = std::min(1.0f, blendElapsed_ / blendDuration_);
  // Going from -80 to 0 dB over 2 seconds, k is 0.25 after half a second and the volume is -60 dB.
  for (size_t i = 0; i < current_.size(); ++i) current_[i] = from_[i] + (target_->volumes_[i] - from_[i]) * k;
  // Copies the target so that the end values are exact and carry no rounding from the
  // interpolation.
  if (k >= 1) current_ = target_->volumes_;
  Recompute();
}

void AudioMixer::Recompute() {
  // Starts again from the blend each time, so overrides never leak back into current_.
  volume_ = current_;
  for (const Exposed& e : exposed_)
    if (e.set) volume_[static_cast<size_t>(e.group)] = e.value;
  // Parents come before their children in the list, so one pass fills the chain.
  for (size_t i = 0; i < groups_.size(); ++i) {
    const AudioMixerGroup* p = groups_[i]->parent_;
    // The parent's gain is already final here, as AddGroup needs the parent to exist first. A
    // group at -20 dB under a parent at -20 dB gets 0.1 * 0.1 = 0.01, and a silent parent silences
    // everything below it.
    gain_[i] = DbToGain(volume_[i]) * (p ? gain_[static_cast<size_t>(p->index_)] : 1.0f);
  }
}

// The group must belong to this mixer, as only its index is used. The same holds for the gain.
float AudioMixer::GetGroupVolumeDb(const AudioMixerGroup& g) const { return volume_[static_cast<size_t>(g.index())]; }
float AudioMixer::GetGroupGain(const AudioMixerGroup& g) const { return gain_[static_cast<size_t>(g.index())]; }

std::unique_ptr<AudioMixer> AudioMixer::FromJson(std::string_view text, std::string n) {
  using nlohmann::json;
  auto fail = [&](const std::string& why) -> std::unique_ptr<AudioMixer> {
    LogError("Audio mixer '" + n + "': " + why);
    return nullptr;
  };
  std::string why;
  const std::optional<json> parsed = engine::ParseJson(text, &why);
  if (!parsed) return fail(why == kJsonNotValid ? "not a JSON object" : why);
  const json& root = *parsed;
  if (!root.is_object()) return fail("not a JSON object");
  auto mixer = std::make_unique<AudioMixer>(n);
  // The JSON library throws when a value has the wrong type. The catch turns that into a logged
  // null, and the unique_ptr frees the half-built mixer on every early return.
  try {
    for (const json& jg : root.value("groups", json::array())) {
      std::string gname = jg.value("name", "");
      std::string parent = jg.value("parent", "");
      // Only groups already read can be found, so a parent has to be listed before its children.
      AudioMixerGroup* p = parent.empty() ? nullptr : mixer->FindGroup(parent);
      if (!parent.empty() && !p) return fail("group '" + gname + "' names unknown parent '" + parent + "'");
      if (gname.empty() || !mixer->AddGroup(gname, p, jg.value("volume", 0.0f)))
        return fail("group '" + gname + "' has no name or is declared twice");
    }
    if (mixer->groups_.empty()) return fail("no groups");
    for (const json& je : root.value("exposed", json::array())) {
      std::string pname = je.value("name", "");
      AudioMixerGroup* g = mixer->FindGroup(je.value("group", ""));
      if (!g || pname.empty() || !mixer->Expose(pname, *g)) return fail("exposed parameter '" + pname + "' is unusable");
    }
    for (const json& js : root.value("snapshots", json::array())) {
      std::string sname = js.value("name", "");
      AudioMixerSnapshot* s = sname.empty() ? nullptr : mixer->AddSnapshot(sname);
      if (!s) return fail("snapshot '" + sname + "' has no name or is declared twice");
      // Held in a named variable because items() refers to the object it is called on, and a
      // temporary could be gone before the loop runs.
      const json volumes = js.value("volumes", json::object());
      for (const auto& [gname, vol] : volumes.items()) {
        AudioMixerGroup* g = mixer->FindGroup(gname);
        if (!g) return fail("snapshot '" + sname + "' names unknown group '" + gname + "'");
        mixer->SetSnapshotVolume(*s, *g, vol.get<float>());
      }
    }
    std::string start = root.value("startSnapshot", "");
    if (!start.empty()) {
      AudioMixerSnapshot* s = mixer->FindSnapshot(start);
      if (!s) return fail("unknown start snapshot '" + start + "'");
      mixer->TransitionToSnapshot(*s, 0);
    } else if (!mixer->snapshots_.empty()) {
      // Without a named start the first snapshot applies at once. With no snapshots at all, groups
      // stay at their own volumes.
      mixer->TransitionToSnapshot(*mixer->snapshots_.front(), 0);
    }
  } catch (const json::exception& e) {
    return fail(std::string("malformed: ") + e.what());
  }
  return mixer;
}

}  // namespace engine
