#pragma once
// A chapter's picture loaded by address into an image at the picture's native size.
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace engine::ui {
class Image;
}  // namespace engine::ui

namespace orvo::train {

// A missing picture is logged as "<who>: no picture at <address>" and the image keeps what it shows;
// `then` learns whether the picture came (it is not called when the image is gone by then).
void LoadPicture(const std::string& address, engine::Ref<engine::ui::Image> image, std::string who,
                 std::function<void(bool loaded)> then = {});

}  // namespace orvo::train
