#pragma once
// The data folder in the browser: the page mounts IndexedDB (Emscripten's IDBFS) at
// the folder before the game starts and loads what was kept; every atomic save calls
// PersistStorage, which writes the folder back (one write at a time; a save made
// while one runs is written by a second one right after it).
namespace engine::web {

void PersistStorage();

}  // namespace engine::web
