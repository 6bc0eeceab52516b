#include "game/screens/Toast.h"

#include <algorithm>

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/WrappedText.h"
#include "game/screens/ScreenKit.h"
#include "game/screens/ScreensConfig.h"

namespace Toast {

namespace {
constexpr int kSortingOrder = 900;  // over the screens, under the scene-change shield (1000)
constexpr float kY = -10;  // canvas units from the centre: the free band above the home screen's play button
const Color kPill{0.07f, 0.09f, 0.2f, 0.92f};
constexpr float kTypeSize = 28;
constexpr float kMinWidth = 400, kMaxWidth = 640;  // the pill's; a longer message takes more lines
constexpr float kSidePad = 36, kHeight = 72;       // beside the text; the pill's height for one line
}  // namespace

GameObject* Show(const std::string& message) {
  Engine& e = Engine::Current();
  if (GameObject* old = e.Find("Toast")) e.Destroy(old);
  GameObject* toast = e.CreateObject("Toast");
  toast->AddBehaviour<Canvas>()->sortingOrder = kSortingOrder;
  GameObject* pill = ScreenKit::Group(toast, "Pill", {0, kY});
  auto* back = pill->AddBehaviour<Image>("button", Vec2{kMinWidth, kHeight}, kPill);
  back->raycastTarget = false;
  GameObject* label = ScreenKit::Group(pill, "Message", {0, 2});
  auto* text =
      label->AddBehaviour<WrappedText>(message, kTypeSize, ScreenKit::Palette().text, kMaxWidth - 2 * kSidePad, true);
  // The pill holds the message whole: as wide as its widest line, as tall as its lines.
  Renderer& renderer = e.GetRenderer();
  const std::vector<std::string>& lines = text->Lines(renderer);
  float widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, renderer.MeasureText(line, text->style).x);
  const float extraLines = lines.empty() ? 0.f : static_cast<float>(lines.size() - 1);
  back->SetSize(
      {std::clamp(widest + 2 * kSidePad, kMinWidth, kMaxWidth), kHeight + extraLines * kTypeSize * text->lineSpacing});
  const Color backColor = back->color, textColor = text->style.color;
  e.Invoke(toast, kSeconds - kFadeSeconds, [toast, back, text, backColor, textColor] {
    Engine::Current().Tweens().Start(toast, "ToastFade" + std::to_string(toast->GetInstanceID()), 1.f, 0.f,
                                     kFadeSeconds, Ease::SineInOut,
                                     [=](float v, float) {
                                       back->color.a = backColor.a * v;
                                       text->style.color.a = textColor.a * v;
                                     },
                                     [toast] { Engine::Current().Destroy(toast); });
  });
  Log::Info("toast: " + message);
  return toast;
}

}  // namespace Toast
