// Tones through ALSA's PCM interface, with libasound loaded by the worker
// when the device is first needed.
#include "platform/tone_player.h"

#include <alsa/asoundlib.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/tone_sink.h"

namespace tellara::platform {

using detail::Clock;
using detail::Tone;
using namespace std::chrono_literals;

namespace {

// The few libasound functions used, looked up in the library loaded at run
// time; the header gives only their types.
struct AlsaApi {
  decltype(&snd_pcm_open) open = nullptr;
  decltype(&snd_pcm_close) close = nullptr;
  decltype(&snd_pcm_set_params) setParams = nullptr;
  decltype(&snd_pcm_writei) writei = nullptr;
  decltype(&snd_pcm_recover) recover = nullptr;
  decltype(&snd_pcm_wait) wait = nullptr;
  decltype(&snd_pcm_drain) drain = nullptr;
  decltype(&snd_pcm_drop) drop = nullptr;
  decltype(&snd_pcm_prepare) prepare = nullptr;
  decltype(&snd_pcm_state) state = nullptr;
  decltype(&snd_pcm_nonblock) nonblock = nullptr;
  decltype(&snd_strerror) strerror = nullptr;
  decltype(&snd_lib_error_set_handler) setErrorHandler = nullptr;
};

// ALSA's own messages would go to standard error, over the screen.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

template <typename F>
bool Bind(void* lib, const char* name, F& f) {
  f = reinterpret_cast<F>(dlsym(lib, name));
  return f != nullptr;
}

// Loads `library` once for the process; null with `error` set when it or one
// of the functions is missing.
const AlsaApi* LoadAlsa(const std::string& library, std::string* error) {
  static std::mutex m;
  static std::map<std::string, std::pair<AlsaApi, std::string>> loaded;
  std::lock_guard l(m);
  auto [it, fresh] = loaded.try_emplace(library);
  auto& [api, why] = it->second;
  if (fresh) {
    void* lib = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      const char* e = dlerror();
      why = e ? e : ("cannot load " + library);
    } else if (!(Bind(lib, "snd_pcm_open", api.open) && Bind(lib, "snd_pcm_close", api.close) &&
                 Bind(lib, "snd_pcm_set_params", api.setParams) &&
                 Bind(lib, "snd_pcm_writei", api.writei) &&
                 Bind(lib, "snd_pcm_recover", api.recover) && Bind(lib, "snd_pcm_wait", api.wait) &&
                 Bind(lib, "snd_pcm_drain", api.drain) && Bind(lib, "snd_pcm_drop", api.drop) &&
                 Bind(lib, "snd_pcm_prepare", api.prepare) &&
                 Bind(lib, "snd_pcm_state", api.state) &&
                 Bind(lib, "snd_pcm_nonblock", api.nonblock) &&
                 Bind(lib, "snd_strerror", api.strerror) &&
                 Bind(lib, "snd_lib_error_set_handler", api.setErrorHandler))) {
      why = library + " lacks a function of the PCM interface";
      api.open = nullptr;
    } else {
      api.setErrorHandler(QuietAlsa);
    }
  }
  if (!api.open) {
    *error = why;
    return nullptr;
  }
  return &api;
}

class AlsaSink final : public detail::Sink {
 public:
  explicit AlsaSink(const AlsaTonePlayer::Options& o) : o_(o) {}
  ~AlsaSink() override { Close(); }

  bool Open(std::string* error) override {
    if (o_.outputMayExist && !o_.outputMayExist()) {
      *error = "no sound card and no sound server";
      return false;
    }
    alsa_ = LoadAlsa(o_.library, error);
    if (!alsa_) return false;
    int err = alsa_->open(&pcm_, o_.device.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
    if (err < 0) {
      pcm_ = nullptr;
      *error = "snd_pcm_open " + o_.device + ": " + alsa_->strerror(err);
      return false;
    }
    err = alsa_->setParams(pcm_, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, o_.rate, 1,
                           o_.latencyUs);
    if (err < 0) {
      *error = "snd_pcm_set_params " + o_.device + ": " + alsa_->strerror(err);
      Close();
      return false;
    }
    // Opened without blocking, so that a busy device answers -EBUSY at once;
    // written with blocking calls, which keep real time on every plugin (the
    // pulse plugin runs far behind real time when written without blocking).
    // A write then waits at most for one chunk to fit in the buffer.
    err = alsa_->nonblock(pcm_, 0);
    if (err < 0) {
      *error = "snd_pcm_nonblock " + o_.device + ": " + alsa_->strerror(err);
      Close();
      return false;
    }
    return true;
  }

  bool Play(const Tone& tone, detail::Worker& w, std::string* error) override {
    const snd_pcm_state_t st = alsa_->state(pcm_);
    if (st == SND_PCM_STATE_SETUP || st == SND_PCM_STATE_XRUN) {
      const int err = alsa_->prepare(pcm_);
      if (err < 0) return Failed("snd_pcm_prepare", err, error);
    }
    const long frames = TicksToFrames(tone.ticks, o_.rate);
    const bool silent = tone.hz <= 0 || tone.hz > 20000 || 2L * tone.hz >= o_.rate;
    const double step = silent ? 0.0 : static_cast<double>(tone.hz) / o_.rate;
    const double peak = std::clamp(o_.amplitude, 0.0, 1.0) * 32767.0;
    // A 1 ms rise and fall keeps the edges of a tone from clicking; the sign
    // of every sample is that of the square wave.
    const long ramp = std::max(1L, std::min<long>(o_.rate / 1000, frames / 2));
    double phase = 0.0;
    for (long done = 0; done < frames;) {
      const long n = std::min<long>(kChunk, frames - done);
      for (long i = 0; i < n; ++i) {
        if (silent) {
          chunk_[i] = 0;
          continue;
        }
        const long at = done + i;
        const double gain = std::min({1.0, (at + 1.0) / ramp, double(frames - at) / ramp});
        const double level =
            std::max(1.0, static_cast<double>(static_cast<long>(peak * gain + 0.5)));
        chunk_[i] = static_cast<std::int16_t>(phase < 0.5 ? level : -level);
        phase += step;
        if (phase >= 1.0) phase -= 1.0;
      }
      if (!Write(n, w, error)) return false;
      if (w.Interrupted()) return true;
      done += n;
    }
    return true;
  }

  void EndSequence(detail::Worker& w) override {
    // Waits for what is buffered (at most the latency) to be played. Should a
    // plugin answer -EAGAIN instead, its state is watched until drained.
    int err = alsa_->drain(pcm_);
    const auto giveUp = Clock::now() + std::chrono::microseconds(o_.latencyUs) + 500ms;
    while (err == -EAGAIN || alsa_->state(pcm_) == SND_PCM_STATE_DRAINING) {
      if (!w.SleepUntil(Clock::now() + 5ms) || Clock::now() > giveUp) {
        alsa_->drop(pcm_);
        return;
      }
      err = 0;
    }
    if (err < 0) alsa_->drop(pcm_);
  }

  void Cut() override {
    if (pcm_) alsa_->drop(pcm_);
  }

  void Close() override {
    if (pcm_) alsa_->close(pcm_);
    pcm_ = nullptr;
  }

 private:
  static constexpr long kChunk = 1024;

  bool Failed(const char* what, long err, std::string* error) {
    *error = std::string(what) + ": " + alsa_->strerror(static_cast<int>(err));
    return false;
  }

  // Writes the first `n` frames of the chunk; -EAGAIN, which a blocking
  // device does not give, is waited on in short steps all the same.
  bool Write(long n, detail::Worker& w, std::string* error) {
    long at = 0;
    while (at < n) {
      if (w.Interrupted()) return true;
      snd_pcm_sframes_t r =
          alsa_->writei(pcm_, chunk_ + at, static_cast<snd_pcm_uframes_t>(n - at));
      if (r == -EAGAIN) {
        const int waited = alsa_->wait(pcm_, 20);
        if (waited < 0 && alsa_->recover(pcm_, waited, 1) < 0) {
          return Failed("snd_pcm_wait", waited, error);
        }
        continue;
      }
      if (r < 0) {  // an underrun (-EPIPE) or a suspend (-ESTRPIPE)
        const int err = alsa_->recover(pcm_, static_cast<int>(r), 1);
        if (err < 0) return Failed("snd_pcm_writei", r, error);
        continue;
      }
      at += r;
    }
    return true;
  }

  const AlsaTonePlayer::Options o_;
  const AlsaApi* alsa_ = nullptr;
  snd_pcm_t* pcm_ = nullptr;
  std::int16_t chunk_[kChunk] = {};
};

}  // namespace

AlsaTonePlayer::AlsaTonePlayer(const Options& o)
    : ToneQueue(std::make_unique<AlsaSink>(o),
                {o.sequenceGap, o.idleClose, o.retryAfter, o.stopWait, o.maxQueued}) {}

bool SoundOutputMayExist(const SoundOutputLookup& lookup) {
  const auto env = [&](const char* name) -> std::string {
    const char* value = lookup.env ? lookup.env(name) : std::getenv(name);
    return value != nullptr ? value : "";
  };
  const auto exists = [&](const std::string& path) {
    if (lookup.exists) return lookup.exists(path);
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
  };
  // Outputs named by the environment: a configuration, a server.
  for (const char* name : {"ALSA_CONFIG_PATH", "PULSE_SERVER", "PIPEWIRE_REMOTE"}) {
    if (!env(name).empty()) return true;
  }
  std::vector<std::string> places = {"/dev/snd", "/etc/asound.conf", "/run/pulse/native"};
  // The sound servers' sockets, where the environment says the user's
  // runtime folder is and where it is by default.
  const std::string runtime = env("XDG_RUNTIME_DIR");
  const std::string ownRuntime =
      "/run/user/" + std::to_string(lookup.uid ? lookup.uid() : ::getuid());
  for (const std::string& dir : {runtime, ownRuntime}) {
    if (dir.empty()) continue;
    places.push_back(dir + "/pulse/native");
    places.push_back(dir + "/pipewire-0");
  }
  // The user's own configurations: ALSA's and the PulseAudio client's, which
  // may name a server elsewhere.
  const std::string home = env("HOME");
  const std::string config = env("XDG_CONFIG_HOME");
  const std::string configDir = !config.empty() ? config : home.empty() ? "" : home + "/.config";
  if (!home.empty()) places.push_back(home + "/.asoundrc");
  if (!configDir.empty()) {
    places.push_back(configDir + "/alsa/asoundrc");
    places.push_back(configDir + "/pulse/client.conf");
  }
  for (const std::string& place : places) {
    if (exists(place)) return true;
  }
  return false;
}

}  // namespace tellara::platform
