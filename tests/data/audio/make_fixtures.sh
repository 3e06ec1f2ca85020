#!/usr/bin/env bash
# Makes the audio fixtures again (needs sox with its MP3 format, libsox-fmt-mp3, and for the Ogg
# file a C compiler with GStreamer's development files, which scripts/setup installs). The tests
# only read the committed files.
set -euo pipefail
cd "$(dirname "$0")"
# 0.3 s of a 440 Hz sine, 8 kHz mono, 16-bit PCM.
sox -n -r 8000 -c 1 -b 16 tone.wav synth 0.3 sine 440
# 0.3 s of a 660 Hz sine, 22.05 kHz mono MPEG audio layer III at 32 kbit/s.
sox -n -r 22050 -c 1 -C 32 tone.mp3 synth 0.3 sine 660
# Plain text under an audio name: the player must refuse it by its content.
printf 'This is not a sound file.\n' > text.wav
# 0.3 s of a 550 Hz sine, 22.05 kHz mono Ogg Vorbis, made by GStreamer's encoder.
cc -o make_ogg make_ogg.c $(pkg-config --cflags --libs gstreamer-1.0)
./make_ogg
rm -f make_ogg
