/*
 * Keeps the browser's voices in step with the audio model by comparing the two once per frame.
 * SampleInput must run before anything is loaded or played, since its availability check creates
 * the page state that those functions use unchecked. EndFrame then drops voices whose source
 * stopped or restarted, updates volumes and starts what is missing. C++ and the page share only
 * integer handles: one per file for sounds, one per play for voices.
 */
#include "platform/backend/web/WebAudio.h"

#include <algorithm>

#include <emscripten.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/web/WavFile.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/persistence/Files.h"

// The page's side: one AudioContext, made on first use; decoded sounds and playing voices by handle.
// Browsers keep a context suspended until the player touches or types, so the first gesture resumes it.
EM_JS(int, hf_audio_available, (), {
  const Context = globalThis.AudioContext || globalThis.webkitAudioContext;
  if (!Context) return 0;
  if (!Module.hfAudio) {
    const audio = Module.hfAudio = {context: new Context(), sounds: [], voices: new Map(), paused: false};
    const resume = () => { if (!audio.paused) audio.context.resume(); };
    for (const type of ['pointerdown', 'touchend', 'keydown']) addEventListener(type, resume, {capture: true});
  }
  return 1;
});

// The slot is reserved at once, so the handle can be returned while decoding goes on. If decoding
// fails the slot stays null and the handle remains usable but silent. The bytes are copied out
// because decodeAudioData detaches the buffer it is given.
EM_JS(int, hf_audio_load, (const char* path), {
  const audio = Module.hfAudio;
  const id = audio.sounds.length;
  audio.sounds.push(null);
  const bytes = FS.readFile(UTF8ToString(path));
  audio.context.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength))
      .then(buffer => { audio.sounds[id] = buffer; }, error => { err('audio: cannot decode ' + UTF8ToString(path) + ': ' + error); });
  return id;
});

// A play that finds no buffer enters no voice, so later stop and volume calls for its handle do
// nothing. The gain node belongs to this voice alone, which lets its volume change without
// touching others.
EM_JS(void, hf_audio_play, (int voice, int sound, int loop, float volume), {
  const audio = Module.hfAudio;
  const buffer = audio.sounds[sound];
  if (!buffer) return;  // still decoding: this one play is silent
  const gain = audio.context.createGain();
  gain.gain.value = volume;
  gain.connect(audio.context.destination);
  const node = audio.context.createBufferSource();
  node.buffer = buffer;
  node.loop = !!loop;
  node.connect(gain);
  node.onended = () => { const v = audio.voices.get(voice); if (v && v.node === node) audio.voices.delete(voice); };
  node.start();
  audio.voices.set(voice, {node, gain});
});

// Stopping a node also fires its ended event, so the handler is removed first; the map entry is
// already gone.
EM_JS(void, hf_audio_stop, (int voice), {
  const v = Module.hfAudio.voices.get(voice);
  if (!v) return;
  Module.hfAudio.voices.delete(voice);
  v.node.onended = null;
  v.node.stop();
  v.gain.disconnect();
});

EM_JS(void, hf_audio_volume, (int voice, float volume), {
  const v = Module.hfAudio.voices.get(voice);
  if (v) v.gain.gain.value = volume;
});

// This can be called before the first SampleInput, when there is no page state yet. The paused
// flag also keeps a touch or key from resuming the context while the page is away.
EM_JS(void, hf_audio_pause, (int paused), {
  const audio = Module.hfAudio;
  if (!audio) return;
  audio.paused = !!paused;
  paused ? audio.context.suspend() : audio.context.resume();
});

namespace platform::web {

WebAudio::WebAudio(std::filesystem::path assetsDir) : assetsDir_(std::move(assetsDir)) {}

WebAudio::~WebAudio() {
  for (const Voice& v : voices_)
    if (v.voice >= 0) hf_audio_stop(v.voice);
}

// The file is entered as -1 before anything is tried, so a failure is remembered and neither read
// nor logged again. That matters because SampleInput asks on every frame for clips that still have
// no length.
int WebAudio::SoundFor(AudioClip& clip) {
  auto [it, fresh] = sounds_.try_emplace(clip.File(), -1);
  if (fresh) {
    std::string why;
    const std::optional<std::filesystem::path> file = Files::InsideFolder(assetsDir_, clip.File(), &why);
    std::optional<std::string> bytes;
    if (clip.File().empty())
      Log::Warning("audio: the clip \"" + clip.Name() + "\" names no file");
    else if (!file)
      Log::Warning("audio: cannot play " + clip.File() + ": not a path inside the assets folder: " + why);
    else if (!(bytes = Files::ReadAllText(*file, &why)))
      Log::Warning("audio: cannot play " + clip.File() + ": " + why);
    else
      it->second = hf_audio_load(file->c_str());
    // A length the clip already has is kept. The sound is handed to the browser even when the
    // header gives no length.
    if (bytes && clip.Length() <= 0) {
      if (const std::optional<float> seconds = WavSeconds(*bytes))
        clip.SetLength(*seconds);
      else
        Log::Warning("audio: " + clip.File() + " is no WAV file whose length can be read");
    }
  }
  return it->second;
}

void WebAudio::Start(AudioSource& source) {
  AudioClip* clip = source.Clip();
  if (!clip) return;
  const int sound = SoundFor(*clip);
  int voice = -1;
  if (sound >= 0) {
    voice = nextVoice_++;
    hf_audio_play(voice, sound, source.Loop() ? 1 : 0, source.Volume());
  }
  // Also kept without a sound, so an unreadable clip is not tried again on every frame.
  voices_.push_back({source.Id(), voice, source.PlayCount(), source.Volume()});
}

// The check runs every frame but makes the context only once. After a failure available_ stays
// false and the other calls return early.
void WebAudio::SampleInput() {
  AudioSystem* audio = (Engine::Exists() ? Engine::Current().Standard().audio : nullptr);
  if (!audio || !available_) return;
  if (!hf_audio_available()) {
    Log::Message("audio: this browser has no Web Audio; sounds are tracked without playing");
    available_ = false;
    return;
  }
  for (AudioSource* source : audio->Sources().Items())
    if (AudioClip* clip = source->Clip(); clip && clip->Length() <= 0) SoundFor(*clip);
}

void WebAudio::EndFrame() {
  AudioSystem* audio = (Engine::Exists() ? Engine::Current().Standard().audio : nullptr);
  if (!audio || !available_) return;
  for (std::size_t i = 0; i < voices_.size();) {
    Voice& v = voices_[i];
    // Voices hold an id instead of a pointer, so a destroyed source is simply not found.
    auto* source = dynamic_cast<AudioSource*>(ObjectTable::Find(v.source));
    // A changed play count means the source was started again: a voice begun at count 3 is stopped
    // when the source reads 4, and the loop below gives it a new one.
    if (!source || !source->IsPlaying() || source->PlayCount() != v.plays) {
      if (v.voice >= 0) hf_audio_stop(v.voice);
      // The last voice fills the gap, and i does not advance, so the moved voice is checked too.
      v = voices_.back();
      voices_.pop_back();
      continue;
    }
    if (v.voice >= 0 && source->Volume() != v.volume) {
      v.volume = source->Volume();
      hf_audio_volume(v.voice, v.volume);
    }
    ++i;
  }
  // Runs after the clean-up, so a source whose old voice was just dropped counts as silent and
  // starts afresh in the same frame.
  for (AudioSource* source : audio->Sources().Items()) {
    if (!source->IsPlaying()) continue;
    const bool sounding = std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.source == source->Id(); });
    if (!sounding) Start(*source);
  }
}

void WebAudio::SetPaused(bool paused) {
  if (available_) hf_audio_pause(paused ? 1 : 0);
}

}  // namespace platform::web
