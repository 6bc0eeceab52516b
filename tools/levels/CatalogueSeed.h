#pragma once
// The seed of the committed tables in game/levels/catalogue/. Regenerate with
//   aqueduct-levels generate --seed <kCatalogueSeed> --out game/levels/catalogue
// and commit the tables together with any change to the generator.
#include <cstdint>

constexpr uint64_t kCatalogueSeed = 1;
