/*
 * Builds a toast on its own canvas and schedules its end. Show removes an earlier toast, creates
 * the pill and its label, then leaves the rest to a delayed call that starts the fade, whose
 * completion destroys the object.
 */
#include "game/screens/Toast.h"

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "game/screens/ScreenKit.h"
#include "game/screens/ScreensConfig.h"

namespace Toast {

namespace {
constexpr int kSortingOrder = 900;  // over the screens, under the scene-change shield (1000)
constexpr float kY = -10;  // canvas units from the centre: the free band above the home screen's play button
const Color kPill{0.07f, 0.09f, 0.2f, 0.92f};
}  // namespace

GameObject* Show(const std::string& message) {
  Engine& e = Engine::Current();
  if (GameObject* old = e.Find("Toast")) e.Destroy(old);
  GameObject* toast = e.CreateObject("Toast");
  toast->AddBehaviour<Canvas>()->sortingOrder = kSortingOrder;
  GameObject* pill = ScreenKit::Group(toast, "Pill", {0, kY});
  auto* back = pill->AddBehaviour<Image>("button", Vec2{400, 72}, kPill);
  // The pill takes no pointer hits, so it doesn't block controls beneath it.
  back->raycastTarget = false;
  GameObject* label = ScreenKit::Label(pill, "Message", message, 28, ScreenKit::Palette().text, true, {0, 2});
  auto* text = label->GetBehaviour<Text>();
  // The starting colours are kept because the fade scales their own alpha: halfway through, the
  // pill's 0.92 becomes 0.46.
  const Color backColor = back->color, textColor = text->style.color;
  // Waits 2 - 0.4 = 1.6 seconds, so the fade ends at kSeconds. The instance id in the tween's key
  // keeps two toasts' fades apart.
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
