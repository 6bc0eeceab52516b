#pragma once
// Who the game is to the operating system and the store: the application's
// package identifier, the same on every platform.
namespace AppIdentity {
inline constexpr const char* kPackageId = "com.aqueduct.game";
}  // namespace AppIdentity
