#pragma once
// What our programs leave in the per-user runtime folder: the lock files of
// the named guards and the local sockets (the restore channel, the module
// pipes).
namespace platform {

// Removes those files, and the folders that end empty, when none of our
// programs runs: no guard is held and no socket takes a connection. Removes
// nothing and returns false while one does (or when that can't be told).
bool removeRuntimeFilesWhenIdle();

}  // namespace platform
