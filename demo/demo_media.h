#pragma once
// The pictures and the sound of the demo, made in code: the same bytes on every run.

#include <cstdint>
#include <vector>

// A PNG picture of width x height: a round emblem of rings in the demo's colours on a
// transparent ground.
std::vector<std::uint8_t> MakeEmblemPicture(int width, int height);
// A PNG picture of width x height: diagonal stripes fading from one colour into another, opaque.
std::vector<std::uint8_t> MakeStripesPicture(int width, int height);
// A WAV file (PCM, 16 bits, mono, 22050 Hz) of a short falling two-tone chime.
std::vector<std::uint8_t> MakeChimeSound();
