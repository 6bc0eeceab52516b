/*
 * Decides whether the rating dialog is due, then fills in the template's named children and wires
 * its two buttons. A child or behaviour that is absent is skipped, so a template that loses one
 * still shows the rest.
 */
#include "game/screens/RatePrompt.h"

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Text.h"
#include "game/levels/Intent.h"
#include "platform/link/LinkOpener.h"

namespace {
void SetText(GameObject* dialog, const char* child, const std::string& text) {
  if (GameObject* o = dialog->FindChild(child))
    if (auto* t = o->GetBehaviour<Text>()) t->text = text;
}

Button* ButtonAt(GameObject* dialog, const char* child) {
  GameObject* o = dialog->FindChild(child);
  return o ? o->GetBehaviour<Button>() : nullptr;
}
}  // namespace

bool RatePrompt::Show(const std::string& rateusSprite) {
  if (Intent::level_id != kLevel || Prefs::Current().GetInt(kAskedKey, 0) != 0) return false;
  Engine& e = Engine::Current();
  GameObject* canvas = e.Find("Canvas");
  if (!canvas) {
    Log::Error("rate prompt: the scene has no \"Canvas\"");
    return false;
  }
  // Stored only once a canvas is found: a scene without one has returned false above and leaves
  // the prompt due for another try.
  Prefs::Current().SetInt(kAskedKey, 1);
  GameObject* dialog = e.InstantiateUnder("YesNoDialog", canvas);
  SetText(dialog, "Text", kMessage);
  SetText(dialog, "Title", kTitle);
  if (GameObject* header = dialog->FindChild("header"))
    if (auto* image = header->GetBehaviour<Image>()) image->SetSprite(rateusSprite);
  if (Button* yes = ButtonAt(dialog, "Yes"))
    yes->onClick.AddListener([dialog] {
      // The link is built at the press, so it uses the packageId of that moment.
      LinkOpener::Current().OpenLink(StoreLink());
      Engine::Current().Destroy(dialog);
    });
  if (Button* no = ButtonAt(dialog, "No")) no->onClick.AddListener([dialog] { Engine::Current().Destroy(dialog); });
  Log::Info("rate prompt shown");
  return true;
}
