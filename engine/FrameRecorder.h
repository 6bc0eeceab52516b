#pragma once
// One frame as its drawables drew it, and the renderer that writes it down.
//
// The engine draws every drawable of a frame into a FrameRecorder instead of
// the backend's renderer: each call becomes a DrawCommand with all its
// parameters, grouped by the drawable that made it (and the clip it was drawn
// under). RetainedFrame (RetainedFrame.h) then compares the frame with the one
// on the screen and plays back only what it must.
//
// Lifecycle: Start() empties a FrameCommands and records into it; Begin()
// opens the group of the next drawable; the draw calls add to that group.
// Text is measured by the renderer given at construction (the real one, so
// layouts come out as they are drawn). Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Renderer.h"

struct DrawCommand {
  enum class Kind : uint8_t { Sprite, Rect, Text };
  Kind kind = Kind::Sprite;
  bool opaque = false;     // sprite: copied without blending
  std::string name;        // the sprite, or the text
  Vec2 at, size;           // sprite: centre and size; rect: top-left and size; text: anchor
  float rotation = 0;      // sprite, degrees counter-clockwise
  float fill = 1;          // sprite
  Color color;             // sprite tint, rect colour
  TextStyle style;         // text
  bool operator==(const DrawCommand&) const = default;
  // The same sprite but for how much of it is filled (a filling bar).
  bool DiffersOnlyInFill(const DrawCommand& o) const {
    return kind == Kind::Sprite && o.kind == Kind::Sprite && fill != o.fill && opaque == o.opaque && at == o.at &&
           size == o.size && rotation == o.rotation && color == o.color && name == o.name;
  }

  // Draws it on `renderer` as it was called.
  void Play(Renderer& renderer) const;
};

struct DrawGroup {
  const void* key = nullptr;  // the drawable that drew it
  uint32_t part = 0;          // counts the clips one drawable set within its draw
  std::optional<RectF> clip;
  uint32_t first = 0, count = 0;  // its commands in FrameCommands::commands
};

struct FrameCommands {
  std::vector<DrawGroup> groups;
  std::vector<DrawCommand> commands;
  void Clear() {
    groups.clear();
    commands.clear();
  }
};

class FrameRecorder : public Renderer {
 public:
  explicit FrameRecorder(Renderer& measure) : m_measure(measure) {}

  void Start(FrameCommands& into);
  // What follows is drawn by `key` under `clip`.
  void Begin(const void* key, std::optional<RectF> clip);

  // The engine clears the frame itself: a drawable's Clear draws nothing.
  void Clear(Color) override {}
  void DrawSprite(const std::string& sprite, Vec2 centre, Vec2 size, float rotationDeg, Color tint, float fill,
                  bool opaque) override;
  void DrawRect(const RectF& rect, Color c) override;
  void DrawText(const std::string& text, Vec2 anchor, const TextStyle& style) override;
  Vec2 MeasureText(const std::string& text, const TextStyle& style) override {
    return m_measure.MeasureText(text, style);
  }
  // A drawable's own clip opens a new part of its group.
  void SetClip(std::optional<RectF> clip) override;

 private:
  DrawCommand& Add(DrawCommand::Kind kind);

  Renderer& m_measure;
  FrameCommands* m_into = nullptr;
};
