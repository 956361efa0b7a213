#pragma once
// What the garden's scene parts ask of its save and audio services, in one place: each call does nothing
// when the service is not in the scene.
#include <string_view>

namespace orvo::excavator::garden {

// A save 0.1 s from now.
void RequestSave();
// On the interface source.
void PlayUi(std::string_view clip);
// On the next overlap source.
void PlayOverlap(std::string_view clip);

}  // namespace orvo::excavator::garden
