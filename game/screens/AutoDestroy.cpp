/*
 * Schedules its object's removal once, at start-up, so delay must be set before Start runs.
 */
#include "game/screens/AutoDestroy.h"

#include "engine/Engine.h"

void AutoDestroy::Start() { Engine::Current().Destroy(&gameObject(), delay); }
