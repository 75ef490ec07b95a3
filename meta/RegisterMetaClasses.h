#pragma once
// Makes the component classes of meta/ known by name (the settings, languages, rating, missions, challenges, skis, ads and the mystery box), so that scene data,
// scripts and delayed calls reach them. Start-up calls it once; again is harmless.

namespace meta {
void RegisterMetaClasses();
}  // namespace meta
