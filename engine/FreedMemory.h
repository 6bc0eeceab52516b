#pragma once
// Hands the memory the game has freed back to the system at an idle moment.
//
// glibc's allocator keeps what is freed inside its heap for the next
// allocation, and gives back only a free stretch at the very top. After the
// renderer lets a screen's textures go (a scene left, a full-screen ad over
// it) well over a megabyte of freed pages stays resident that way: about
// 1.3 MiB on the launch, under the app-open ad. Returning them costs a walk
// over the heap, a fraction of a millisecond, so it is done once after such a
// release, when nothing moves, never in the middle of a frame.
//
// Lifecycle: Note() where something large was freed (main thread);
// ReturnIfNoted() when the window is idle. Without glibc it does nothing.
namespace FreedMemory {
// Much was freed: the next idle moment gives it back.
void Note();
// Gives back what was freed since the last Note(); whether it did.
bool ReturnIfNoted();
}  // namespace FreedMemory
