#pragma once
// The part of the platform services that depends on where the game runs,
// chosen by the build: on the desktop (HostServices.cpp) the share sheet
// copies to the clipboard and the link opener starts xdg-open (never in a
// headless run); in the browser (HostServices.web.cpp) they are the
// browser's share sheet and new tabs, and the page may read the scene's
// dump (`aqueduct.dump()` in web/page.js, the same JSON as the script's
// `dump`). Each also sets the settings the host decides: the desktop's
// full-screen hook of the settings panel and its progress backups beside the
// store in `dataDir`, the browser's reduced-motion choice.
//
// Lifecycle: called once by PlatformServices::Create, which registers the
// two services; frame hooks it adds live as long as the engine.
#include <string>

#include "app/PlatformServices.h"

class Engine;

void AddHostServices(PlatformServices& services, Engine& engine, const std::string& dataDir, bool headless);
