#pragma once
// Qt's raster engine spreads a fill of more than about a hundred scan lines (the groove of a tall
// scroll bar, the frame of a tab panel) over the application's global thread pool, one task per
// 64 lines, and waits for them all. For the module's widgets such a fill takes microseconds, and
// starting up to one thread per core for it at start-up, then waking them for every scroll bar
// painted, costs far more (a level of 10,000 children paints its scroll bar in 1.4-1.9 ms that
// way, 0.7-0.9 ms on one helper thread). The module uses the global pool for nothing else: it
// keeps it to one thread. The pixels are the same either way.
void limitPaintThreads();
