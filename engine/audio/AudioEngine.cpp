/*
 * Mixes the voices of registered sources into stereo frames on each Update, or only moves their
 * play positions when the backend wants no samples. Update asks the backend for a frame count,
 * then takes either Mix, a clamp and Submit, or Advance. Mix walks all of sources_, while Advance
 * walks only sounding_, so a source's sounding_ flag must match its place in that list. Two
 * globals hold the current engine and a fallback made on first need.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>

#ifdef __EMSCRIPTEN__
#include "engine/platform/web/WebAudioBackend.h"
#else
#include "engine/audio/SdlAudioBackend.h"
#endif
#include "engine/core/Log.h"

namespace engine {

namespace {
AudioEngine* g_current = nullptr;
AudioEngine* g_fallback = nullptr;
}  // namespace

AudioEngine::AudioEngine(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()) {
  sources_.reserve(SourceRoom);
  sounding_.reserve(SourceRoom);
  // The fallback counts as no engine: the next one made takes its place, while any other current
  // engine stays until MakeCurrent is called.
  if (!g_current || g_current == g_fallback) g_current = this;
}

AudioEngine::~AudioEngine() {
  // Sources can outlive the engine, so their links back to it are cut here.
  for (AudioSource* s : sources_) {
    s->engine_ = nullptr;
    s->sounding_ = false;
  }
  if (g_current == this) g_current = nullptr;
}

AudioEngine& AudioEngine::Current() {
  if (g_current) return *g_current;
  // Kept for the life of the process: sources made without an engine of their own.
  if (!g_fallback) g_fallback = new AudioEngine();
  g_current = g_fallback;
  return *g_fallback;
}

void AudioEngine::MakeCurrent() { g_current = this; }

std::unique_ptr<AudioBackend> AudioEngine::CreateDeviceBackend() {
#ifdef __EMSCRIPTEN__
  if (auto web = WebAudioBackend::Open()) return web;
#else
  if (auto sdl = SdlAudioBackend::Open()) return sdl;
#endif
  LogWarning("Audio plays on the null backend: nothing will be heard");
  return std::make_unique<NullAudioBackend>();
}

void AudioEngine::Register(AudioSource& s) {
  if (s.engine_ == this) return;
  if (s.engine_) s.engine_->Unregister(s);
  // Inserting by id keeps the mixing order the same whatever order sources are enabled in; float
  // sums can differ with the order of adding.
  auto it = std::lower_bound(sources_.begin(), sources_.end(), s.id_,
                             [](const AudioSource* x, uint64_t id) { return x->id_ < id; });
  sources_.insert(it, &s);
  // Set before the call to Sounding, which ignores a source of another engine. A source that
  // arrives with a voice under way must be listed, or Advance would leave it standing.
  s.engine_ = this;
  if (s.HasVoice()) Sounding(s);
}

void AudioEngine::Unregister(AudioSource& s) {
  if (s.engine_ != this) return;
  auto it = std::find(sources_.begin(), sources_.end(), &s);
  if (it != sources_.end()) sources_.erase(it);
  if (s.sounding_) {
    sounding_.erase(std::find(sounding_.begin(), sounding_.end(), &s));
    s.sounding_ = false;
  }
  s.engine_ = nullptr;
}

void AudioEngine::Sounding(AudioSource& s) {
  // The flag keeps a source from being listed twice, which would advance its voices twice as fast.
  if (s.engine_ != this || s.sounding_) return;
  sounding_.push_back(&s);
  s.sounding_ = true;
}

float AudioEngine::SourceGain(const AudioSource& s) const {
  if (s.mute) return 0;
  float g = s.volume_ * listenerVolume;
  const AudioMixerGroup* group = s.outputAudioMixerGroup ? s.outputAudioMixerGroup : defaultGroup_;
  // A group that belongs to another mixer is ignored, leaving just the source's and listener's
  // volumes.
  if (mixer_ && group && &group->audioMixer() == mixer_) g *= mixer_->GetGroupGain(*group);
  return g;
}

// Clip frames per output frame: a 22050 Hz clip on a 48000 Hz backend moves 0.459375 at pitch 1
// and twice that at pitch 2. A negative pitch gives a negative step.
double AudioEngine::Step(const AudioSource& s, const AudioClip& clip) const {
  return static_cast<double>(clip.frequency()) / backend_->sampleRate() * s.pitch_;
}

void AudioEngine::AdvanceVoice(AudioSource::Voice& v, bool loop, double step, int frames) {
  const double n = static_cast<double>(v.clip->samples());
  double p = v.position + step * frames;
  if (loop) {
    // The floor wraps both ways, over several loops if need be: with 100 frames, 250 becomes 50
    // and -30 becomes 70.
    p -= n * std::floor(p / n);
  } else if (p >= n || p < 0) {
    v = AudioSource::Voice{};
    return;
  }
  v.position = p;
}

void AudioEngine::MixVoice(AudioSource::Voice& v, bool loop, double step, float gain, float* out, int frames) {
  const AudioClip& c = *v.clip;
  if (!c.hasSamples()) {
    // A clip read for its length only sounds as silence, in time.
    AdvanceVoice(v, loop, step, frames);
    return;
  }
  const int64_t n = c.samples();
  const double nd = static_cast<double>(n);
  const float* data = c.data().data();
  const int ch = c.channels();
  double p = v.position;
  for (int f = 0; f < frames; ++f) {
    if (!loop && (p >= nd || p < 0)) {
      v = AudioSource::Voice{};
      return;
    }
    // Linear interpolation between two neighbouring frames: position 2.25 takes three quarters of
    // frame 2 and one quarter of frame 3.
    int64_t i = static_cast<int64_t>(p);
    float frac = static_cast<float>(p - static_cast<double>(i));
    int64_t j = i + 1;
    // The last frame blends into the first when looping and otherwise into itself, so no read goes
    // past the data.
    if (j >= n) j = loop ? 0 : n - 1;
    const float* a = data + i * ch;
    const float* b = data + j * ch;
    float l = a[0] + (b[0] - a[0]) * frac;
    float r = ch > 1 ? a[1] + (b[1] - a[1]) * frac : l;
    out[2 * f] += l * gain;
    out[2 * f + 1] += r * gain;
    p += step;
    if (loop && (p >= nd || p < 0)) p -= nd * std::floor(p / nd);
  }
  // Ends a voice that ran out on the very last output frame now, as AdvanceVoice does, not at the
  // next call.
  if (!loop && (p >= nd || p < 0)) {
    v = AudioSource::Voice{};
    return;
  }
  v.position = p;
}

void AudioEngine::Mix(float* out, int frames) {
  std::fill(out, out + 2 * static_cast<size_t>(std::max(frames, 0)), 0.0f);
  for (AudioSource* s : sources_) {
    if (Held(*s)) continue;
    // A gain of 0 does not skip the source: its voices must still move on, so that unmuting picks
    // up at the right place.
    float gain = SourceGain(*s);
    // paused_ stops the main voice only; one-shots play on, and they never loop.
    if (s->main_.active && !s->paused_)
      MixVoice(s->main_, s->loop, Step(*s, *s->main_.clip), gain, out, frames);
    for (AudioSource::Voice& v : s->oneShots_)
      if (v.active) MixVoice(v, false, Step(*s, *v.clip), gain * v.volumeScale, out, frames);
  }
}

void AudioEngine::Advance(int frames) {
  // Voices advance each on their own, so the order of the list does not matter; a
  // source found silent leaves it (Play and PlayOneShot put it back).
  size_t kept = 0;
  for (AudioSource* s : sounding_) {
    if (!Held(*s)) {
      if (s->main_.active && !s->paused_) AdvanceVoice(s->main_, s->loop, Step(*s, *s->main_.clip), frames);
      for (AudioSource::Voice& v : s->oneShots_)
        if (v.active) AdvanceVoice(v, false, Step(*s, *v.clip), frames);
    }
    if (s->HasVoice()) {
      // Compacts the list in place; the write index never passes the one being read. A held source
      // stays listed while it has a voice.
      sounding_[kept++] = s;
    } else {
      s->sounding_ = false;
    }
  }
  sounding_.resize(kept);
}

void AudioEngine::Update(float unscaledSeconds) {
  // Blends move first, so this frame's gains already include them, and they go on even when no
  // output frames are due.
  if (mixer_) mixer_->Update(unscaledSeconds);
  int frames = backend_->FramesWanted(unscaledSeconds);
  if (frames <= 0) return;
  if (!backend_->wantsSamples()) {
    Advance(frames);
    return;
  }
  // The buffer only grows, so it may be longer than this frame needs; the loops below count by
  // `frames`, not by its size.
  scratch_.resize(std::max(scratch_.size(), static_cast<size_t>(frames) * 2));
  Mix(scratch_.data(), frames);
  // Voices add up without a limit, so two at 0.8 reach 1.6; the sum is cut to full scale only once
  // all are in.
  for (size_t i = 0; i < static_cast<size_t>(frames) * 2; ++i) scratch_[i] = std::clamp(scratch_[i], -1.0f, 1.0f);
  backend_->Submit(scratch_.data(), frames);
}

// These settings live in the engine, so another engine made current brings its own pause and
// volume. With no engine yet, the call creates the fallback.
bool AudioListener::pause() { return AudioEngine::Current().listenerPause; }
void AudioListener::SetPause(bool paused) { AudioEngine::Current().listenerPause = paused; }
float AudioListener::volume() { return AudioEngine::Current().listenerVolume; }
// There is no upper limit: 2 doubles the gain of each source.
void AudioListener::SetVolume(float v) { AudioEngine::Current().listenerVolume = std::isnan(v) ? 0.0f : std::max(0.0f, v); }

}  // namespace engine
