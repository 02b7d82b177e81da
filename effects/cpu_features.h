// What the processor offers the per-pixel effects, found once when the program starts.
#pragma once

// Whether the processor has the MMX instructions; the fades take their packed path then.
extern bool hasMmx;
