#pragma once
// Makes the component classes of core/ known by name (the state record, the loading scene's parts, the main page and its dialogs), so that scene data,
// scripts and delayed calls reach them. Start-up calls it once; again is harmless.

namespace core {
void RegisterCoreClasses();
}  // namespace core
