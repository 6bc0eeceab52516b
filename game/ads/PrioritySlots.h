#pragma once
// The interstitial and rewarded controllers each keep one ad per priority
// slot (0 high, 1 medium, 2 low) and choose the unit of a slot the same way.
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace PrioritySlots {

constexpr int kCount = 3;

// The field of slot 0, 1 or 2; nullptr for any other slot.
template <class Field>
Field* Select(int slot, Field& high, Field& med, Field& low) {
  switch (slot) {
    case 0: return &high;
    case 1: return &med;
    case 2: return &low;
    default: return nullptr;
  }
}

// A slot with no ad object yet counts as not loaded.
template <class Ad>
bool IsLoaded(const std::shared_ptr<Ad>& ad) {
  return ad && ad->IsLoaded();
}

// The first loaded of the three, in priority order; nullptr when none is.
template <class Ad>
const std::shared_ptr<Ad>* FirstLoaded(const std::shared_ptr<Ad>& high, const std::shared_ptr<Ad>& med,
                                       const std::shared_ptr<Ad>& low) {
  for (const std::shared_ptr<Ad>* ad : {&high, &med, &low})
    if (IsLoaded(*ad)) return ad;
  return nullptr;
}

// The unit slot `slot` requests: the one test unit in test mode, else the
// live unit of that slot; nullptr when the live list has no such entry.
inline const std::string* Unit(bool testMode, const std::string& testUnit, const std::vector<std::string>& live,
                               int slot) {
  if (testMode) return &testUnit;
  if (slot < 0 || static_cast<size_t>(slot) >= live.size()) return nullptr;
  return &live[static_cast<size_t>(slot)];
}

}  // namespace PrioritySlots
