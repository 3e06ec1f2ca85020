#include "platform/media/audio_player.h"

// GStreamer before Qt: GLib headers use names that Qt's keyword macros would rewrite.
#include <gst/gst.h>

#include <QObject>
#include <QSocketNotifier>

#include <cstdlib>
#include <system_error>

namespace platform {

namespace {

// playbin's "flags": audio only, with software volume, so that no video window ever opens.
constexpr guint kPlayFlagAudio = 1u << 1;
constexpr guint kPlayFlagSoftVolume = 1u << 4;

int g_prerollTimeoutMs = 5000;

std::string& SinkOverride() {
  static std::string description;
  return description;
}

bool InitGstreamer() {
  static const bool ok = [] {
    GError* error = nullptr;
    const bool initialised = gst_init_check(nullptr, nullptr, &error);
    if (error) g_error_free(error);
    return initialised;
  }();
  return ok;
}

// A new floating sink element: the override, the environment's, else the system default.
GstElement* MakeAudioSink() {
  std::string description = SinkOverride();
  if (description.empty()) {
    if (const char* env = std::getenv("VANTOREL_AUDIO_SINK")) description = env;
  }
  if (description.empty()) return gst_element_factory_make("autoaudiosink", nullptr);
  GError* error = nullptr;
  // A bin whose unlinked sink pad is offered as its own, so that a chain of elements works too.
  GstElement* sink = gst_parse_bin_from_description(description.c_str(), TRUE, &error);
  if (error) {
    g_error_free(error);
    if (sink) gst_object_unref(sink);
    return nullptr;
  }
  return sink;
}

} // namespace

struct AudioPlayer::Pipeline {
  GstElement* playbin = nullptr;
  GstBus* bus = nullptr;
  std::unique_ptr<QSocketNotifier> notifier;
  // The state last asked for.
  GstState target = GST_STATE_PAUSED;

  Pipeline() = default;
  Pipeline(const Pipeline&) = delete;
  Pipeline& operator=(const Pipeline&) = delete;
  ~Pipeline() {
    // Qt allows a notifier to go while it is delivering its own signal.
    notifier.reset();
    if (playbin) gst_element_set_state(playbin, GST_STATE_NULL);
    if (bus) {
      gst_bus_set_flushing(bus, TRUE);
      gst_object_unref(bus);
    }
    if (playbin) gst_object_unref(playbin);
  }
};

AudioPlayer::AudioPlayer() : alive_(std::make_shared<bool>(true)) {}

AudioPlayer::~AudioPlayer() {
  ReleasePipeline();
}

bool AudioPlayer::IsAvailable() {
  if (!InitGstreamer()) return false;
  GstElementFactory* factory = gst_element_factory_find("playbin");
  if (!factory) return false;
  gst_object_unref(factory);
  return true;
}

AudioOpenResult AudioPlayer::Open(const std::filesystem::path& path) {
  Close();
  if (!InitGstreamer()) return AudioOpenResult::NoFramework;

  // Only a regular local file is ever opened: the path is never read as an address.
  std::error_code error;
  if (path.empty() || !std::filesystem::is_regular_file(path, error)) {
    return AudioOpenResult::NotFound;
  }
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) return AudioOpenResult::NotFound;
  GError* uriError = nullptr;
  gchar* uri = gst_filename_to_uri(absolute.c_str(), &uriError);
  if (uriError) g_error_free(uriError);
  if (!uri) return AudioOpenResult::NotFound;

  auto pipeline = std::make_unique<Pipeline>();
  pipeline->playbin = gst_element_factory_make("playbin", nullptr);
  if (!pipeline->playbin) {
    g_free(uri);
    return AudioOpenResult::NoFramework;
  }
  gst_object_ref_sink(pipeline->playbin);
  GstElement* sink = MakeAudioSink();
  if (!sink) {
    g_free(uri);
    return AudioOpenResult::NoFramework;
  }
  g_object_set(pipeline->playbin, "uri", uri, "flags", kPlayFlagAudio | kPlayFlagSoftVolume,
               "audio-sink", sink, "volume", volume_, nullptr);
  g_free(uri);
  pipeline->bus = gst_element_get_bus(pipeline->playbin);

  // The preroll: to paused, and a bounded wait for the outcome.
  if (gst_element_set_state(pipeline->playbin, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE) {
    return AudioOpenResult::NotAudio;
  }
  GstState current = GST_STATE_VOID_PENDING;
  const GstStateChangeReturn settled =
      gst_element_get_state(pipeline->playbin, &current, nullptr,
                            static_cast<GstClockTime>(g_prerollTimeoutMs) * GST_MSECOND);
  if (settled == GST_STATE_CHANGE_ASYNC) return AudioOpenResult::Timeout;
  if (settled == GST_STATE_CHANGE_FAILURE || current != GST_STATE_PAUSED) {
    return AudioOpenResult::NotAudio;
  }
  gint audioStreams = 0;
  g_object_get(pipeline->playbin, "n-audio", &audioStreams, nullptr);
  if (audioStreams <= 0) return AudioOpenResult::NotAudio;

  // Messages of the preroll are of no interest.
  while (GstMessage* message = gst_bus_pop(pipeline->bus)) gst_message_unref(message);

  // From now on the event loop reads the bus whenever its descriptor says a message waits.
  GPollFD pollFd{};
  gst_bus_get_pollfd(pipeline->bus, &pollFd);
  pipeline->notifier = std::make_unique<QSocketNotifier>(pollFd.fd, QSocketNotifier::Read);
  QObject::connect(pipeline->notifier.get(), &QSocketNotifier::activated,
                   [this](QSocketDescriptor, QSocketNotifier::Type) { ProcessEvents(); });
  pipeline_ = std::move(pipeline);
  ++generation_;
  return AudioOpenResult::Ok;
}

void AudioPlayer::Close() {
  ReleasePipeline();
}

void AudioPlayer::ReleasePipeline() {
  if (!pipeline_) return;
  std::unique_ptr<Pipeline> old = std::move(pipeline_);
  ++generation_;
  old.reset();
}

bool AudioPlayer::IsOpen() const {
  return pipeline_ != nullptr;
}

bool AudioPlayer::SetPipelineState(int state) {
  if (!pipeline_) return false;
  const auto target = static_cast<GstState>(state);
  if (gst_element_set_state(pipeline_->playbin, target) == GST_STATE_CHANGE_FAILURE) return false;
  pipeline_->target = target;
  return true;
}

bool AudioPlayer::Play() {
  return SetPipelineState(GST_STATE_PLAYING);
}

bool AudioPlayer::Pause() {
  return SetPipelineState(GST_STATE_PAUSED);
}

bool AudioPlayer::Stop() {
  return SetPipelineState(GST_STATE_READY);
}

void AudioPlayer::SetVolume(double linear) {
  if (!(linear >= 0.0)) linear = 0.0;
  if (linear > 1.0) linear = 1.0;
  volume_ = linear;
  if (!pipeline_) return;
  g_object_set(pipeline_->playbin, "volume", volume_, nullptr);
  if (pipeline_->target == GST_STATE_PAUSED) {
    // The sink holds the buffer it prerolled on at the old volume: preroll again where the
    // stream stands, so that what plays next is at the new volume from its first sample.
    gint64 position = 0;
    if (!gst_element_query_position(pipeline_->playbin, GST_FORMAT_TIME, &position)) position = 0;
    gst_element_seek_simple(pipeline_->playbin, GST_FORMAT_TIME,
                            static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                            position);
  }
}

double AudioPlayer::GetVolume() const {
  return volume_;
}

void AudioPlayer::SetEventHandler(std::function<void(int)> handler) {
  handler_ = std::move(handler);
}

void AudioPlayer::ProcessEvents() {
  const std::weak_ptr<bool> alive = alive_;
  while (pipeline_) {
    const unsigned generation = generation_;
    GstMessage* message = gst_bus_pop_filtered(
        pipeline_->bus, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    if (!message) break;
    const int code =
        GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS ? kAudioEventComplete : kAudioEventErrorAbort;
    gst_message_unref(message);
    if (code == kAudioEventErrorAbort) {
      // A failed pipeline plays nothing more; from ready it can be tried again.
      SetPipelineState(GST_STATE_READY);
    }
    if (handler_) {
      std::function<void(int)> handler = handler_; // the handler may replace itself
      handler(code);
      if (alive.expired()) return;
    }
    // A file opened by the handler has a bus of its own, read from the start by its notifier.
    if (generation != generation_) break;
  }
}

void AudioPlayer::SetPrerollTimeout(int milliseconds) {
  g_prerollTimeoutMs = milliseconds > 0 ? milliseconds : 1;
}

void AudioPlayer::SetAudioSinkDescription(std::string description) {
  SinkOverride() = std::move(description);
}

} // namespace platform
