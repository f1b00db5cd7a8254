// What the demo's process does with the memory it frees.
#pragma once

namespace dravel::demo {

// Freed memory stays with the process for the next statement rather than going back to the
// system at each free; a large result's rows still go back when they are cleared. Called once,
// at start, before the window is made.
void KeepFreedMemory();

}  // namespace dravel::demo
