/*
 * Starts on level 1 of WorldBeginner; a null world gives no level.
 */
#include "game/levels/Intent.h"

int32_t Intent::level_id = 1;
std::unique_ptr<World> Intent::world = std::make_unique<WorldBeginner>();

const Level* Intent::GetLevel() { return world ? world->Get(level_id) : nullptr; }
