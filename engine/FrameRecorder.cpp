/*
 * Turns draw calls into a flat command list cut into groups, and plays single commands back on a
 * real renderer. Each group covers the contiguous commands from first to first + count, which
 * holds because a new command always goes to the last group. Start must come first, then Begin,
 * then the draws; Begin, SetClip and the recorded draws throw std::logic_error out of that order.
 */
#include "engine/FrameRecorder.h"

#include <stdexcept>

void DrawCommand::Play(Renderer& renderer) const {
  switch (kind) {
    case Kind::Sprite:
      renderer.DrawSprite(name, at, size, rotation, color, fill, opaque);
      break;
    case Kind::Rect:
      renderer.DrawRect({at.x, at.y, size.x, size.y}, color);
      break;
    case Kind::Text:
      renderer.DrawText(name, at, style);
      break;
  }
}

void FrameRecorder::Start(FrameCommands& into) {
  into.Clear();
  m_into = &into;
}

void FrameRecorder::Begin(const void* key, std::optional<RectF> clip) {
  if (!m_into) throw std::logic_error("FrameRecorder::Begin before Start");
  DrawGroup g;
  g.key = key;
  g.clip = clip;
  g.first = static_cast<uint32_t>(m_into->commands.size());
  m_into->groups.push_back(g);
}

// After a group that began at command 5 and drew 3, the new one has the same key, the next part
// number and first 8. Its fields are copied before the push_back, which may reallocate groups and
// invalidate last.
void FrameRecorder::SetClip(std::optional<RectF> clip) {
  if (!m_into || m_into->groups.empty()) throw std::logic_error("FrameRecorder::SetClip outside a group");
  const DrawGroup& last = m_into->groups.back();
  DrawGroup g;
  g.key = last.key;
  g.part = last.part + 1;
  g.clip = clip;
  g.first = static_cast<uint32_t>(m_into->commands.size());
  m_into->groups.push_back(g);
}

// The returned reference holds only until the next Add, which may reallocate commands.
DrawCommand& FrameRecorder::Add(DrawCommand::Kind kind) {
  if (!m_into || m_into->groups.empty()) throw std::logic_error("FrameRecorder: a draw outside a group");
  ++m_into->groups.back().count;
  DrawCommand& c = m_into->commands.emplace_back();
  c.kind = kind;
  return c;
}

void FrameRecorder::DrawSprite(const std::string& sprite, Vec2 centre, Vec2 size, float rotationDeg, Color tint,
                               float fill, bool opaque) {
  DrawCommand& c = Add(DrawCommand::Kind::Sprite);
  c.name = sprite;
  c.at = centre;
  c.size = size;
  c.rotation = rotationDeg;
  c.color = tint;
  c.fill = fill;
  c.opaque = opaque;
}

void FrameRecorder::DrawRect(const RectF& rect, Color colour) {
  DrawCommand& c = Add(DrawCommand::Kind::Rect);
  c.at = {rect.x, rect.y};
  c.size = {rect.w, rect.h};
  c.color = colour;
}

void FrameRecorder::DrawText(const std::string& text, Vec2 anchor, const TextStyle& style) {
  DrawCommand& c = Add(DrawCommand::Kind::Text);
  c.name = text;
  c.at = anchor;
  c.style = style;
}
