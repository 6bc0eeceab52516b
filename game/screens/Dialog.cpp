/*
 * Closes the most recently made dialog by destroying its object, and reports whether there was
 * one, so each call closes at most one.
 */
#include "game/screens/Dialog.h"

#include "engine/Engine.h"
#include "engine/Log.h"

bool Dialog::CloseTopmost() {
  Engine& e = Engine::Current();
  std::vector<Dialog*> open = e.FindObjectsOfType<Dialog>();  // in the order they were made
  if (open.empty()) return false;
  Dialog* topmost = open.back();
  Log::Info("back: closed " + topmost->gameObject().Name());
  e.Destroy(&topmost->gameObject());
  return true;
}
