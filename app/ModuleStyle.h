#pragma once
// The module's style: the style in force (its look, palette and metrics), with the icons of the
// menu bar's and tool bars' extension buttons read when they are first drawn. The style reads
// them from image files as soon as a menu bar is made, and the first image file read loads every
// image format plugin, all for a button that shows only when the window is too narrow for its
// menus. A tree's branch indicators and an item view's rows are drawn as the style in force draws
// them, without the colours Fusion works out afresh for each of them (the same pixels).
//
// Install it before the first window is made; installing it again does nothing.
void installModuleStyle();
