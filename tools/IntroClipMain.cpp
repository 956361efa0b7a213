// orvoland-intro-clip OUT.mp4: writes the loading scene's intro clip, the game's name on a coloured card
// that fades in and out over a short two-note chime, so that every start plays a real video with sound.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "engine/ui/FontFace.h"
#include "engine/ui/PlaceholderPicture.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoEncoder.h"

namespace {

constexpr int kWidth = 960, kHeight = 540, kFps = 15;
constexpr double kSeconds = 3.0;
constexpr double kFadeIn = 0.5, kFadeOut = 0.4;
constexpr const char* kName = "奥沃乐园 Orvoland";
constexpr engine::ui::Color32 kCard{42, 157, 143, 255};

// Brightness of the card at `t` seconds: up from black, held, and down again at the end.
double Brightness(double t) { return std::clamp(std::min(t / kFadeIn, (kSeconds - t) / kFadeOut), 0.0, 1.0); }

// A C and then a G above it, each struck and fading.
void Chime(int64_t sample, float& left, float& right) {
  const double t = static_cast<double>(sample) / 48000.0;
  auto note = [&](double start, double hz) {
    if (t < start) return 0.0;
    const double s = t - start;
    return std::sin(2.0 * std::numbers::pi * hz * s) * std::exp(-3.0 * s);
  };
  const double v = 0.3 * (note(0.2, 523.25) + note(1.0, 783.99));
  left = right = static_cast<float>(v);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: orvoland-intro-clip OUT.mp4\n");
    return 2;
  }
  // The name is drawn in the installed CJK font where there is one, as the game draws its texts.
  if (engine::ui::FontFace::FindCjkFontPath()) engine::ui::Text::UseInstalledFont();
  const auto card = engine::ui::MakePlaceholderPicture(kWidth, kHeight, kCard, kName);
  // Texture rows run bottom-up; video frames top-down.
  std::vector<uint8_t> card_rgba(static_cast<size_t>(kWidth) * kHeight * 4);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const engine::ui::Color32 c = card->GetPixel32(x, kHeight - 1 - y);
      uint8_t* out = &card_rgba[(static_cast<size_t>(y) * kWidth + x) * 4];
      out[0] = c.r;
      out[1] = c.g;
      out[2] = c.b;
      out[3] = 255;
    }
  std::vector<uint8_t> frame(card_rgba.size());
  auto paint = [&](int index, engine::video::YuvPlanes& planes) {
    const double k = Brightness((index + 0.5) / kFps);
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(std::lround(card_rgba[i] * k));
    engine::video::RgbaToYuv(frame.data(), planes);
  };
  engine::video::VideoEncoding encoding;
  encoding.encoder = "mpeg4";
  encoding.width = kWidth;
  encoding.height = kHeight;
  encoding.fps = kFps;
  encoding.frames = static_cast<int>(kSeconds * kFps);
  encoding.audioEncoder = "aac";
  encoding.bitRate = 1500000;
  std::string why;
  if (!engine::video::EncodeVideo(encoding, argv[1], paint, Chime, &why)) {
    std::fprintf(stderr, "orvoland-intro-clip: %s: %s\n", argv[1], why.c_str());
    return 1;
  }
  return 0;
}
