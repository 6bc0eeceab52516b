/*
 * Defines the shared panel pointer, null until an Awake sets it.
 */
#include "game/ads/NativeADReferences.h"

NativeADReferences* NativeADReferences::Instance = nullptr;
