#pragma once
// Development of camera raw files through LibRaw. Kept apart from the rest of the imaging kit
// because LibRaw's headers define integer names that clash with ours.

#include <cstddef>
#include <vector>

namespace platform::imaging {

// Develops the raw file with the camera's white balance into 8-bit red, green, blue rows
// (top-down, 3 * width bytes each). Refuses pictures whose raw or developed size exceeds
// maxSide on a side or maxPixels in all. False on any failure.
bool DevelopCameraRaw(const unsigned char* data, std::size_t size, int maxSide, long long maxPixels,
                      std::vector<unsigned char>* rgb, int* width, int* height);

} // namespace platform::imaging
