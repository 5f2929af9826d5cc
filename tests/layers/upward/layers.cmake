# A two-layer table for the include check's own test.
set(DM_LAYERS "low;high")
set(DM_LAYER_low_FOLDERS "low")
set(DM_LAYER_low_ALLOWED "low")
set(DM_LAYER_high_FOLDERS "high")
set(DM_LAYER_high_ALLOWED "high;low")
