#pragma once
// Our own mixer: a tree of groups, each with a volume in decibels; exposed parameters
// that scripts set by name (a group's volume); snapshots (a volume per group) blended
// over a time. Blends advance with Update(unscaled seconds), linearly in decibels.
// A group's gain is the product of its own and its parents' gains; -80 dB and below is
// silence. Values are clamped to -80..+20 dB, so the -inf of 20 * log10(0) is silence.
//
// An exposed parameter that has been set overrides the snapshots on its group until
// it is cleared.
//
// JSON:
//   { "groups": [ {"name": "Master"}, {"name": "Music", "parent": "Master", "volume": 0} ],
//     "exposed": [ {"name": "MusicVolume", "group": "Music"} ],
//     "snapshots": [ {"name": "MSNormal", "volumes": {"MusicMix": 0}} ],
//     "startSnapshot": "MSNormal" }
// A snapshot leaves every group it does not list at that group's own volume.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixer;

class AudioMixerGroup {
 public:
  const std::string& name() const { return name_; }
  AudioMixerGroup* parent() const { return parent_; }
  AudioMixer& audioMixer() const { return *mixer_; }
  int index() const { return index_; }

 private:
  friend class AudioMixer;
  AudioMixer* mixer_ = nullptr;
  AudioMixerGroup* parent_ = nullptr;
  std::string name_;
  int index_ = 0;
  float volumeDb_ = 0;  // authored volume
};

class AudioMixerSnapshot {
 public:
  const std::string& name() const { return name_; }
  AudioMixer& audioMixer() const { return *mixer_; }
  // Blends the mixer from where it is now to this snapshot over the time (at once for 0).
  void TransitionTo(float timeToReach) const;
  float volumeDb(int groupIndex) const { return volumes_[static_cast<size_t>(groupIndex)]; }

 private:
  friend class AudioMixer;
  AudioMixer* mixer_ = nullptr;
  std::string name_;
  std::vector<float> volumes_;
};

class AudioMixer {
 public:
  static constexpr float MinDb = -80.0f;
  static constexpr float MaxDb = 20.0f;
  static float DbToGain(float db);
  static float GainToDb(float gain);
  static float ClampDb(float db);  // NaN counts as silence

  explicit AudioMixer(std::string name = "Mixer");
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // Null (logged) when the description is unusable.
  static std::unique_ptr<AudioMixer> FromJson(std::string_view text, std::string name = "Mixer");

  const std::string& name() const { return name_; }
  AudioMixerGroup* FindGroup(std::string_view name) const;
  AudioMixerSnapshot* FindSnapshot(std::string_view name) const;
  const std::vector<std::unique_ptr<AudioMixerGroup>>& groups() const { return groups_; }

  // ---- building (before use) ----
  AudioMixerGroup* AddGroup(std::string name, AudioMixerGroup* parent = nullptr, float volumeDb = 0);
  bool Expose(std::string parameter, const AudioMixerGroup& group);
  AudioMixerSnapshot* AddSnapshot(std::string name);  // every group at its own volume
  bool SetSnapshotVolume(AudioMixerSnapshot& snapshot, const AudioMixerGroup& group, float volumeDb);

  // ---- exposed parameters ----
  // False when no parameter has that name.
  bool SetFloat(std::string_view parameter, float valueDb);
  bool GetFloat(std::string_view parameter, float& valueDb) const;
  bool ClearFloat(std::string_view parameter);

  // ---- snapshots ----
  void TransitionToSnapshot(const AudioMixerSnapshot& snapshot, float seconds);
  const AudioMixerSnapshot* targetSnapshot() const { return target_; }
  bool isBlending() const { return blendDuration_ > 0 && blendElapsed_ < blendDuration_; }
  void Update(float unscaledSeconds);

  // Current volume of one group (after blends and overrides), and the linear gain down
  // the chain from the master to it.
  float GetGroupVolumeDb(const AudioMixerGroup& group) const;
  float GetGroupGain(const AudioMixerGroup& group) const;

 private:
  struct Exposed {
    std::string name;
    int group = 0;
    bool set = false;
    float value = 0;
  };
  void Recompute();
  const Exposed* FindExposed(std::string_view name) const;
  void GrowArrays();

  std::string name_;
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::vector<std::unique_ptr<AudioMixerSnapshot>> snapshots_;
  std::vector<Exposed> exposed_;
  std::vector<float> from_;     // snapshot volumes when the blend began
  std::vector<float> current_;  // blended snapshot volumes
  std::vector<float> volume_;   // after overrides
  std::vector<float> gain_;     // down the chain
  const AudioMixerSnapshot* target_ = nullptr;
  float blendElapsed_ = 0;
  float blendDuration_ = 0;
};

}  // namespace engine
