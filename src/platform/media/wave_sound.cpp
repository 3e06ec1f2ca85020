#include "platform/media/wave_sound.h"

#include "platform/media/audio_player.h"

#include <filesystem>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace fs = std::filesystem;

namespace {

// The sound of PlayWaveResource: its bytes in an anonymous memory file for as long as it plays.
struct WaveSound {
  AudioPlayer player;
  int fd = -1;
  ~WaveSound() { Close(); }
  void Close() {
    player.Close();
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};

WaveSound& Wave() {
  static WaveSound sound;
  return sound;
}

} // namespace

int PlayWaveResource(const ModuleResources& module, std::u16string_view name) {
  std::vector<BYTE> bytes;
  if (!module.Load(ResourceId(u"WAVE"), ResourceId(name), bytes) || bytes.empty()) return 0;
  WaveSound& sound = Wave();
  sound.Close();
  const int fd = ::memfd_create("vantorel-wave", MFD_CLOEXEC);
  if (fd < 0) return 0;
  sound.fd = fd;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote <= 0) {
      sound.Close();
      return 0;
    }
    done += static_cast<std::size_t>(wrote);
  }
  const fs::path path = fs::path("/proc/self/fd") / std::to_string(fd);
  if (sound.player.Open(path) != AudioOpenResult::Ok || !sound.player.Play()) {
    sound.Close();
    return 0;
  }
  // Once the sound has ended (or failed) nothing of it is kept: the output device and the memory
  // file are released instead of being held until the next sound.
  sound.player.SetEventHandler([](int) { Wave().Close(); });
  return 1;
}

} // namespace platform
