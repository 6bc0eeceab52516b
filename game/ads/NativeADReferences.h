#pragma once
// The UI references of a native-ad panel, set up on its scene object. No
// native ad is ever requested, so nothing reads them; the holder registers
// itself so a phone build could fill the panel.
//
// Lifecycle: Awake makes it Instance (the last one created wins); it clears
// Instance when it goes, so nobody reaches a panel that is gone.
#include "engine/Behaviour.h"
#include "engine/Handle.h"

class GameObject;
class Image;
class Text;

class NativeADReferences : public Behaviour {
 public:
  static NativeADReferences* Instance;

  ObjectRef adNativePanel;
  Handle<Image> adIcon;
  Handle<Image> adChoices;
  Handle<Image> adImage;
  Handle<Text> adHeadline;
  Handle<Text> adCalltoAction;
  Handle<Text> adAdvertizer;

  void Awake() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
};
