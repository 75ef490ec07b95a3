#pragma once
// Makes every widget class known by name ("Button", "Image", ...) before any instance exists, so
// that scene data and scripts can create and find them.

namespace platform::ui {

void RegisterUiClasses();

}  // namespace platform::ui
