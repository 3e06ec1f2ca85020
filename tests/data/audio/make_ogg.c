/* Writes the Ogg Vorbis fixture with GStreamer's own elements (gstreamer1.0-plugins-base):
 * 0.3 s of a 550 Hz sine, 22.05 kHz mono. Built and run by make_fixtures.sh. */
#include <gst/gst.h>

int main(int argc, char** argv) {
  gst_init(&argc, &argv);
  GError* error = NULL;
  GstElement* pipeline = gst_parse_launch(
      "audiotestsrc wave=sine freq=550 samplesperbuffer=2205 num-buffers=3 "
      "! audio/x-raw,rate=22050,channels=1 ! audioconvert ! vorbisenc ! oggmux "
      "! filesink location=tone.ogg",
      &error);
  if (!pipeline) return 1;
  gst_element_set_state(pipeline, GST_STATE_PLAYING);
  GstBus* bus = gst_element_get_bus(pipeline);
  GstMessage* message = gst_bus_timed_pop_filtered(bus, GST_CLOCK_TIME_NONE,
                                                   GST_MESSAGE_EOS | GST_MESSAGE_ERROR);
  const int failed = GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR;
  gst_message_unref(message);
  gst_object_unref(bus);
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(pipeline);
  return failed;
}
