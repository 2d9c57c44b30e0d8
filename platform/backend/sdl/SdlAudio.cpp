/*
 * Keeps a list of voices in step with the audio model by comparing the two each frame; sources
 * never report a start or stop. SampleInput loads clips that lack a length, then EndFrame drops
 * stale voices, updates volumes and starts playing sources that have no voice. Both open the
 * device on first need and share one cache of decoded chunks, which lives until destruction.
 */
#include "platform/backend/sdl/SdlAudio.h"

#include <algorithm>
#include <optional>
#include <string>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/sdl/AlsaMessages.h"
#include "platform/backend/sdl/SoundFile.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/persistence/Files.h"

namespace platform::sdl {

SdlAudio::SdlAudio(std::filesystem::path assetsDir) : assetsDir_(std::move(assetsDir)) {}

SdlAudio::~SdlAudio() {
  // Chunks are loaded only after the device opened, and a failed opening undoes its own steps, so
  // otherwise nothing is left to release. Chunks must go while the mixer is still open.
  if (device_ != Device::Open) return;
  Mix_HaltChannel(-1);
  for (auto& [file, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::OpenDevice() {
  // One attempt is made; its failure is remembered, so the message appears once.
  if (device_ != Device::Untried) return device_ == Device::Open;
  QuietAlsa();  // SDL's reason, in the line below, says what ALSA's own lines would
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Message(std::string("audio: no sound device (") + SDL_GetError() + "); playing on without sound");
    device_ = Device::Missing;
    return false;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    Log::Message(std::string("audio: no sound device (") + Mix_GetError() + "); playing on without sound");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = Device::Missing;
    return false;
  }
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);  // WAV needs nothing; the others only if their decoders exist
  Mix_AllocateChannels(kChannels);
  device_ = Device::Open;
  return true;
}

// Needs an open device, because decoding converts to the mixer's output format. The null entry
// goes in before loading, so a file that fails is neither read nor warned about again.
Mix_Chunk* SdlAudio::ChunkFor(AudioClip& clip) {
  auto [it, fresh] = chunks_.try_emplace(clip.File(), nullptr);
  if (fresh) {
    std::string why;
    const std::optional<std::filesystem::path> file = Files::InsideFolder(assetsDir_, clip.File(), &why);
    if (clip.File().empty()) {
      Log::Warning("audio: the clip \"" + clip.Name() + "\" names no file");
    } else if (!file) {
      Log::Warning("audio: cannot play " + clip.File() + ": not a path inside the assets folder: " + why);
    } else {
      const std::optional<std::string> bytes = Files::ReadAllText(*file, &why);
      if (!bytes || !(it->second = LoadSound(*bytes, why)))
        Log::Warning("audio: cannot play " + clip.File() + ": " + why);
    }
  }
  Mix_Chunk* chunk = it->second;
  // Also done for a cached chunk: a second clip naming the same file still needs its own length.
  if (chunk && clip.Length() <= 0) clip.SetLength(SoundSeconds(*chunk));
  return chunk;
}

void SdlAudio::Start(AudioSource& source) {
  AudioClip* clip = source.Clip();
  if (!clip || !OpenDevice()) return;
  Mix_Chunk* chunk = ChunkFor(*clip);
  // The mixer picks a free channel, or returns -1 when all are busy; a loop count of -1 repeats
  // forever, 0 plays once.
  const int channel = chunk ? Mix_PlayChannel(-1, chunk, source.Loop() ? -1 : 0) : -1;
  if (channel >= 0) {
    // A channel whose sound ended may be handed out again: it is no longer the older voice's to stop.
    for (Voice& v : voices_)
      if (v.channel == channel) v.channel = -1;
    // Volume belongs to the channel, which may still carry its previous sound's setting. A heard
    // volume of 0.5 becomes 64 of 128.
    Mix_Volume(channel, static_cast<int>(Heard(source) * MIX_MAX_VOLUME));
    // Pausing all channels does not hold a sound started later, so this one is paused by itself.
    if (paused_) Mix_Pause(channel);
  }
  // Also kept without a channel, so an unreadable clip is not tried again on every frame.
  voices_.push_back({source.Id(), channel, source.PlayCount(), Heard(source)});
}

float SdlAudio::Heard(const AudioSource& source) {
  const AudioSystem* audio = (Engine::Exists() ? Engine::Current().Standard().audio : nullptr);
  return audio ? audio->HeardVolume(source) : source.Volume();
}

void SdlAudio::SampleInput() {
  AudioSystem* audio = (Engine::Exists() ? Engine::Current().Standard().audio : nullptr);
  if (!audio || device_ == Device::Missing) return;
  // OpenDevice comes last in the test, so the device stays closed until some clip needs its
  // length.
  for (AudioSource* source : audio->Sources().Items())
    if (AudioClip* clip = source->Clip(); clip && clip->Length() <= 0 && OpenDevice()) ChunkFor(*clip);
}

void SdlAudio::EndFrame() {
  AudioSystem* audio = (Engine::Exists() ? Engine::Current().Standard().audio : nullptr);
  if (!audio || device_ == Device::Missing) return;
  for (std::size_t i = 0; i < voices_.size();) {
    Voice& v = voices_[i];
    // Voices hold ids, not pointers, so a source destroyed since the last frame is simply not
    // found.
    auto* source = dynamic_cast<AudioSource*>(ObjectTable::Find(v.source));
    // A source stopped and replayed between two frames is still playing, but its count has moved,
    // say from 1 to 2; the old voice ends here and the loop below starts a new one.
    if (!source || !source->IsPlaying() || source->PlayCount() != v.plays) {
      if (v.channel >= 0) Mix_HaltChannel(v.channel);
      // The last voice fills the gap, and the index stays put so that it is checked too.
      v = voices_.back();
      voices_.pop_back();
      continue;
    }
    if (v.channel >= 0 && Heard(*source) != v.volume) {
      v.volume = Heard(*source);
      Mix_Volume(v.channel, static_cast<int>(v.volume * MIX_MAX_VOLUME));
    }
    ++i;
  }
  for (AudioSource* source : audio->Sources().Items()) {
    if (!source->IsPlaying()) continue;
    // A voice without a channel counts as well; a source without a clip gets no voice and is tried
    // again next frame.
    const bool sounding = std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.source == source->Id(); });
    if (!sounding) Start(*source);
  }
}

void SdlAudio::SetPaused(bool paused) {
  // Recorded even before the device opens, for Start to consult.
  paused_ = paused;
  if (device_ != Device::Open) return;
  if (paused)
    Mix_Pause(-1);
  else
    Mix_Resume(-1);
}

int SdlAudio::ChannelOf(const AudioSource& source) const {
  // A paused channel still counts as playing; one whose sound has ended gives -1.
  for (const Voice& v : voices_)
    if (v.source == source.Id()) return v.channel >= 0 && Mix_Playing(v.channel) ? v.channel : -1;
  return -1;
}

}  // namespace platform::sdl
