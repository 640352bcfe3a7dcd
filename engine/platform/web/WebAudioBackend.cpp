#include "engine/platform/web/WebAudioBackend.h"

#include <emscripten.h>

namespace engine {

namespace {

// The page side: an AudioContext, a ring of queued stereo frames, and a script
// processor that plays from the ring (silence when it runs dry). Returns the
// context's sample rate, or 0 without Web Audio.
EM_JS(int, ug_audio_open, (), {
  const Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return 0;
  let ctx;
  try { ctx = new Context(); } catch (e) { return 0; }
  const size = ctx.sampleRate;  // one second of frames
  const a = {ctx: ctx, left: new Float32Array(size), right: new Float32Array(size), read: 0, queued: 0};
  const node = ctx.createScriptProcessor(2048, 0, 2);
  node.onaudioprocess = (ev) => {
    const l = ev.outputBuffer.getChannelData(0), r = ev.outputBuffer.getChannelData(1);
    for (let i = 0; i < l.length; ++i) {
      if (a.queued > 0) {
        l[i] = a.left[a.read]; r[i] = a.right[a.read];
        a.read = (a.read + 1) % size; --a.queued;
      } else { l[i] = 0; r[i] = 0; }
    }
  };
  node.connect(ctx.destination);
  a.node = node;
  // Browsers start sound only from a player's gesture.
  const resume = () => { if (ctx.state !== 'running') ctx.resume(); };
  for (const type of ['pointerdown', 'touchend', 'keydown']) window.addEventListener(type, resume, {capture: true});
  Module.ugAudio = a;
  return ctx.sampleRate;
});

EM_JS(int, ug_audio_running, (), {
  const a = Module.ugAudio;
  return a && a.ctx.state === 'running' && document.visibilityState === 'visible' ? 1 : 0;
});

// Queues `frames` interleaved stereo frames; frames past a quarter second of backlog
// are dropped (the page was too slow to play them; catching up would only lag).
EM_JS(void, ug_audio_submit, (const float* stereo, int frames), {
  const a = Module.ugAudio;
  const size = a.left.length, cap = size >> 2;
  const src = HEAPF32.subarray(stereo >> 2, (stereo >> 2) + frames * 2);
  for (let i = 0; i < frames && a.queued < cap; ++i) {
    const w = (a.read + a.queued) % size;
    a.left[w] = src[2 * i]; a.right[w] = src[2 * i + 1];
    ++a.queued;
  }
});

}  // namespace

std::unique_ptr<WebAudioBackend> WebAudioBackend::Open() {
  const int rate = ug_audio_open();
  if (rate <= 0) return nullptr;
  return std::unique_ptr<WebAudioBackend>(new WebAudioBackend(rate));
}

int WebAudioBackend::FramesWanted(double seconds) { return clock_.FramesWanted(seconds); }

bool WebAudioBackend::wantsSamples() const { return ug_audio_running() != 0; }

void WebAudioBackend::Submit(const float* stereo, int frames) {
  if (frames > 0) ug_audio_submit(stereo, frames);
}

}  // namespace engine
